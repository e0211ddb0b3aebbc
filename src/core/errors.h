#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

namespace kav {

class Dialogs;

// An error of the data layer or the server. It carries the server's own message, which the
// standard error box shows unchanged.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Stops the current handler quietly: the screen has already said what was wrong.
class SilentAbort
{
};

[[noreturn]] void abortSilently();

// Runs one event handler. A data-layer error is shown in the standard error box and stops the
// handler; a silent abort just stops it. Returns true when the handler ran to its end.
bool guarded(Dialogs &dialogs, const std::function<void()> &handler);

} // namespace kav
