/*
 * Drives the route registry screen TfrmCadRotas against a fresh test database, checking its list,
 * the representative drop-down with its name label, and the new, edit, cancel, delete and
 * function-key flows. init seeds three employees, only two with Revenda 'S', and four routes: one
 * for each employee, plus ROTA LESTE with code 999, which the list shows with no representative.
 * The employees' generated codes are kept in pedro, lucas and marcos so tests can compare stored
 * CodVendedor values. Helpers read routes back by description from the database or from qryRotas,
 * and cleanup destroys the screen before its environment.
 */
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "registries/frmcadrotas.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestCadRotas : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    QPointer<TfrmCadRotas> screen;
    // Codes returned by the inserts in init; each stays 0 until then.
    qint64 pedro = 0;
    qint64 lucas = 0;
    qint64 marcos = 0;

    // The column is pasted into the SQL while the description is bound; with no route of that
    // description the result is null.
    QVariant stored(const QString &descricao, const QString &column)
    {
        return Sql(*env->conexao).scalar(
            QStringLiteral("select %1 from cadrotavenda where Descricao=?").arg(column), {descricao});
    }
    // Returns -1 when no listed row has that description, which the rename and delete tests check.
    int listedRow(const QString &descricao)
    {
        return screen->qryRotas->findRow("Descricao", descricao);
    }
    QString listed(const QString &descricao, const QString &column)
    {
        return screen->qryRotas->value(listedRow(descricao), column).toString();
    }
    void doubleClickRoute(const QString &descricao)
    {
        const int row = listedRow(descricao);
        QVERIFY(row >= 0);
        doubleClickRow(screen->DBGrid1, row);
    }
    void pickRepresentative(qint64 code)
    {
        // The drop-down items carry the employee code as int data, so the qint64 is converted for
        // the lookup.
        const int index = screen->cbxRepresentante->findData(int(code));
        QVERIFY(index >= 0);
        screen->cbxRepresentante->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // it is emitted here to run the screen's handling of a pick.
        emit screen->cbxRepresentante->activated(index);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        const Sql sql(*env->conexao);
        // Only PEDRO has an Apelido, and MARCOS is not a representative.
        pedro = sql.insert("insert into cadfunc (nome, Apelido, Revenda) values ('PEDRO ALVES', 'PEDRINHO', 'S')");
        lucas = sql.insert("insert into cadfunc (nome, Revenda) values ('LUCAS', 'S')");
        marcos = sql.insert("insert into cadfunc (nome, Revenda) values ('MARCOS', 'N')");
        // The three placeholders take pedro, lucas and marcos in order, for NORTE, SUL and OESTE.
        sql.exec("insert into cadrotavenda (Descricao, CodVendedor, obs) values "
                 "('ROTA NORTE', ?, 'SEGUNDAS'), ('ROTA SUL', ?, null), ('ROTA LESTE', 999, null),"
                 "('ROTA OESTE', ?, null)",
                 {pedro, lucas, marcos});
        screen = new TfrmCadRotas(env->context());
        screen->resize(1200, 700);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    void cleanup()
    {
        delete screen.data();
        env.reset();
    }

    void listShowsNicknameOrNameAndMissingRepresentatives()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro de Rotas"));
        QStringList titles;
        for (int c = 0; c < screen->qryRotas->columnCount(); ++c)
            titles << screen->qryRotas->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{"Código da Rota", "Descrição da Rota", "Cód. Representante",
                                      "Representante", "Observação"}));
        QCOMPARE(screen->qryRotas->rowCount(), 4);
        // The list shows the nickname when there is one and the name otherwise.
        QCOMPARE(listed("ROTA NORTE", "representante"), QStringLiteral("PEDRINHO"));
        QCOMPARE(listed("ROTA NORTE", "obs"), QStringLiteral("SEGUNDAS"));
        QCOMPARE(listed("ROTA SUL", "representante"), QStringLiteral("LUCAS"));
        QCOMPARE(listed("ROTA LESTE", "CodVendedor"), QStringLiteral("999"));
        // Code 999 matches no employee, so the name column is empty.
        QCOMPARE(listed("ROTA LESTE", "representante"), QString());
    }

    // Typing while browsing would change nothing, so the panel opens closed.
    void panelOpensClosedOnTheFirstRoute()
    {
        QVERIFY(!screen->edtDescricao->isEnabled());
        QVERIFY(screen->btnNovo->isEnabled() && !screen->btnSalvar->isEnabled());
        QCOMPARE(screen->edtDescricao->text(), QStringLiteral("ROTA NORTE"));
        // The drop-down shows the code itself.
        QCOMPARE(screen->cbxRepresentante->currentText(), QString::number(pedro));
        // Beside the drop-down the name, not the nickname.
        QCOMPARE(screen->lblNomeRepresentante->text(), QStringLiteral("PEDRO ALVES"));
        QCOMPARE(screen->mmoObs->toPlainText(), QStringLiteral("SEGUNDAS"));
    }

    void onlyRepresentativesAreOffered()
    {
        QStringList codes;
        for (int i = 0; i < screen->cbxRepresentante->count(); ++i)
            codes << screen->cbxRepresentante->itemText(i);
        // marcos is absent because his Revenda is 'N'.
        QCOMPARE(codes, (QStringList{QString::number(pedro), QString::number(lucas)}));
    }

    void routeOutsideTheRepresentativesShowsNoName_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("deleted representative") << "ROTA LESTE";
        QTest::newRow("employee who is not a representative") << "ROTA OESTE";
    }
    void routeOutsideTheRepresentativesShowsNoName()
    {
        QFETCH(QString, route);
        doubleClickRoute(route);
        QCOMPARE(screen->edtDescricao->text(), route);
        // Neither route's code is among the drop-down items, so nothing is selected and the label
        // stays empty.
        QCOMPARE(screen->cbxRepresentante->currentIndex(), -1);
        QCOMPARE(screen->lblNomeRepresentante->text(), QString());
    }

    void newRouteIsSavedAndListed()
    {
        screen->btnNovo->click();
        QVERIFY(screen->edtDescricao->isEnabled());
        QVERIFY(!screen->btnSair->isEnabled());
        QCOMPARE(screen->edtDescricao->text(), QString());
        QCOMPARE(screen->lblNomeRepresentante->text(), QString());
        screen->edtDescricao->setFocus();
        // A quote and a percent sign are stored as typed, as the lookup by this exact description
        // shows.
        QTest::keyClicks(screen->edtDescricao, QStringLiteral("Rota D'Oeste 100%"));
        pickRepresentative(lucas);
        QCOMPARE(screen->lblNomeRepresentante->text(), QStringLiteral("LUCAS"));
        screen->mmoObs->setFocus();
        QTest::keyClicks(screen->mmoObs, QStringLiteral("quinzenal"));
        screen->btnSalvar->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(!screen->edtDescricao->isEnabled());

        const QString name = QStringLiteral("Rota D'Oeste 100%");
        QCOMPARE(stored(name, "CodVendedor").toLongLong(), lucas);
        QCOMPARE(stored(name, "obs").toString(), QStringLiteral("quinzenal"));
        // A new route is stored with Ativo 'S' without the test setting it.
        QCOMPARE(stored(name, "Ativo").toString(), QStringLiteral("S"));
        QCOMPARE(listed(name, "representante"), QStringLiteral("LUCAS"));
        // The reloaded list holds the code generated for the new route.
        QCOMPARE(listed(name, "CodRotaVenda"), stored(name, "CodRotaVenda").toString());
    }

    void doubleClickChoosesTheRouteToEdit()
    {
        doubleClickRoute("ROTA SUL");
        QVERIFY(!screen->edtDescricao->isEnabled());
        QCOMPARE(screen->lblNomeRepresentante->text(), QStringLiteral("LUCAS"));
        screen->btnAlterar->click();
        pickRepresentative(pedro);
        QCOMPARE(screen->lblNomeRepresentante->text(), QStringLiteral("PEDRO ALVES"));
        screen->edtDescricao->setFocus();
        screen->edtDescricao->selectAll();
        QTest::keyClicks(screen->edtDescricao, QStringLiteral("ROTA SUL 2"));
        screen->btnSalvar->click();
        QCOMPARE(stored("ROTA SUL 2", "CodVendedor").toLongLong(), pedro);
        QCOMPARE(listed("ROTA SUL 2", "representante"), QStringLiteral("PEDRINHO"));
        // The old description is gone from the list, and ROTA NORTE keeps its representative.
        QCOMPARE(listedRow("ROTA SUL"), -1);
        QCOMPARE(stored("ROTA NORTE", "CodVendedor").toLongLong(), pedro);
    }

    void doubleClickWhileEditingKeepsTheTypedRoute()
    {
        screen->btnAlterar->click();
        screen->mmoObs->setFocus();
        screen->mmoObs->moveCursor(QTextCursor::End);
        QTest::keyClicks(screen->mmoObs, QStringLiteral(" E SEXTAS"));
        doubleClickRoute("ROTA SUL");
        // A double-click while editing does not switch routes, so the typed notes are kept and
        // saved.
        QCOMPARE(screen->edtDescricao->text(), QStringLiteral("ROTA NORTE"));
        screen->btnSalvar->click();
        QCOMPARE(stored("ROTA NORTE", "obs").toString(), QStringLiteral("SEGUNDAS E SEXTAS"));
    }

    void cancelarDropsTheChanges()
    {
        screen->btnAlterar->click();
        pickRepresentative(lucas);
        screen->btnCancelar->click();
        QVERIFY(!screen->edtDescricao->isEnabled());
        // The label goes back to the stored representative's name.
        QCOMPARE(screen->lblNomeRepresentante->text(), QStringLiteral("PEDRO ALVES"));
        QCOMPARE(stored("ROTA NORTE", "CodVendedor").toLongLong(), pedro);
    }

    void excluirDeletesAtOnceAndTheListFollows()
    {
        doubleClickRoute("ROTA LESTE");
        screen->btnAlterar->click();
        screen->btnExcluir->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(stored("ROTA LESTE", "CodRotaVenda").isNull());
        QCOMPARE(listedRow("ROTA LESTE"), -1);
        QCOMPARE(screen->qryRotas->rowCount(), 3);
        QVERIFY(screen->btnNovo->isEnabled() && !screen->edtDescricao->isEnabled());
    }

    void functionKeysDriveTheToolbar()
    {
        env->launcher.installed = {QStringLiteral("kcalc")};
        QTest::keyClick(screen, Qt::Key_F1);
        QVERIFY(screen->edtDescricao->isEnabled());
        QTest::keyClick(screen, Qt::Key_Escape);  // not offered while typing
        QVERIFY(screen);
        QTest::keyClick(screen, Qt::Key_F4);
        QVERIFY(!screen->edtDescricao->isEnabled());
        QTest::keyClick(screen, Qt::Key_F3);  // browsing: the calculator only
        // Still four routes: F3 while browsing deleted nothing.
        QCOMPARE(Sql(*env->conexao).scalar("select count(*) from cadrotavenda").toInt(), 4);
        QTest::keyClick(screen, Qt::Key_F2);
        screen->edtDescricao->setFocus();
        // F2 edits ROTA NORTE, the current route; the typed " A" is appended and F5 saves "ROTA
        // NORTE A".
        QTest::keyClicks(screen->edtDescricao, QStringLiteral(" A"));
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(stored("ROTA NORTE A", "CodRotaVenda").isValid());
        QTest::keyClick(screen, Qt::Key_F2);
        QTest::keyClick(screen, Qt::Key_F3);  // editing: the calculator, then Excluir
        // One start for each F3 press.
        QCOMPARE(env->launcher.started.size(), 2);
        QCOMPARE(Sql(*env->conexao).scalar("select count(*) from cadrotavenda").toInt(), 3);
        QTest::keyClick(screen, Qt::Key_Escape);
        // Esc while browsing closes the screen; QTRY_VERIFY polls until the QPointer is null.
        QTRY_VERIFY(!screen);
    }
};

QTEST_MAIN(TestCadRotas)
#include "tst_cadrotas.moc"
