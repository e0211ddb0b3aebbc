#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QWidget;

namespace kav {

// Runs a box's exit check when the user leaves it (Tab, Enter, a click elsewhere), once the
// focus has settled, outside the focus change itself: a check may open a lookup or a message.
// Leaving for another window or a menu is not leaving the box, nor is a move of the focus made
// by the screen itself (moveFocusTo).
class FieldExits : public QObject
{
    Q_OBJECT
public:
    // `exit` runs the box's check and says whether it passed.
    FieldExits(QObject *parent, std::function<bool(QLineEdit *box)> exit);

    void watch(QLineEdit *box);
    // Runs the check of the box just left, unless it was disabled or hidden meanwhile; true
    // when there was none or it passed.
    bool runPending();
    // Forgets the box just left: its check will not run.
    void dropPending();
    // Moves the focus without running the check of the box it leaves.
    void moveFocusTo(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(QLineEdit *)> m_exit;
    QPointer<QLineEdit> m_pending;
    bool m_moving = false;
};

} // namespace kav
