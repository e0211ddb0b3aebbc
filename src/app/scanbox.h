#pragma once

#include <QFrame>

class QColor;
class QLabel;
class QLineEdit;

namespace kav {

// A field for a bar code scanner, with a line that answers each code. A USB scanner types the
// code and Enter like a keyboard, so the box is an ordinary line edit; the screen owning it
// hands it Enter (submit) before its own Enter-as-Tab. Answers stay on the line instead of
// popping up a message box, which the next scan's Enter would otherwise dismiss unseen; a
// refusal is red and sounds, so a code that changed nothing is noticed without looking.
class ScanBox : public QFrame
{
    Q_OBJECT
public:
    ScanBox(const QString &editName, const QString &caption, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QLabel *answer() const { return m_answer; }

    // Takes what was typed: empties the box and emits scanned with it trimmed. A blank box
    // sends nothing.
    void submit();
    // What the code did.
    void confirm(const QString &text);
    // Why the code did nothing.
    void refuse(const QString &text);

signals:
    void scanned(const QString &code);
    void refused(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAnswerColour(const QColor &colour);

    QLineEdit *m_edit;
    QWidget *m_answerArea;
    QLabel *m_answer;
};

} // namespace kav
