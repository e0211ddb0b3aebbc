#pragma once

#include "core/conexao.h"
#include "core/settings.h"
#include "core/signedinuser.h"
#include "core/sql.h"

#include <atomic>
#include <chrono>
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

// Another workstation holding a row: runs the locking statement in an open transaction on a
// connection of its own and keeps it until destroyed. `held()` waits until the lock is taken.
class RowHolder
{
public:
    RowHolder(const ConnectionSettings &settings, const QString &lockingStatement,
              const QVariantList &values)
        : m_other(settings, 0, [this, lockingStatement, values](TConexao &conexao) {
            Transaction transaction(conexao);
            Sql(conexao).exec(lockingStatement, values);
            m_locked = true;
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        })
    {
    }
    ~RowHolder()
    {
        m_release = true;
        m_other.join();
    }
    RowHolder(const RowHolder &) = delete;
    RowHolder &operator=(const RowHolder &) = delete;
    bool locked() const { return m_locked; }
    bool failed() const { return m_other.failed; }

private:
    std::atomic<bool> m_locked = false;
    std::atomic<bool> m_release = false;
    OtherWorkstation m_other;
};

} // namespace kav::test
