#include "app/frmmodelo.h"

#include "core/calculator.h"
#include "core/dialogs.h"
#include "core/errors.h"
#include "core/remotesupport.h"
#include "core/settings.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace kav {

namespace {

// Gives each screen its keys before the focused control: the nearest screen above the
// receiver, within the same window, gets the first say.
class KeyPreview : public QObject
{
public:
    static void install()
    {
        static KeyPreview *filter = nullptr;
        if (!filter) {
            filter = new KeyPreview;
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        for (auto *w = static_cast<QWidget *>(watched); w; w = w->parentWidget()) {
            if (auto *screen = qobject_cast<TfrmModelo *>(w))
                return screen->isEnabled() && screen->FormKeyDown(static_cast<QKeyEvent *>(event));
            if (w->isWindow())
                return false;
        }
        return false;
    }
};

void setProgramWideValues()
{
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(Qt::yellow));
    tips.setColor(QPalette::ToolTipText, QColor(Qt::black));
    QToolTip::setPalette(tips);
}

} // namespace

TfrmModelo::TfrmModelo(AppContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , qryEu(context.conexao)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_panel1 = new QFrame(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFrameShape(QFrame::StyledPanel);
    m_panel1->setFrameShadow(QFrame::Sunken);
    m_panel1->setFixedHeight(41);
    m_panel2 = new QFrame(this);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    m_panel2->setFrameShape(QFrame::StyledPanel);
    m_panel2->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_panel1);
    layout->addWidget(m_panel2, 1);

    KeyPreview::install();
    setProgramWideValues();
    connect(qApp, &QApplication::focusChanged, this, &TfrmModelo::focusChanged);
}

TfrmModelo::~TfrmModelo()
{
    // Closing the window moves the focus once more, after this part of the screen is gone.
    disconnect(qApp, &QApplication::focusChanged, this, &TfrmModelo::focusChanged);
}

QString TfrmModelo::linhatracejada()
{
    return QString(96, u'-');
}

QColor TfrmModelo::highlightColor()
{
    return QColor(Qt::yellow);
}

bool TfrmModelo::guard(const std::function<void()> &handler)
{
    return guarded(m_context.dialogs, handler);
}

void TfrmModelo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Fields start white; the one with the focus turns yellow.
    for (QWidget *child : findChildren<QWidget *>()) {
        if (isField(child))
            paintField(child, child->hasFocus());
    }
}

bool TfrmModelo::FormKeyDown(QKeyEvent *event)
{
    return baseKeyDown(event);
}

bool TfrmModelo::baseKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3:
        startCalculator(m_context.installation.calculator, m_context.launcher);
        return false;  // screens may still give F3 a meaning of their own
    case Qt::Key_F12:
        guard([this] {
            runRemoteSupport(m_context.dialogs, m_context.installation, m_context.launcher);
        });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *focused = QApplication::focusWidget();
        // A memo takes Enter as a line break.
        if (qobject_cast<QPlainTextEdit *>(focused) || qobject_cast<QTextEdit *>(focused))
            return false;
        focusNextField(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    default:
        return false;
    }
}

void TfrmModelo::focusNextField(bool forward)
{
    focusNextPrevChild(forward);
}

bool TfrmModelo::isField(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget)) {
        // The line edit inside a spin box or combo box is painted through its owner.
        const QWidget *owner = widget->parentWidget();
        return !(qobject_cast<const QAbstractSpinBox *>(owner)
                 || qobject_cast<const QComboBox *>(owner));
    }
    return qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget)
           || (qobject_cast<const QComboBox *>(widget)
               && static_cast<const QComboBox *>(widget)->isEditable());
}

void TfrmModelo::paintField(QWidget *field, bool focused)
{
    QPalette palette = field->palette();
    const QColor wanted = focused ? highlightColor() : QColor(Qt::white);
    if (palette.color(QPalette::Active, QPalette::Base) == wanted)
        return;
    palette.setColor(QPalette::Active, QPalette::Base, wanted);
    palette.setColor(QPalette::Inactive, QPalette::Base, wanted);
    field->setPalette(palette);
}

void TfrmModelo::focusChanged(QWidget *old, QWidget *now)
{
    auto fieldOf = [this](QWidget *w) -> QWidget * {
        if (!w || !isAncestorOf(w))
            return nullptr;
        if (isField(w))
            return w;
        QWidget *owner = w->parentWidget();
        return owner && owner != this && isField(owner) ? owner : nullptr;
    };
    if (QWidget *field = fieldOf(old))
        paintField(field, false);
    if (QWidget *field = fieldOf(now))
        paintField(field, true);
}

} // namespace kav
