#pragma once

#include "core/appcontext.h"
#include "core/conexao.h"
#include "core/settings.h"
#include "core/signedinuser.h"
#include "support/scripteddialogs.h"

#include <memory>

namespace kav::test {

// Installation settings that reach the throwaway server started for the test run
// (KAVELOR_TEST_SOCKET). Throws when the run has no server: such a test fails, never skips.
InstallationSettings serverInstallation();

// A schema name of this test program's own, so programs running side by side never meet.
QString testSchemaName();

// Points the connection at a new, empty schema with every migration applied.
void freshSchema(TConexao &conexao, const QString &schema = testSchemaName());

// Everything a screen needs, over a fresh schema and scripted dialogs.
struct TestEnvironment
{
    TestEnvironment();
    ~TestEnvironment();

    InstallationSettings installation;
    std::unique_ptr<TConexao> conexao;
    ScriptedDialogs dialogs;
    SignedInUser user;

    AppContext context() { return {*conexao, dialogs, user, installation}; }
    // Signs in a user of profile 1 directly, as the sign-in would.
    void signInAdministrator();
};

} // namespace kav::test
