/*
 * Starts the thread from the member initializer list; the thread opens a connection of its own
 * with the derived settings, sleeps delayMs, and runs the action, recording any exception in
 * failed.
 */
#include "support/otherworkstation.h"

#include "support/testdatabase.h"

#include <chrono>

namespace kav::test {

OtherWorkstation::OtherWorkstation(const ConnectionSettings &settings, int delayMs,
                                   std::function<void(TConexao &)> action)
    : m_thread([=, this] {
        TConexao conexao(serverInstallation(), QStringLiteral("other-workstation"));
        conexao.setSettings(otherWorkstationSettings(settings));
        conexao.open();
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        try {
            action(conexao);
        } catch (...) {
            failed = true;
        }
    })
{
}

} // namespace kav::test
