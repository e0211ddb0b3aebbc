#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

namespace kav {

class Dialogs;

// An error of the data layer or the server. A server error keeps the server's number and its
// own text; for the errors users meet day to day the message is a sentence in Portuguese that
// says what happened and what to do, and the server's text goes to the box's details.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message);
    // The message as given, with the server's number and text it came from.
    DbError(const QString &message, int serverCode, const QString &serverText);
    // A server error: our sentence for its number where there is one, else the server's text.
    static DbError fromServer(int serverCode, const QString &serverText);

    QString message() const { return m_message; }
    // 0 when the error did not come from the server or its client library.
    int serverCode() const { return m_serverCode; }
    QString serverText() const { return m_serverText; }
    // The server's own text when the message does not already show it; else empty.
    QString details() const;

private:
    QString m_message;
    int m_serverCode = 0;
    QString m_serverText;
};

// The Portuguese sentence for a common server error, or an empty text for the others. The
// server's text is read only to name the column or schema it is about.
QString serverErrorSentence(int serverCode, const QString &serverText);

// Stops the current handler quietly: the screen has already said what was wrong.
class SilentAbort
{
};

[[noreturn]] void abortSilently();

// Runs one event handler. A data-layer error is shown in the standard error box and stops the
// handler; a silent abort just stops it. Returns true when the handler ran to its end.
bool guarded(Dialogs &dialogs, const std::function<void()> &handler);

} // namespace kav
