#include "app/startup.h"

#include "app/dailybackup.h"
#include "app/frmlogin.h"
#include "app/frmprincipal.h"
#include "app/shownprobe.h"
#include "app/widgetdialogs.h"
#include "core/conexao.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/programlauncher.h"
#include "core/settings.h"
#include "core/signedinuser.h"
#include "db/demodata.h"
#include "db/migrations.h"
#include "db/scaledata.h"
#include "db/setup.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QScreen>
#include <QTextStream>

#include <memory>

namespace kav {

StartOptions parseStartOptions(const QStringList &arguments)
{
    StartOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--setup"))
            options.setup = true;
        else if (argument == QLatin1String("--demo"))
            options.setup = options.demo = true;
        else if (argument == QLatin1String("--scale")) {
            bool ok = false;
            options.scale = arguments.value(++i).toInt(&ok);
            options.setup = true;
            if (!ok || options.scale <= 0)
                options.error = QStringLiteral("--scale precisa de um número inteiro positivo");
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            options.help = true;
        else if (!argument.startsWith(u'-'))
            continue;  // toolkit arguments such as -platform's value
        else if (argument != QLatin1String("-platform") && argument != QLatin1String("-style"))
            options.error = QStringLiteral("opção desconhecida: %1").arg(argument);
    }
    return options;
}

int runSetup(const StartOptions &options)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        secureDataDirectory(dataDirectory());
        TConexao conexao(loadInstallationSettings(installationSettingsFiles()));
        // The same settings files a workstation reads, without opening anything yet.
        conexao.readSettingsFiles(SettingsFileLocations::standard(), true);
        const ConnectionSettings settings = conexao.settings();

        createOrUpgradeSchema(conexao);
        out << "Banco de dados '" << settings.schema << "' na versão " << latestSchemaVersion()
            << ".\n";
        const QString passwordFile = joinPath(dataDirectory(), QStringLiteral("admin-senha.txt"));
        if (const auto password = ensureFirstAdministrator(conexao, passwordFile)) {
            out << "Primeiro administrador criado. Usuário: ADMIN  Senha: " << *password << "\n"
                << "(guardada também em " << passwordFile << ", legível só por você)\n";
        }
        if (options.demo) {
            loadDemoData(conexao);
            out << "Dados de demonstração carregados.\n";
        }
        if (options.scale > 0) {
            loadScaleData(conexao, options.scale);
            out << "Cadastros completados para " << options.scale * 10000 << " clientes e "
                << options.scale * 5000 << " produtos.\n";
        }
        return 0;
    } catch (const DbError &error) {
        err << "kavelor: " << error.message() << "\n";
        return 1;
    }
}

namespace {

// What start-up does behind the sign-in window once it is on screen: open the connection,
// upgrade a managed schema, make the daily copy, and build and show the main window. The
// sign-in window takes no typing meanwhile, so the copy is still made before anyone signs in.
void readyBehindSignIn(AppContext &context, TfrmLogin *login,
                       std::unique_ptr<TfrmPincipal> &principal)
{
    TConexao &conexao = context.conexao;
    login->setEnabled(false);
    guarded(context.dialogs, [&] {
        conexao.DataModuleCreate(SettingsFileLocations::standard());
        if (conexao.isOpen())
            upgradeManagedSchema(conexao);
    });
    login->readSettingsFiles();
    // The connection opens here only when sys.txt names the server; otherwise it would open at
    // the sign-in. The daily copy needs it now. A server that cannot be reached is left for the
    // sign-in to report.
    if (!conexao.isOpen()) {
        try {
            conexao.ensureOpen();
        } catch (const DbError &) {
        }
    }
    if (conexao.isOpen())
        runDailyCopy(conexao, context.installation, context.dialogs, QDateTime::currentDateTime());

    principal = std::make_unique<TfrmPincipal>(context);
    QObject::connect(login, &TfrmLogin::signedIn, principal.get(), &TfrmPincipal::userSignedIn);
    // Maximised; the geometry also covers desktops without a window manager.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        principal->setGeometry(screen->availableGeometry());
    principal->showMaximized();
    login->setEnabled(true);
    login->raise();
    login->activateWindow();
    login->ValorNome()->setFocus(Qt::OtherFocusReason);
}

} // namespace

int runInteractive()
{
    // For timing the start-up: print a marker and stop once the sign-in window is on screen.
    const bool exitWhenShown = qEnvironmentVariableIsSet(kExitWhenShownVariable);
    WidgetDialogs dialogs;
    guarded(dialogs, [] { secureDataDirectory(dataDirectory()); });
    const InstallationSettings installation =
        loadInstallationSettings(installationSettingsFiles());
    SignedInUser user;
    SystemLauncher launcher;

    TConexao conexao(installation);
    AppContext context{conexao, dialogs, user, installation, launcher};
    std::unique_ptr<TfrmPincipal> principal;

    // The sign-in window is shown first; everything else is readied behind it.
    auto login = std::make_unique<TfrmLogin>(context);
    QObject::connect(login.get(), &TfrmLogin::terminateRequested, qApp, &QApplication::quit,
                     Qt::QueuedConnection);
    new ShownProbe(login.get(), [&] { readyBehindSignIn(context, login.get(), principal); });
    // Installed last so that it runs first: the benchmark stops at the window itself.
    if (exitWhenShown)
        quitOnceShown(login.get());
    login->show();
    login->raise();
    login->activateWindow();

    const int code = QApplication::exec();
    login.reset();
    principal.reset();
    return code;
}

} // namespace kav
