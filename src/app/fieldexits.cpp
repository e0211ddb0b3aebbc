#include "app/fieldexits.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace kav {

FieldExits::FieldExits(QObject *parent, std::function<bool(QLineEdit *box)> exit)
    : QObject(parent)
    , m_exit(std::move(exit))
{
}

void FieldExits::watch(QLineEdit *box)
{
    box->installEventFilter(this);
}

bool FieldExits::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_moving) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving for another window (a lookup, a message) or a menu is not leaving the box.
        const bool left = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                          || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason
                          || reason == Qt::OtherFocusReason;
        if (left) {
            if (m_pending && m_pending != watched)
                runPending();
            m_pending = qobject_cast<QLineEdit *>(watched);
            QMetaObject::invokeMethod(this, [this] { runPending(); }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool FieldExits::runPending()
{
    QLineEdit *box = m_pending;
    m_pending = nullptr;
    // Boxes disabled or hidden by Cancelar, Salvar or a change of page are not exited.
    if (!box || !box->isEnabled() || !box->isVisible())
        return true;
    return m_exit(box);
}

void FieldExits::dropPending()
{
    m_pending = nullptr;
}

void FieldExits::moveFocusTo(QWidget *widget)
{
    m_moving = true;
    widget->setFocus(Qt::TabFocusReason);
    m_moving = false;
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->selectAll();
}

} // namespace kav
