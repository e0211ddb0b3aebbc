#include "core/errors.h"

#include "core/dialogs.h"

namespace kav {

DbError::DbError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void abortSilently()
{
    throw SilentAbort();
}

bool guarded(Dialogs &dialogs, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const DbError &error) {
        dialogs.showError(error.message());
    } catch (const SilentAbort &) {
    }
    return false;
}

} // namespace kav
