/*
 * Tests the behaviour shared by the base screens: toolbar captions and enabling, function keys,
 * Enter acting as Tab, the yellow focused field, F12 without configuration, a modal screen with
 * the same keys, and the report ruler. ProbeRegistry is a small RegistryScreen over cadbanco with
 * two bound line edits inside one area widget. browsing() and editing() read six buttons and that
 * area to tell which of the two states the screen is in. Each test starts with one bank row and a
 * fresh probe that is shown and active.
 */
#include "app/frmmodelo.h"
#include "app/registryscreen.h"
#include "core/sql.h"
#include "reports/ruler.h"
#include "support/testdatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

// A registry with the common key map (base keys, then its own) over the banks table.
class ProbeRegistry : public RegistryScreen
{
public:
    // Each action runs its steps in the order listed; for example, salvar posts between the State
    // and Area steps, and cancelar cancels before either.
    static EditingCycle probeCycle()
    {
        EditingCycle v;
        v.novo = {Step::State, Step::Area, Step::Insert};
        v.editar = {Step::State, Step::Area, Step::Edit};
        v.salvar = {Step::State, Step::Post, Step::Area};
        v.cancelar = {Step::Cancel, Step::Area, Step::State};
        v.excluir = {Step::State, Step::Area, Step::Delete};
        v.keys = Keys::BaseThenOwn;
        return v;
    }
    explicit ProbeRegistry(AppContext context)
        : RegistryScreen(context, QStringLiteral("cadbanco"), QStringLiteral("codbanco"),
                         probeCycle())
    {
        // Both edits are children of area, so the one setEnabled call in setDetailAreaEnabled
        // enables or disables both.
        area = new QWidget(Panel2());
        first = new QLineEdit(area);
        second = new QLineEdit(area);
        auto *layout = new QVBoxLayout(area);
        layout->addWidget(first);
        layout->addWidget(second);
        auto *outer = new QVBoxLayout(Panel2());
        outer->addWidget(area);
        // The columns are bound before openTable is called.
        binder().bind(first, QStringLiteral("banco"));
        binder().bind(second, QStringLiteral("agencia"));
        openTable();
    }
    QWidget *area;
    QLineEdit *first;
    QLineEdit *second;

protected:
    // Lets browsing() and editing() read the detail state through area->isEnabled().
    void setDetailAreaEnabled(bool enabled) override { area->setEnabled(enabled); }
};

// A modal screen with two fields and a button that would be the dialog's default.
class ProbeModal : public ModalScreen
{
public:
    explicit ProbeModal(AppContext context)
        : ModalScreen(context)
    {
        first = new QLineEdit(Panel2());
        second = new QLineEdit(Panel2());
        // A default button that accepts the dialog. If Return pressed it, exec would return
        // Accepted, and modalScreenHasTheBaseKeys expects Rejected.
        ok = new QPushButton(QStringLiteral("OK"), Panel1());
        ok->setDefault(true);
        auto *layout = new QVBoxLayout(Panel2());
        layout->addWidget(first);
        layout->addWidget(second);
        QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    QLineEdit *first;
    QLineEdit *second;
    QPushButton *ok;
};

struct ToolbarState
{
    bool novo, editar, salvar, cancelar, excluir, sair, area;
};

ToolbarState stateOf(ProbeRegistry &screen)
{
    return {screen.btnNovo->isEnabled(),    screen.btnAlterar->isEnabled(),
            screen.btnSalvar->isEnabled(),  screen.btnCancelar->isEnabled(),
            screen.btnExcluir->isEnabled(), screen.btnSair->isEnabled(),
            screen.area->isEnabled()};
}

// Browsing means Novo, Editar and Fechar are enabled while Salvar, Cancelar, Excluir and the area
// are disabled; editing is the exact opposite for all seven.
bool browsing(ProbeRegistry &s)
{
    const ToolbarState t = stateOf(s);
    return t.novo && t.editar && t.sair && !t.salvar && !t.cancelar && !t.excluir && !t.area;
}

bool editing(ProbeRegistry &s)
{
    const ToolbarState t = stateOf(s);
    return !t.novo && !t.editar && !t.sair && t.salvar && t.cancelar && t.excluir && t.area;
}

} // namespace

class TestBaseScreen : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    // A QPointer clears itself when the screen is deleted after Esc closes it, and deleting the
    // null it then holds in cleanup does nothing.
    QPointer<ProbeRegistry> screen;

    int banks() { return Sql(*env->conexao).scalar("select count(*) from cadbanco").toInt(); }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // One row exists, so Editar and F2 have a current row to work on.
        Sql(*env->conexao).exec("insert into cadbanco (banco) values ('PRIMEIRO')");
        screen = new ProbeRegistry(env->context());
        screen->resize(800, 500);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    void cleanup()
    {
        delete screen.data();
        env.reset();
    }

    void toolbarCaptionsAndStates()
    {
        QCOMPARE(screen->btnNovo->text(), QStringLiteral("&Novo [F1]"));
        QCOMPARE(screen->btnAlterar->text(), QStringLiteral("&Editar [F2]"));
        QCOMPARE(screen->btnSalvar->text(), QStringLiteral("&Salvar [F5]"));
        QCOMPARE(screen->btnCancelar->text(), QStringLiteral("&Cancelar [F4]"));
        QCOMPARE(screen->btnExcluir->text(), QStringLiteral("E&xcluir [F3]"));
        QCOMPARE(screen->btnSair->text(), QStringLiteral("Fecha&r [ESC]"));
        // Fixes the toolbar panel at 41 pixels high.
        QCOMPARE(screen->Panel1()->height(), 41);
        QVERIFY(browsing(*screen));
        screen->btnNovo->click();
        QVERIFY(editing(*screen));
        screen->btnCancelar->click();
        QVERIFY(browsing(*screen));
        screen->btnAlterar->click();
        QVERIFY(editing(*screen));
        screen->btnSalvar->click();
        QVERIFY(browsing(*screen));
    }

    // While browsing, F3, F5 and F4 change nothing, and the count stays 1. F1 then F5 adds a row,
    // giving 2. F2 then F4 cancels. Esc while browsing closes the screen.
    void functionKeysActOnlyWhenTheirButtonIsOffered()
    {
        // Browsing: F3 must not delete, F5 and F4 do nothing.
        QTest::keyClick(screen, Qt::Key_F3);
        QTest::keyClick(screen, Qt::Key_F5);
        QTest::keyClick(screen, Qt::Key_F4);
        QCOMPARE(banks(), 1);
        QVERIFY(browsing(*screen));

        QTest::keyClick(screen, Qt::Key_F1);
        QVERIFY(editing(*screen));
        QTest::keyClicks(screen->first, QStringLiteral("SEGUNDO"));
        // Editing: Esc must not close the screen and drop the row.
        QTest::keyClick(screen->first, Qt::Key_Escape);
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        QTest::keyClick(screen->first, Qt::Key_F5);
        QVERIFY(browsing(*screen));
        QCOMPARE(banks(), 2);

        QTest::keyClick(screen, Qt::Key_F2);
        QVERIFY(editing(*screen));
        QTest::keyClick(screen, Qt::Key_F4);
        QVERIFY(browsing(*screen));
        QTest::keyClick(screen, Qt::Key_Escape);
        // QTRY_VERIFY polls until the pointer clears, which allows for a deletion that happens on
        // a later event.
        QTRY_VERIFY(screen.isNull());
    }

    // With two calculators installed, F3 while editing starts only the first listed, then deletes
    // the row: the count goes from 1 to 0 and the screen is back to browsing.
    void f3WhileEditingStartsTheCalculatorThenDeletes()
    {
        env->launcher.installed = {QStringLiteral("galculator"), QStringLiteral("xcalc")};
        QTest::keyClick(screen, Qt::Key_F2);
        QTest::keyClick(screen, Qt::Key_F3);
        QCOMPARE(env->launcher.started, QStringList{QStringLiteral("galculator")});
        QCOMPARE(banks(), 0);
        QVERIFY(browsing(*screen));
    }

    // With banco made NOT NULL, a new row holding only agencia is refused in an error box that
    // mentions banco. The screen stays editing with the typed agencia kept, and saving after
    // filling banco stores agencia 0001.
    void refusedPostKeepsTheRowOpenForCorrection()
    {
        Sql(*env->conexao).exec("alter table cadbanco modify banco varchar(50) not null");
        screen->btnNovo->click();
        QTest::keyClicks(screen->second, QStringLiteral("0001"));
        screen->btnSalvar->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().title, Dialogs::errorBoxTitle());
        QVERIFY2(env->dialogs.messages.first().text.contains(QLatin1String("banco")),
                 qPrintable(env->dialogs.messages.first().text));
        QVERIFY(editing(*screen));
        QTest::keyClicks(screen->first, QStringLiteral("CORRIGIDO"));
        screen->btnSalvar->click();
        QVERIFY(browsing(*screen));
        QCOMPARE(Sql(*env->conexao).scalar("select agencia from cadbanco where banco='CORRIGIDO'")
                     .toString(),
                 QStringLiteral("0001"));
    }

    // The table is emptied behind the screen, then moved to its first position. Editar must then
    // give one message and leave the screen browsing.
    void deleteOnAnEmptyTableIsReported()
    {
        Sql(*env->conexao).exec("delete from cadbanco");
        screen->table().first();
        screen->btnAlterar->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(browsing(*screen));
    }

    void enterMovesLikeTab()
    {
        screen->btnNovo->click();
        screen->first->setFocus();
        // Focus arrives through window-system events, so the check polls.
        QTRY_VERIFY(screen->first->hasFocus());
        QTest::keyClick(screen->first, Qt::Key_Return);
        QVERIFY(screen->second->hasFocus());
        screen->first->setFocus();
        QTest::keyClick(screen->first, Qt::Key_Tab);
        QVERIFY(screen->second->hasFocus());
    }

    void onlyTheFocusedFieldIsYellow()
    {
        screen->btnNovo->click();
        // The focused field's Base colour is the highlight colour and every other field is white;
        // the colour follows focus after Tab.
        const QColor yellow = TfrmModelo::highlightColor();
        screen->first->setFocus();
        QTRY_VERIFY(screen->first->hasFocus());
        QCOMPARE(screen->first->palette().color(QPalette::Base), yellow);
        QCOMPARE(screen->second->palette().color(QPalette::Base), QColor(Qt::white));
        QTest::keyClick(screen->first, Qt::Key_Tab);
        QCOMPARE(screen->first->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(screen->second->palette().color(QPalette::Base), yellow);
    }

    // With no configuration, F12 gives one message and the launcher opens nothing.
    void f12WithoutConfigurationSaysSoAndRunsNothing()
    {
        QTest::keyClick(screen, Qt::Key_F12);
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(env->dialogs.messages.first().text.contains(QStringLiteral("não está configurada")));
        QVERIFY(env->launcher.opened.isEmpty());
    }

    // A modal screen has the base keys too: Enter moves on instead of pressing the default
    // button, the focused field is yellow, and exec() returns when it closes.
    void modalScreenHasTheBaseKeys()
    {
        ProbeModal modal(env->context());
        QStringList seen;
        // exec() blocks in its own event loop, so the checks run from a zero-delay timer inside
        // it. Results go into seen rather than QVERIFY, because a failing QVERIFY would only
        // return from the lambda and leave exec running.
        QTimer::singleShot(0, &modal, [&] {
            if (!QTest::qWaitForWindowActive(&modal))
                seen << "inactive";
            modal.first->setFocus();
            QTest::keyClick(modal.first, Qt::Key_Return);
            seen << (modal.second->hasFocus() ? "next" : "stayed")
                 << (modal.isVisible() ? "open" : "closed")
                 << (modal.second->palette().color(QPalette::Base) == TfrmModelo::highlightColor()
                         ? "yellow"
                         : "white");
            // Esc rejects the dialog, which ends exec with Rejected.
            QTest::keyClick(modal.second, Qt::Key_Escape);
        });
        QCOMPARE(modal.exec(), int(QDialog::Rejected));
        QCOMPARE(seen, (QStringList{"next", "open", "yellow"}));
        QVERIFY(!modal.isVisible());
    }

    void rulerIs96Hyphens()
    {
        QCOMPARE(linhatracejada(), QString(96, u'-'));
    }
};

QTEST_MAIN(TestBaseScreen)
#include "tst_basescreen.moc"
