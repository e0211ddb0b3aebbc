#pragma once

#include "core/appcontext.h"
#include "core/conexao.h"
#include "core/programlauncher.h"
#include "core/settings.h"
#include "core/signedinuser.h"
#include "support/scripteddialogs.h"

#include <memory>

namespace kav::test {

// Installation settings that reach the throwaway server started for the test run
// (KAVELOR_TEST_SOCKET). Throws when the run has no server: such a test fails, never skips.
InstallationSettings serverInstallation();

// The same settings aimed where another workstation connects: on a cluster run another node
// (KAVELOR_TEST_OTHER_SOCKET), so what one writes reaches the other only through replication.
ConnectionSettings otherWorkstationSettings(ConnectionSettings settings);

// Whether another workstation reaches another node of a cluster. Row locks then hold only on
// their own node: a conflicting write is not made to wait, it loses at commit instead.
bool otherWorkstationOnAnotherNode();

// A schema name of this test program's own, so programs running side by side never meet.
QString testSchemaName();

// Points the connection at a new, empty schema with every migration applied.
void freshSchema(TConexao &conexao, const QString &schema = testSchemaName());

// Starts nothing; remembers what it was asked to start.
class RecordingLauncher : public ProgramLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started << (QStringList{program} + arguments).join(u' ');
        return startsSucceed;
    }
    bool openWithDesktop(const QString &file) override
    {
        opened << file;
        return startsSucceed;
    }
    bool openWebPage(const QUrl &address) override
    {
        browsed << address.toString(QUrl::FullyEncoded);
        return startsSucceed;
    }
    bool isInstalled(const QString &program) const override { return installed.contains(program); }

    QStringList installed;
    QStringList started;
    QStringList opened;
    QStringList browsed;
    bool startsSucceed = true;
};

// Everything a screen needs, over a fresh schema and scripted dialogs.
struct TestEnvironment
{
    TestEnvironment();
    ~TestEnvironment();

    InstallationSettings installation;
    std::unique_ptr<TConexao> conexao;
    ScriptedDialogs dialogs;
    SignedInUser user;
    RecordingLauncher launcher;

    AppContext context() { return {*conexao, dialogs, user, installation, launcher}; }
    // Signs in a user of profile 1 directly, as the sign-in would.
    void signInAdministrator();
};

} // namespace kav::test
