/*
 * Exercises the main window as it stands after an administrator signs in. It checks the ribbon's
 * buttons, the MDI area where each button opens its screen as a sub-window with a tab, and the
 * rules for a second click, for closing and for reopening. Access rules are tested through
 * `openScreen` with a probe `ScreenKind`, whose profile is swapped by `useProfile`, and through
 * the users registry button. Dialogs are recorded and answered by the environment rather than
 * shown. The last tests check the status bar's password button and that the focus settles when two
 * screens are open.
 */
#include "app/frmmodelo.h"
#include "app/frmprincipal.h"
#include "app/frmtrocasenha.h"
#include "app/registryscreen.h"
#include "app/ribbon.h"
#include "app/screencatalog.h"
#include "core/accessrights.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace kav;
using namespace kav::test;

// The main window as the user meets it after signing in.
class TestMainWindow : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TfrmPincipal> principal;

    // Finds a ribbon button by caption. Tests wrap it in `QVERIFY` to require that the button
    // exists.
    QToolButton *button(const QString &caption) { return principal->ribbon()->button(caption); }
    // The number of screens open, one per MDI sub-window.
    int openCount() { return principal->controledepagina()->subWindowList().size(); }
    // The MDI area's tab bar, found as its child, whose tabs mirror the open screens.
    QTabBar *tabs() { return principal->controledepagina()->findChild<QTabBar *>(); }
    // Returns the index of the first tab with this text, or -1 when none has it.
    int tabIndex(const QString &text)
    {
        for (int i = 0; i < tabs()->count(); ++i)
            if (tabs()->tabText(i) == text)
                return i;
        return -1;
    }

    // A screen kind for the dispatch rules, independent of any real screen.
    static ScreenKind probeKind(const QString &action, bool administratorsOnly, bool raise)
    {
        // Name, caption, action, administrators-only flag and raise flag as given. The factory
        // builds a plain `TfrmModelo`, so no real screen is involved.
        return {QStringLiteral("TfrmSonda"), QStringLiteral("Sonda"), action, administratorsOnly,
                raise, [](AppContext c) -> QWidget * { return new TfrmModelo(c); }};
    }
    // Sets the profile both in the user row and in `profile`, so a check that reads either sees
    // the same value.
    void useProfile(const QString &perfil)
    {
        env->user.row.setValue(QStringLiteral("perfil"), perfil);
        env->user.profile = perfil;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // The administrator is signed in before the window is built, and `userSignedIn` is called
        // after it is shown, as the sign-in signal would.
        env->signInAdministrator();
        principal = std::make_unique<TfrmPincipal>(env->context());
        principal->resize(1200, 800);
        principal->show();
        principal->userSignedIn();
        QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    }
    void cleanup()
    {
        principal.reset();
        env.reset();
    }

    void frameStartsDisabledUntilSignIn()
    {
        TfrmPincipal fresh(env->context());
        // Built but never shown or signed in, so it is hidden and disabled until `userSignedIn`.
        QCOMPARE(fresh.windowTitle(), QStringLiteral("Kavelor"));
        QVERIFY(!fresh.isEnabled());
        QVERIFY(!fresh.isVisible());
        fresh.userSignedIn();
        QVERIFY(fresh.isEnabled());
    }

    void ribbonShowsTheBuiltScreensInTheirPlaces()
    {
        QCOMPARE(principal->ribbon()->tabCaptions(),
                 (QStringList{QStringLiteral("Cadastros"), QStringLiteral("Operações"),
                              QStringLiteral("Relatórios")}));
        QVERIFY(button(QStringLiteral("Usuários")));
        QVERIFY(button(QStringLiteral("Bancos")));
        QCOMPARE(button(QStringLiteral("Bancos"))->toolTip(), QStringLiteral("Bancos"));
        QVERIFY(button(QStringLiteral("Clientes")));
        // Every entry of the ribbon has its screen now, so every button shows.
        for (const RibbonEntry &entry : ribbonLayout())
            QVERIFY2(button(entry.caption), qPrintable(entry.caption));
        // Buttons keep their layout order: Usuários sits left of Bancos.
        QVERIFY(button(QStringLiteral("Usuários"))->x() < button(QStringLiteral("Bancos"))->x());
    }

    void secondClickBringsTheOpenScreenForward()
    {
        button(QStringLiteral("Usuários"))->click();
        // Open screens are looked up by the class-like object name of their widget.
        QWidget *users = principal->openedScreen(QStringLiteral("TfrmCadUsuario"));
        QVERIFY(users);
        button(QStringLiteral("Bancos"))->click();
        QCOMPARE(openCount(), 2);
        QCOMPARE(principal->controledepagina()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("TfrmCadBancos"));
        button(QStringLiteral("Usuários"))->click();
        // A second click on an open screen adds no window; it brings the existing one forward with
        // its tab.
        QCOMPARE(openCount(), 2);
        QCOMPARE(principal->openedScreen(QStringLiteral("TfrmCadUsuario")), users);
        QCOMPARE(principal->controledepagina()->activeSubWindow()->widget(), users);
        QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("Cadastro de Usuários"));
    }

    void tabAndScreenFollowEachOther()
    {
        button(QStringLiteral("Usuários"))->click();
        button(QStringLiteral("Bancos"))->click();
        QCOMPARE(tabs()->count(), 2);
        // Tab order is not assumed; the users tab is found by its text.
        const int usersTab = tabs()->tabText(0) == QStringLiteral("Cadastro de Usuários") ? 0 : 1;
        tabs()->setCurrentIndex(usersTab);
        QCOMPARE(principal->controledepagina()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("TfrmCadUsuario"));
        tabs()->setCurrentIndex(1 - usersTab);
        QCOMPARE(principal->controledepagina()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("TfrmCadBancos"));
    }

    void closedScreenOpensAnewWithANewTab()
    {
        button(QStringLiteral("Bancos"))->click();
        QPointer<QWidget> first = principal->openedScreen(QStringLiteral("TfrmCadBancos"));
        // The screen is cast to `RegistryScreen` to reach its own exit button.
        auto *registry = qobject_cast<RegistryScreen *>(first.data());
        QVERIFY(registry);
        registry->btnSair->click();
        // Retried, since the screen is deleted only after the event loop runs.
        QTRY_VERIFY(first.isNull());
        QTRY_COMPARE(openCount(), 0);
        QVERIFY(!principal->openedScreen(QStringLiteral("TfrmCadBancos")));
        button(QStringLiteral("Bancos"))->click();
        QCOMPARE(openCount(), 1);
        QCOMPARE(tabs()->count(), 1);
        QVERIFY(principal->openedScreen(QStringLiteral("TfrmCadBancos")));
    }

    // However a screen leaves, its tab and its entry go with it, and its button opens it anew at
    // once, even before the old tab is gone; the old tab's leaving must not take the new one.
    void aScreenLeavesWithItsTab_data()
    {
        QTest::addColumn<bool>("byItsOwnFechar");
        QTest::newRow("its own Fechar") << true;
        QTest::newRow("the tab's close button") << false;
    }
    void aScreenLeavesWithItsTab()
    {
        QFETCH(bool, byItsOwnFechar);
        button(QStringLiteral("Bancos"))->click();
        button(QStringLiteral("Usuários"))->click();
        QPointer<QWidget> banks = principal->openedScreen(QStringLiteral("TfrmCadBancos"));
        QVERIFY(banks);
        QPointer<QMdiSubWindow> window;
        for (QMdiSubWindow *each : principal->controledepagina()->subWindowList())
            if (each->widget() == banks)
                window = each;
        QVERIFY(window);

        if (byItsOwnFechar) {
            qobject_cast<RegistryScreen *>(banks.data())->btnSair->click();
        } else {
            const int tab = tabIndex(QStringLiteral("Cadastro de Bancos"));
            QVERIFY(tab >= 0);
            // The close button sits on whichever side of the tab the style puts it, so its
            // position is asked of the style.
            const auto side = QTabBar::ButtonPosition(tabs()->style()->styleHint(
                QStyle::SH_TabBar_CloseButtonPosition, nullptr, tabs()));
            QWidget *close = tabs()->tabButton(tab, side);
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
        }
        QTRY_VERIFY(banks.isNull());
        QVERIFY(!principal->openedScreen(QStringLiteral("TfrmCadBancos")));

        // Clicked right away, possibly before the old sub-window is gone. The new screen must
        // survive the old one's deferred removal.
        button(QStringLiteral("Bancos"))->click();
        QPointer<QWidget> again = principal->openedScreen(QStringLiteral("TfrmCadBancos"));
        QVERIFY(again);
        QTRY_VERIFY(window.isNull());
        // Runs any remaining queued events, such as deferred deletions, before checking that the
        // new screen is still there.
        QCoreApplication::processEvents();
        QVERIFY(again);
        QCOMPARE(principal->openedScreen(QStringLiteral("TfrmCadBancos")), again.data());
        QCOMPARE(openCount(), 2);
        QCOMPARE(tabs()->count(), 2);
        QVERIFY(tabIndex(QStringLiteral("Cadastro de Bancos")) >= 0);
        QVERIFY(tabIndex(QStringLiteral("Cadastro de Usuários")) >= 0);
        // Once gone, a third click brings the same screen forward rather than a second copy.
        button(QStringLiteral("Bancos"))->click();
        // Two windows, so no duplicate of Bancos was opened.
        QCOMPARE(openCount(), 2);
    }

    void closingTheTabOfAnUnsavedRowAsksFirst()
    {
        button(QStringLiteral("Bancos"))->click();
        auto *banks = qobject_cast<RegistryScreen *>(principal->openedScreen("TfrmCadBancos"));
        // Starts a new, unsaved row, so closing the sub-window must ask first. The queued answers
        // reply No on the first close, keeping the screen, and Yes on the second.
        banks->btnNovo->click();
        QMdiSubWindow *window = principal->controledepagina()->activeSubWindow();
        env->dialogs.answers = {Dialogs::No};
        window->close();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Question);
        QCOMPARE(openCount(), 1);
        env->dialogs.answers = {Dialogs::Yes};
        window->close();
        QTRY_COMPARE(openCount(), 0);
        // Answering Yes closed the screen without saving the new row.
        QCOMPARE(Sql(*env->conexao).scalar("select count(*) from cadbanco").toInt(), 0);
    }

    void refusedWithoutThePermission()
    {
        const Sql sql(*env->conexao);
        // Profile 2 lacks the client right (N) but has the company right (S).
        sql.exec(QStringLiteral("insert into cadperfil (codperfil, perfil, cadclient, cadempresa) "
                                "values (2, 'VENDAS', 'N', 'S')"));
        useProfile(QStringLiteral("2"));
        // Refused for lack of the right: no window opens and one "Atenção" message is recorded.
        QVERIFY(!principal->openScreen(probeKind(QStringLiteral("CadCliente"), false, true)));
        QCOMPARE(openCount(), 0);
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        // Permission granted, but the company screen is for profile 1 only.
        QVERIFY(!principal->openScreen(probeKind(QStringLiteral("CadEmpresa"), true, true)));
        // The second refusal adds one more message.
        QCOMPARE(env->dialogs.messages.size(), 2);

        useProfile(QStringLiteral("1"));
        // Profile 1 opens the probe that profile 2 was refused.
        QVERIFY(principal->openScreen(probeKind(QStringLiteral("CadCliente"), false, true)));
        QCOMPARE(openCount(), 1);
    }

    // Whoever opens the users registry can give themselves profile 1: only profile 1 opens it,
    // whatever the profile's flags say.
    void usersRegistryOnlyForProfileOne_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("opens");
        QTest::newRow("administrator") << "1" << true;
        QTest::newRow("profile without any right") << "2" << false;
        QTest::newRow("profile with every right") << "3" << false;
        QTest::newRow("1 written with a leading zero") << "01" << false;
        QTest::newRow("profile of no row") << "9" << false;
    }
    void usersRegistryOnlyForProfileOne()
    {
        QFETCH(QString, profile);
        QFETCH(bool, opens);
        const Sql sql(*env->conexao);
        // Profile 2 has no rights and profile 3 has every flag listed. Neither, nor "01" nor a
        // profile with no row, opens the users registry; only exactly "1" does.
        sql.exec(QStringLiteral("insert into cadperfil (codperfil, perfil) values (2, 'NADA')"));
        sql.exec(QStringLiteral(
            "insert into cadperfil (codperfil, perfil, cadclient, cadfuncionario, cadempresa, "
            "cadproduto, caddepartamento, cadforncedor, cadgrupoconta, cadcontagerencial, "
            "opinvale, opbaixavale, relaniversario, relclientessemmovimentacao) "
            "values (3, 'TUDO', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S')"));
        useProfile(profile);
        button(QStringLiteral("Usuários"))->click();
        QCOMPARE(principal->openedScreen(QStringLiteral("TfrmCadUsuario")) != nullptr, opens);
        QCOMPARE(openCount(), opens ? 1 : 0);
        if (opens) {
            QVERIFY(env->dialogs.messages.isEmpty());
        } else {
            QCOMPARE(env->dialogs.texts(), QStringList{accessText::administratorsOnlyUsers});
            QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        }
    }

    void statusBarOpensTrocarSenhaForAnyProfile()
    {
        useProfile(QStringLiteral("2"));
        QToolButton *trocar = principal->passwordButton();
        QVERIFY(trocar && trocar->isVisible());
        QCOMPARE(trocar->text(), QStringLiteral("Trocar Senha"));
        QString shown;
        // Queued with zero delay, so it runs inside the modal loop that `click` starts. It reads
        // the user caption and rejects the dialog, which lets `click` return; if no password
        // dialog is active it does nothing.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<TfrmTrocaSenha *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->lblUsuario->text();
            dialog->reject();
        });
        trocar->click();
        QCOMPARE(shown, QStringLiteral("TESTE"));
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    void secondClickOnVehiclesChangesNothing()
    {
        // Unlike Usuários, a second click here leaves Bancos in front; the vehicles screen stays
        // open behind it.
        button(QStringLiteral("Veículos"))->click();
        QWidget *vehicles = principal->openedScreen(QStringLiteral("TfrmCadVeiculos"));
        QVERIFY(vehicles);
        button(QStringLiteral("Bancos"))->click();
        button(QStringLiteral("Veículos"))->click();
        QCOMPARE(openCount(), 2);
        QCOMPARE(principal->openedScreen(QStringLiteral("TfrmCadVeiculos")), vehicles);
        QCOMPARE(principal->controledepagina()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("TfrmCadBancos"));
    }

    void reportButtonsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("tab");
        // Each row gives a button caption, the class name of the screen it opens, and that
        // screen's tab text.
        QTest::newRow("sales by route")
            << "Vendas por Rotas" << "TfrmRelRotas" << "Relação de Vendas por Rota";
        QTest::newRow("sales by representative") << "Vendas por Representante"
                                                 << "TfrmVendaRepresentante"
                                                 << "Vendas por Representantes";
        QTest::newRow("client list")
            << "Relação de Clientes" << "TfrmRelClientes" << "Relação de Clientes";
    }
    void reportButtonsOpenTheirScreens()
    {
        QFETCH(QString, caption);
        QFETCH(QString, className);
        QFETCH(QString, tab);
        QVERIFY(button(caption));
        button(caption)->click();
        QWidget *screen = principal->openedScreen(className);
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), className);
        QCOMPARE(tabs()->tabText(tabs()->currentIndex()), tab);
        // Clicking again keeps a single window.
        button(caption)->click();
        QCOMPARE(openCount(), 1);
    }

    // Two screens open: the one in front keeps the focus, and nothing keeps passing it between
    // them (each taking it would bring its tab forward, and the other would take it back).
    void theFocusSettlesWithTwoScreensOpen_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("copies, then products") << "Restaurar Cópia" << "Produtos";
        QTest::newRow("products, then copies") << "Produtos" << "Restaurar Cópia";
        QTest::newRow("clients, then banks") << "Clientes" << "Bancos";
    }
    void theFocusSettlesWithTwoScreensOpen()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The window is made active so focus changes actually happen and can be counted.
        principal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(principal.get()));
        button(first)->click();
        // Short waits let each screen finish opening and taking the focus before the next step.
        QTest::qWait(50);
        button(second)->click();
        QTest::qWait(100);
        QMdiSubWindow *front = principal->controledepagina()->activeSubWindow();
        QVERIFY(front);
        int changes = 0;
        // Counts focus changes over 300 ms. More than one means the two screens keep passing the
        // focus back and forth.
        const QMetaObject::Connection counting = connect(
            qApp, &QApplication::focusChanged, this, [&changes] { ++changes; });
        QTest::qWait(300);
        disconnect(counting);
        QVERIFY2(changes <= 1, qPrintable(QStringLiteral("%1 focus changes").arg(changes)));
        QCOMPARE(principal->controledepagina()->activeSubWindow(), front);
        // The focus widget must lie inside the sub-window that stayed in front.
        QVERIFY(front->isAncestorOf(QApplication::focusWidget()));
    }

    void aScreenThatStaysBehindIsNotBroughtForward()
    {
        // A probe with raise off: opening it again returns the same widget and leaves Bancos in
        // front.
        QWidget *probe = principal->openScreen(probeKind(QString(), false, false));
        button(QStringLiteral("Bancos"))->click();
        QWidget *again = principal->openScreen(probeKind(QString(), false, false));
        QCOMPARE(again, probe);
        QCOMPARE(openCount(), 2);
        QCOMPARE(principal->controledepagina()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("TfrmCadBancos"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
