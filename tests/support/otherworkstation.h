#pragma once

#include "core/conexao.h"
#include "core/settings.h"
#include "core/signedinuser.h"

#include <atomic>
#include <functional>
#include <thread>

namespace kav::test {

// A signed-in user with just a login and a code, for stores that record who did what.
inline SignedInUser userNamed(const QString &login, const QString &code)
{
    SignedInUser user;
    user.login = login;
    user.code = code;
    return user;
}

// Runs an action on a connection of its own, in a thread of its own, after a delay: another
// workstation acting while this one is in the middle of a statement.
class OtherWorkstation
{
public:
    OtherWorkstation(const ConnectionSettings &settings, int delayMs,
                     std::function<void(TConexao &)> action);
    ~OtherWorkstation() { join(); }
    OtherWorkstation(const OtherWorkstation &) = delete;
    OtherWorkstation &operator=(const OtherWorkstation &) = delete;
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Whether the action threw.
    std::atomic<bool> failed = false;

private:
    std::thread m_thread;
};

} // namespace kav::test
