#include "app/scanbox.h"

#include "app/fieldfactory.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace kav {

ScanBox::ScanBox(const QString &editName, const QString &caption, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(editName + QStringLiteral("Frame"));
    FieldFactory fields(this);
    m_edit = fields.edit({.name = editName, .caption = caption, .width = 190, .maxLength = 40,
                          .toolTip = QStringLiteral("Passe o leitor de código de barras")});
    // The answer stands in an area of its own that has no layout and places it by hand: a new
    // answer changes the label's size hint, which in a layout would lay the whole screen out
    // again on every scan.
    m_answerArea = new QWidget(this);
    m_answer = new QLabel(m_answerArea);
    m_answer->setObjectName(editName + QStringLiteral("Resposta"));
    m_answer->setTextFormat(Qt::PlainText);
    QFont font = m_answer->font();
    font.setBold(true);
    m_answer->setFont(font);
    m_answerArea->setMinimumHeight(QFontMetrics(font).height());
    m_answerArea->installEventFilter(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(fields.labelOf(m_edit));
    layout->addWidget(m_edit);
    layout->addWidget(m_answerArea, 1);
}

bool ScanBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_answerArea && event->type() == QEvent::Resize)
        m_answer->setGeometry(m_answerArea->rect());
    return QFrame::eventFilter(watched, event);
}

void ScanBox::submit()
{
    const QString code = m_edit->text().trimmed();
    m_edit->clear();
    if (!code.isEmpty())
        emit scanned(code);
}

void ScanBox::setAnswerColour(const QColor &colour)
{
    // A palette, not a style sheet: a style sheet set on every scan re-polishes the label each
    // time, and the colour changes only between a confirmation and a refusal.
    QPalette palette = m_answer->palette();
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    m_answer->setPalette(palette);
}

void ScanBox::confirm(const QString &text)
{
    setAnswerColour(QColor(0x00, 0x64, 0x00));
    m_answer->setText(text);
}

void ScanBox::refuse(const QString &text)
{
    setAnswerColour(QColor(0xc0, 0x00, 0x00));
    m_answer->setText(text);
    QApplication::beep();
    emit refused(text);
}

} // namespace kav
