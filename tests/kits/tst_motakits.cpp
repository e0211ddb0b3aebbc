/*
 * Drives the kit assembly screen end to end through keys, clicks and recorded dialogs, then checks
 * the database rows it leaves. Each test gets a fresh environment and seeded products and kits
 * from init, plus a newly opened screen, and cleanup destroys both, so no test depends on another.
 * The helpers mirror the screen's focus path: novo starts a kit, enter replaces the focused box's
 * text and leaves it with Enter, and addLine walks one line through to Inserir. Dialogs never
 * block, because env->dialogs records every message and answers from the queued answers and file
 * names.
 */
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "kits/frmmotakits.h"
#include "kits/frmprestacontas.h"
#include "lookups/lookupdialog.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

} // namespace

// Holds the environment, the screen under test and a temporary folder that receives the pictures
// folder set in init.
class TestMotaKits : public QObject
{
    Q_OBJECT
private:
    // Recreated in init and reset in cleanup, so each test starts from the same seeded database.
    std::unique_ptr<TestEnvironment> env;
    // A QPointer, so it turns null if the screen deletes itself on closing, as the keys test
    // expects after Esc.
    QPointer<TfrmMotaKits> screen;
    // Lives as long as the test object, so pictures written by one test stay under it until the
    // object is destroyed.
    QTemporaryDir temp;

    // Builds a query helper on the environment's connection at each call.
    Sql sql() const { return Sql(*env->conexao); }

    void open()
    {
        // Waiting for the window to become active lets key clicks sent to the screen reach its
        // focused widget; a failed wait returns only from open, not from the calling test.
        screen = new TfrmMotaKits(env->context());
        screen->resize(1400, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    // Compares names rather than pointers, so a mismatch prints something readable.
    QString focusName() const { return nameOf(QApplication::focusWidget()); }
    void expectFocus(QWidget *w)
    {
        // QTRY_COMPARE retries until its timeout, because focus can move through queued events
        // after the key that caused it.
        QTRY_COMPARE(focusName(), nameOf(w));
    }
    // Novo from the keyboard, leaving the focus in "Descrição do Kit:".
    qint64 novo(const QString &description = QString(), const QString &kitPercentage = QString())
    {
        QTest::keyClick(screen, Qt::Key_F1);
        // The lambda gives the QtTest macro a void function to return from, since novo returns a
        // value; a failed check ends only the lambda, and novo goes on.
        [&] { expectFocus(screen->edtDescricaoKit); }();
        typeText(description);
        press(Qt::Key_Return);
        [&] { expectFocus(screen->edtComissaoKit); }();
        typeText(kitPercentage);
        press(Qt::Key_Return);
        [&] { expectFocus(screen->edtCodProduto); }();
        // The new kit's code is read from the code label, not from the database.
        return screen->lblCodKit->text().toLongLong();
    }
    // Types into the focused box (replacing its text) and leaves it with Enter.
    void enter(const QString &text)
    {
        // selectAll makes typed text replace the box's content; for an empty text, Delete clears
        // the selection so Enter leaves an empty box.
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
            edit->selectAll();
            if (text.isEmpty())
                QTest::keyClick(edit, Qt::Key_Delete);
        }
        typeText(text);
        press(Qt::Key_Return);
    }
    // One whole line, keys only: product, quantity, then Enter through to Inserir.
    void addLine(const QString &product, const QString &quantity)
    {
        enter(product);
        [&] { expectFocus(screen->edtQtd); }();
        enter(quantity);
        // Five Enters carry the focus through Valor unitário, Valor total, % Comissão, Sugestão
        // and Obs to Inserir, the same path that thirtyLinesWithTheKeyboardAlone checks key by
        // key.
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Return);
        [&] { expectFocus(screen->btnInserir); }();
        press(Qt::Key_Return);
    }
    int lineCount(qint64 kit) const
    {
        // Counts stored lines, whatever the grid shows.
        return sql().scalar("select count(*) from itenskit where codkit=?", {kit}).toInt();
    }
    void checkTotalsInStep(qint64 kit)
    {
        // Compares the kit's stored total with the sum of its lines' vlliq, and qtitens with the
        // rounded sum of qt, so a line of 1,5 pieces must store qtitens 2.
        const auto row = sql().firstRow(
            "select kits.vltotal, kits.qtitens, (select coalesce(sum(vlliq),0) from itenskit "
            "where codkit=kits.codkit) as linevalue, (select coalesce(round(sum(qt)),0) from "
            "itenskit where codkit=kits.codkit) as pieces from kits where codkit=?",
            {kit});
        QVERIFY(row);
        QCOMPARE(row->value("vltotal").toDouble(), row->value("linevalue").toDouble());
        QCOMPARE(row->value("qtitens").toInt(), row->value("pieces").toInt());
    }
    void doubleClickKit(qint64 code)
    {
        // findRow gives -1 when the kit is not listed, which the check below turns into a failure.
        const int row = screen->qryKits->findRow("codkit", code);
        QVERIFY(row >= 0);
        doubleClickRow(screen->DBGrid1, row);
    }

private slots:
    void init()
    {
        // Signed in as administrator, with products 1 to 4; product 4 has a zero suggested price
        // so the commission cannot be worked out for it.
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        const QString product = QStringLiteral(
            "insert into cadprod (codprod, descricao, punit, psugestao, percomis) "
            "values (?,?,?,?,?)");
        sql().exec(product, {1, "BATOM VERMELHO", 35.0, 50.0, 25.0});
        sql().exec(product, {2, "BATOM ROSA", 12.5, 20.0, 30.0});
        sql().exec(product, {3, "ESMALTE D'AGUA", 1234.56, 2000.0, 10.0});
        sql().exec(product, {4, "PERFUME SEM SUGESTAO", 10.0, 0.0, 10.0});
        // Kit 10 has one line whose totals match, kit 11 has no lines, and kit 12 is all nulls, so
        // the description list hides it.
        sql().exec("insert into kits (codkit, descricaokit, dtkit, vltotal, qtitens) values "
                   "(10, 'KIT PRONTO', '2026-01-05', 35, 1), (11, 'KIT VERAO', null, 0, 0), "
                   "(12, null, null, null, null)");
        sql().exec("insert into itenskit (codkit, codprod, qt, punit, vlliq, psugestao) values "
                   "(10, 1, 1, 35, 35, 50)");
        // Points the pictures folder into the temporary directory, so saved bitmaps land there.
        sql().exec("update cadparametos set fotos=?", {temp.path() + "/fotos/"});
        open();
    }
    void cleanup()
    {
        // Deleting through data() does nothing when the screen has already closed itself.
        delete screen.data();
        env.reset();
    }

    void opensOnTheListOfKitsWithADescription()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Montagem de Kists"));
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabListagem);
        QVERIFY(screen->rbDescricao->isChecked());
        QStringList titles;
        for (int c = 0; c < screen->qryKits->columnCount(); ++c)
            titles << screen->qryKits->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{"Kit", "Descrição", "Dt. Montagem", "Dt. Saida", "Dt. Volta",
                                      "obs", "Qt. Itens", "Vlr. Total", "vlr.Devolvido",
                                      "Faturado", "Dt. Fatura"}));
        // Only kits 10 and 11 are listed.
        QCOMPARE(screen->qryKits->rowCount(), 2);  // kit 12 has no description
        QVERIFY(!screen->edtDescricaoKit->isEnabled());
        QVERIFY(!screen->DBGrid2->isEnabled());
        // By code, the kit without a description is found; a quote is just a character.
        screen->rbCodigoKit->click();
        QTest::keyClicks(screen->edtPesquisa, QStringLiteral("12"));
        QCOMPARE(screen->qryKits->rowCount(), 1);
        screen->rbDescricao->click();
        screen->edtPesquisa->setText(QStringLiteral("D'"));
        // A quote in the search text matches nothing and raises no message.
        QCOMPARE(screen->qryKits->rowCount(), 0);
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    // Kit percentage 30, a product at 35 with a suggested price of 50, two pieces.
    void workedExample()
    {
        const qint64 kit = novo(QStringLiteral("kit natal"), QStringLiteral("30"));
        // The test expects a code above the seeded kits 10 to 12.
        QVERIFY(kit > 12);
        enter(QStringLiteral("1"));
        expectFocus(screen->edtQtd);
        // The quantity arrives preselected as 1, so the next digit replaces it.
        QCOMPARE(screen->edtQtd->selectedText(), QStringLiteral("1"));
        QCOMPARE(screen->lblProduto->text(), QStringLiteral("BATOM VERMELHO"));
        QCOMPARE(screen->edtValorUnitario->text(), QStringLiteral("35,00"));
        QCOMPARE(screen->edtSugestao->text(), QStringLiteral("50,00"));
        // The kit percentage of 30 wins over product 1's own commission of 25.
        QCOMPARE(screen->edtComissao->text(), QStringLiteral("30"));
        enter(QStringLiteral("2"));
        expectFocus(screen->edtValorUnitario);
        // 35 × 2 = 70, shown with four decimals in Valor total.
        QCOMPARE(screen->edtValorTotal->text(), QStringLiteral("70,0000"));
        press(Qt::Key_Return);
        expectFocus(screen->edtValorTotal);
        // On leaving Valor unitário the commission is shown with two decimals.
        QCOMPARE(screen->edtComissao->text(), QStringLiteral("30,00"));
        QCOMPARE(screen->edtValorTotal->text(), QStringLiteral("70,0000"));
        press(Qt::Key_Return);
        expectFocus(screen->edtComissao);
        press(Qt::Key_Return);
        expectFocus(screen->edtSugestao);
        // Leaving % Comissão keeps the unit value at 35,00, as 30 is the kit percentage typed and
        // not one worked from the price.
        QCOMPARE(screen->edtValorUnitario->text(), QStringLiteral("35,00"));
        QCOMPARE(screen->edtValorTotal->text(), QStringLiteral("70,0000"));
        press(Qt::Key_Return);
        expectFocus(screen->edtObs);
        press(Qt::Key_Return);
        expectFocus(screen->btnInserir);
        press(Qt::Key_Return);
        expectFocus(screen->edtCodProduto);

        const auto line = sql().firstRow("select * from itenskit where codkit=?", {kit});
        QVERIFY(line);
        QCOMPARE(line->value("codprod").toInt(), 1);
        QCOMPARE(line->value("qt").toDouble(), 2.0);
        QCOMPARE(line->value("punit").toDouble(), 35.0);
        QCOMPARE(line->value("vlliq").toDouble(), 70.0);
        QCOMPARE(line->value("psugestao").toDouble(), 50.0);
        QCOMPARE(line->value("perccomiss").toDouble(), 30.0);
        // The user name recorded on the line comes from the signed-in test user.
        QCOMPARE(line->value("usuario").toString(), QStringLiteral("TESTE"));
        QCOMPARE(screen->qryItens->rowCount(), 1);
        QCOMPARE(screen->lblItens->text(), QStringLiteral("1"));
        QCOMPARE(screen->lblQtPecas->text(), QStringLiteral("2"));
        QCOMPARE(screen->lblValorTotal->text(), QStringLiteral("70,00"));
        // The suggested total is expected as 50,00 although two pieces were entered.
        QCOMPARE(screen->lblTotalSugerido->text(), QStringLiteral("50,00"));
        // The boxes keep their texts for the next line.
        QCOMPARE(screen->edtQtd->text(), QStringLiteral("2"));
        // Stored totals follow the line at once.
        checkTotalsInStep(kit);
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    void kitPercentageOrProductsCommission_data()
    {
        QTest::addColumn<QString>("kitPercentage");
        QTest::addColumn<QString>("commission");
        // A blank kit percentage falls back to product 1's own commission of 25.
        QTest::newRow("blank kit percentage") << "" << "25,00";
        // A typed percentage is shown as typed, without reformatting.
        QTest::newRow("kit percentage as typed") << "12,5" << "12,5";
    }
    void kitPercentageOrProductsCommission()
    {
        QFETCH(QString, kitPercentage);
        QFETCH(QString, commission);
        novo(QStringLiteral("KIT"), kitPercentage);
        enter(QStringLiteral("1"));
        expectFocus(screen->edtQtd);
        QCOMPARE(screen->edtComissao->text(), commission);
    }

    // What the user types is stored as meant: decimal commas, grouped thousands, quotes.
    void typedValuesAreStoredAsMeant_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unit");  // empty: as the product check filled it
        QTest::addColumn<QString>("obs");
        QTest::addColumn<int>("codprod");
        QTest::addColumn<double>("qt");
        QTest::addColumn<double>("punit");
        QTest::addColumn<double>("vlliq");
        // 3 × 12,50 = 37,50.
        QTest::newRow("3 x 12,50") << "2" << "3" << "" << "" << 2 << 3.0 << 12.5 << 37.5;
        // 1,5 × 12,50 = 18,75; the kit's stored piece count rounds 1,5 to 2.
        QTest::newRow("decimal comma in the quantity")
            << "2" << "1,5" << "" << "" << 2 << 1.5 << 12.5 << 18.75;
        // Leaving "% Comissão" (38,27 as shown) works the unit value back from it: 1.234,60.
        QTest::newRow("value of a thousand or more")
            << "3" << "2" << "" << "" << 3 << 2.0 << 1234.6 << 2469.2;
        // The dot is read as a thousands separator, so 1.050,00 is stored as 1050.
        QTest::newRow("unit typed with grouping")
            << "1" << "1" << "1.050,00" << "" << 1 << 1.0 << 1050.0 << 1050.0;
        // The product box matches by description piece, so D'AGUA finds product 3; the remark must
        // come back exactly as typed.
        QTest::newRow("quotes in the product box and the remark")
            << "D'AGUA" << "1" << "" << "CAIXA D'AGUA; drop table kits" << 3 << 1.0 << 1234.6
            << 1234.6;
    }
    void typedValuesAreStoredAsMeant()
    {
        QFETCH(QString, product);
        QFETCH(QString, quantity);
        QFETCH(QString, unit);
        QFETCH(QString, obs);
        QFETCH(int, codprod);
        QFETCH(double, qt);
        QFETCH(double, punit);
        QFETCH(double, vlliq);
        const qint64 kit = novo(QStringLiteral("KIT"));
        enter(product);
        expectFocus(screen->edtQtd);
        enter(quantity);
        expectFocus(screen->edtValorUnitario);
        // When no unit value is given, Enter leaves the value the product check filled in.
        if (!unit.isEmpty())
            enter(unit);
        else
            press(Qt::Key_Return);
        expectFocus(screen->edtValorTotal);
        // These three Enters move from Valor total through % Comissão and Sugestão to Obs.
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        expectFocus(screen->edtObs);
        enter(obs);
        expectFocus(screen->btnInserir);
        press(Qt::Key_Return);
        // On failure, the recorded message texts are printed joined by bars.
        QVERIFY2(env->dialogs.messages.isEmpty(), qPrintable(env->dialogs.texts().join('|')));
        const auto line = sql().firstRow("select * from itenskit where codkit=?", {kit});
        QVERIFY(line);
        QCOMPARE(line->value("codprod").toInt(), codprod);
        QCOMPARE(line->value("qt").toDouble(), qt);
        QCOMPARE(line->value("punit").toDouble(), punit);
        QCOMPARE(line->value("vlliq").toDouble(), vlliq);
        QCOMPARE(line->value("obs").toString(), obs);
        // Three seeded kits plus the one from novo: typing a line creates no extra kit row.
        QCOMPARE(sql().scalar("select count(*) from kits").toInt(), 4);
        checkTotalsInStep(kit);
    }

    void theSameProductTwiceShowsTheDuplicateMessage()
    {
        const qint64 kit = novo(QStringLiteral("KIT A"));
        addLine(QStringLiteral("1"), QStringLiteral("2"));
        addLine(QStringLiteral("1"), QStringLiteral("5"));
        // Only the second line with product 1 raises a message.
        QCOMPARE(env->dialogs.messages.size(), 1);
        const RecordedMessage &m = env->dialogs.messages.first();
        QCOMPARE(m.title, QStringLiteral("Produto já inserido"));
        QCOMPARE(m.text, QStringLiteral("Este produto já foi inserido no kit, para alterá-lo "
                                        "clique com o botão direito sobre ele"));
        QCOMPARE(m.icon, Dialogs::Icon::None);
        QCOMPARE(m.buttons, Dialogs::Buttons(Dialogs::Ok));
        QCOMPARE(lineCount(kit), 1);
        // The quantity of the first line, 2, is kept and not replaced by the 5 typed for the
        // duplicate.
        QCOMPARE(sql().scalar("select qt from itenskit where codkit=?", {kit}).toDouble(), 2.0);
        checkTotalsInStep(kit);
        // The same product may go into another kit.
        QTest::keyClick(screen, Qt::Key_F5);
        // Cleared so that messages from kit A are not counted against kit B.
        env->dialogs.clear();
        const qint64 other = novo(QStringLiteral("KIT B"));
        addLine(QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(lineCount(other), 1);
    }

    void anEmptyKitSavesZeroAndTheListShowsIt()
    {
        const qint64 kit = novo(QStringLiteral("kit vazio"));
        // Saving right after novo, with no lines.
        QTest::keyClick(screen, Qt::Key_F5);
        const auto row = sql().firstRow("select * from kits where codkit=?", {kit});
        // The description is stored in upper case, though it was typed in lower case.
        QCOMPARE(row->value("descricaokit").toString(), QStringLiteral("KIT VAZIO"));
        // A kit with no lines stores 0 and not null, unlike seeded kit 12.
        QVERIFY(!row->value("vltotal").isNull());
        QCOMPARE(row->value("vltotal").toDouble(), 0.0);
        QCOMPARE(row->value("qtitens").toInt(), 0);
        // The assembly date is today's date and the user is the signed-in one.
        QCOMPARE(row->value("dtkit").toDate(), QDate::currentDate());
        QCOMPARE(row->value("codusuario").toString(), env->user.code);
        QVERIFY(!screen->edtDescricaoKit->isEnabled());
        QVERIFY(screen->btnNovo->isEnabled());
        const int listed = screen->qryKits->findRow("codkit", kit);
        QVERIFY(listed >= 0);
        QCOMPARE(screen->qryKits->value(listed, "descricaokit").toString(),
                 QStringLiteral("KIT VAZIO"));
    }

    void deletingALineKeepsTheTotalsInStep()
    {
        const qint64 kit = novo(QStringLiteral("KIT"));
        addLine(QStringLiteral("1"), QStringLiteral("2"));
        // Totals before deleting: 2 × 35 = 70 plus 3 × 12,50 = 37,50.
        addLine(QStringLiteral("2"), QStringLiteral("3"));
        QCOMPARE(screen->qryItens->rowCount(), 2);
        const int row = screen->qryItens->findRow("codprod", 1);
        screen->DBGrid2->selectRow(row);
        // Deletes the line for product 1; no confirmation is recorded.
        screen->actExcluirItem->trigger();
        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(lineCount(kit), 1);
        QCOMPARE(screen->qryItens->rowCount(), 1);
        // What is left is product 2's 37,50 and 3 pieces.
        QCOMPARE(screen->lblValorTotal->text(), QStringLiteral("37,50"));
        checkTotalsInStep(kit);
        QTest::keyClick(screen, Qt::Key_F5);
        const auto saved = sql().firstRow("select vltotal, qtitens from kits where codkit=?", {kit});
        QCOMPARE(saved->value("vltotal").toDouble(), 37.5);
        QCOMPARE(saved->value("qtitens").toInt(), 3);
        // After saving, the list shows the new total too.
        QCOMPARE(screen->qryKits->value(screen->qryKits->findRow("codkit", kit), "vltotal")
                     .toDouble(), 37.5);
    }

    void cancelKeepsLinesAndTotalsInStep()
    {
        // Opening kit 10 from the list moves to the details tab with its one line.
        doubleClickKit(10);
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QCOMPARE(screen->qryItens->rowCount(), 1);
        // F2 starts editing and puts the focus in the description.
        QTest::keyClick(screen, Qt::Key_F2);
        expectFocus(screen->edtDescricaoKit);
        enter(QStringLiteral("KIT MUDADO"));
        expectFocus(screen->edtComissaoKit);
        press(Qt::Key_Return);
        // Adds 4 × 12,50 = 50 to the 35 already there, giving 85.
        addLine(QStringLiteral("2"), QStringLiteral("4"));
        // F4 cancels: the description change is dropped, but the line written by Inserir stays and
        // so do the totals that follow it.
        QTest::keyClick(screen, Qt::Key_F4);
        QVERIFY(screen->btnNovo->isEnabled());
        const auto row = sql().firstRow("select * from kits where codkit=10");
        QCOMPARE(row->value("descricaokit").toString(), QStringLiteral("KIT PRONTO"));
        QCOMPARE(lineCount(10), 2);
        checkTotalsInStep(10);
        QCOMPARE(row->value("vltotal").toDouble(), 85.0);
        // The screen shows the stored row again, not the one from before the lines.
        QCOMPARE(screen->edtDescricaoKit->text(), QStringLiteral("KIT PRONTO"));
        QCOMPARE(screen->qryKits->value(screen->qryKits->findRow("codkit", 10), "vltotal")
                     .toDouble(), 85.0);
    }

    // Leaving a box moves the focus on whatever the user did; Cancelar or Salvar is not leaving.
    void focusPathWhateverTheUserDid()
    {
        novo(QStringLiteral("KIT"));
        enter(QStringLiteral("2"));
        expectFocus(screen->edtQtd);
        typeText(QStringLiteral("4"));
        // Clicking elsewhere while in Qtd still counts as leaving it, so the screen recomputes and
        // moves on to Valor unitário.
        QTest::mouseClick(screen->edtObs, Qt::LeftButton);
        QCoreApplication::processEvents();
        expectFocus(screen->edtValorUnitario);
        // Product 2 at 12,50 × 4 = 50.
        QCOMPARE(screen->edtValorTotal->text(), QStringLiteral("50,0000"));
        // An empty product box left by Cancelar opens no lookup.
        bool lookupOpened = false;
        // Sets lookupOpened if a lookup window appears; the empty handler leaves it as it is.
        onWindow<LookupDialog>(screen, [](LookupDialog &) {}, &lookupOpened);
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Return);
        expectFocus(screen->btnInserir);
        // An emptied product box, clicked into and then left by Cancelar (F4), must not search for
        // a product.
        screen->edtCodProduto->clear();
        QTest::mouseClick(screen->edtCodProduto, Qt::LeftButton);
        QCoreApplication::processEvents();
        expectFocus(screen->edtCodProduto);
        QTest::keyClick(screen, Qt::Key_F4);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Gives any lookup a chance to appear before the flag is checked.
        QTest::qWait(100);
        QVERIFY(!lookupOpened);
        QVERIFY(screen->btnNovo->isEnabled());
    }

    void aBoxThatIsNotANumberIsReported_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("message");
        // Letters in Qtd are reported at once, on leaving the box.
        QTest::newRow("letters") << "abc" << "1" << "\"abc\" não é um número válido em \"Qtd.\".";
        QTest::newRow("empty") << "" << "1" << "\"\" não é um número válido em \"Qtd.\".";
        // Product 4's suggested price is 0, so the message appears only after Valor unitário is
        // left.
        QTest::newRow("zero suggested price")
            << "1" << "4"
            << "A Sugestão de Venda está zerada: não é possível calcular o % de comissão.";
    }
    void aBoxThatIsNotANumberIsReported()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, product);
        QFETCH(QString, message);
        const qint64 kit = novo(QStringLiteral("KIT"));
        enter(product);
        expectFocus(screen->edtQtd);
        const QString totalBefore = screen->edtValorTotal->text();
        enter(quantity);
        if (!quantity.isEmpty() && quantity != "abc")
            press(Qt::Key_Return);  // the suggested price is read on leaving "Valor unitário"
        QCOMPARE(env->dialogs.texts(), QStringList{message});
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        if (quantity == "abc" || quantity.isEmpty())
            QCOMPARE(screen->edtValorTotal->text(), totalBefore);
        // The box keeps what the user typed.
        QCOMPARE(screen->edtQtd->text(), quantity);
        // Inserir refuses the line too, and writes nothing.
        env->dialogs.clear();
        screen->btnInserir->click();
        if (quantity == "abc" || quantity.isEmpty())
            QCOMPARE(env->dialogs.messages.size(), 1);
        // In the zero-suggestion row the quantity is valid and Inserir is expected to store one
        // line; the other rows store none.
        QCOMPARE(lineCount(kit), quantity == "1" ? 1 : 0);
    }

    void productByCodeThatDoesNotExistOpensTheLookup()
    {
        novo(QStringLiteral("KIT"));
        bool ran = false;
        QString searchShown;
        onWindow<LookupDialog>(screen, [&](LookupDialog &lookup) {
            searchShown = lookup.edtPesquisa->text();
            // The lookup opens without a search text and lists all four seeded products.
            QCOMPARE(lookup.qryBusca->rowCount(), 4);
            // Esc takes the row under the cursor: the first one.
            QTest::keyClick(lookup.edtPesquisa, Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }, &ran);
        // No product has code 999, so the lookup opens.
        enter(QStringLiteral("999"));
        QTRY_VERIFY(ran);
        // A code that is not found is not carried into the lookup's search box.
        QVERIFY(searchShown.isEmpty());
        expectFocus(screen->edtQtd);
        QVERIFY(screen->produto());
        const QString first = screen->produto()->value("codprod").toString();
        // The picked product replaces the typed code in the product box.
        QCOMPARE(screen->edtCodProduto->text(), first);
        QCOMPARE(screen->edtValorUnitario->text().isEmpty(), false);
    }

    void pieceOfADescriptionTakesTheFirstProductOrTheLookup()
    {
        novo(QStringLiteral("KIT"));
        // Products 1 and 2 both contain BATOM; the first, product 1, is taken without a lookup,
        // and the box keeps the typed text.
        enter(QStringLiteral("BATOM"));
        expectFocus(screen->edtQtd);
        QCOMPARE(screen->edtCodProduto->text(), QStringLiteral("BATOM"));
        QCOMPARE(screen->produto()->value("codprod").toInt(), 1);

        // A piece that matches nothing opens the lookup already searched; the user searches
        // again there and picks.
        screen->edtCodProduto->setFocus(Qt::MouseFocusReason);
        bool ran = false;
        QString searchShown;
        onWindow<LookupDialog>(screen, [&](LookupDialog &lookup) {
            searchShown = lookup.edtPesquisa->text();
            lookup.edtPesquisa->clear();
            QTest::keyClicks(lookup.edtPesquisa, QStringLiteral("rosa"));
            QTest::keyClick(lookup.edtPesquisa, Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }, &ran);
        enter(QStringLiteral("XYZ"));
        QTRY_VERIFY(ran);
        // A description piece that matches nothing is carried into the lookup's search box.
        QCOMPARE(searchShown, QStringLiteral("XYZ"));
        expectFocus(screen->edtQtd);
        // The chosen product's code replaces the typed text.
        QCOMPARE(screen->edtCodProduto->text(), QStringLiteral("2"));
        QCOMPARE(screen->produto()->value("codprod").toInt(), 2);
        QCOMPARE(screen->lblProduto->text(), QStringLiteral("BATOM ROSA"));
    }

    // A whole kit of 30 lines from the keyboard alone; after every key the focus is where the
    // path says.
    void thirtyLinesWithTheKeyboardAlone()
    {
        // Products 100 to 129 each cost 10, with a suggestion of 15 and a commission of 30.
        for (int code = 100; code < 130; ++code)
            sql().exec("insert into cadprod (codprod, descricao, punit, psugestao, percomis) "
                       "values (?, ?, 10, 15, 30)",
                       {code, QStringLiteral("PRODUTO %1").arg(code)});
        const qint64 kit = novo(QStringLiteral("kit grande"), QStringLiteral("30"));
        const QList<QWidget *> path = {screen->edtValorUnitario, screen->edtValorTotal,
                                       screen->edtComissao, screen->edtSugestao, screen->edtObs,
                                       screen->btnInserir};
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(focusName(), nameOf(screen->edtCodProduto));
            typeText(QString::number(100 + i));
            press(Qt::Key_Return);
            QCOMPARE(focusName(), nameOf(screen->edtQtd));
            // Each new line again preselects a quantity of 1.
            QCOMPARE(screen->edtQtd->selectedText(), QStringLiteral("1"));
            typeText(QStringLiteral("2"));
            press(Qt::Key_Return);
            for (QWidget *expected : path) {
                QCOMPARE(focusName(), nameOf(expected));
                press(Qt::Key_Return);
            }
            // Each line is written as it is inserted, not on save.
            QCOMPARE(lineCount(kit), i + 1);
        }
        QCOMPARE(focusName(), nameOf(screen->edtCodProduto));
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(env->dialogs.messages.isEmpty());
        const auto saved = sql().firstRow("select * from kits where codkit=?", {kit});
        // 30 lines × 2 pieces = 60; 30 × 2 × 10 = 600.
        QCOMPARE(saved->value("qtitens").toInt(), 60);
        QCOMPARE(saved->value("vltotal").toDouble(), 600.0);
        QCOMPARE(saved->value("descricaokit").toString(), QStringLiteral("KIT GRANDE"));
        QCOMPARE(sql().scalar("select count(distinct codprod) from itenskit where codkit=?", {kit})
                     .toInt(), 30);
    }

    // Excluir on a kit no block has loaded: the kit and its lines go, the list follows and the
    // kit after it is shown (the one before when it was the last).
    void excluirDeletesAnUnloadedKitWithItsLines_data()
    {
        // The kit to delete, and the kit expected on screen afterwards.
        QTest::addColumn<qint64>("kit");
        QTest::addColumn<qint64>("shownAfter");
        // After kit 10 comes kit 11.
        QTest::newRow("kit with a line") << qint64(10) << qint64(11);
        // Kit 12 is last, so the kit before it, 11, is shown.
        QTest::newRow("the last kit") << qint64(12) << qint64(11);
    }
    void excluirDeletesAnUnloadedKitWithItsLines()
    {
        QFETCH(qint64, kit);
        QFETCH(qint64, shownAfter);
        // Gives kits 12 and 11 a line each, so every kit in play has lines and the kit kept can be
        // checked.
        sql().exec("insert into itenskit (codkit, codprod, qt, punit, vlliq, psugestao) values "
                   "(12, 2, 1, 12.5, 12.5, 20), (11, 3, 1, 10, 10, 20)");
        screen->rbCodigoKit->click();  // lists kit 12 too, which has no description
        doubleClickKit(kit);
        QTest::keyClick(screen, Qt::Key_F2);
        // The confirmation question gets Yes.
        env->dialogs.answers = {Dialogs::Yes};
        QTest::keyClick(screen, Qt::Key_F3);

        QCOMPARE(env->dialogs.messages.size(), 1);
        const RecordedMessage &question = env->dialogs.messages.first();
        QCOMPARE(question.icon, Dialogs::Icon::Question);
        // The question defaults to Não.
        QCOMPARE(question.defaultButton, Dialogs::No);
        // The question names the kit's code.
        QVERIFY2(question.text.contains(QString::number(kit)), qPrintable(question.text));
        QVERIFY(sql().scalar("select codkit from kits where codkit=?", {kit}).isNull());
        QCOMPARE(lineCount(kit), 0);
        // Kit 11's line stays when kit 10 or 12 is deleted.
        QCOMPARE(lineCount(11), 1);  // another kit's lines stay
        // Three seeded kits, less the one deleted.
        QCOMPARE(sql().scalar("select count(*) from kits").toInt(), 2);

        QCOMPARE(screen->lblCodKit->text().toLongLong(), shownAfter);
        // The items grid now holds the shown kit's single line.
        QCOMPARE(screen->qryItens->rowCount(), 1);
        QCOMPARE(screen->qryItens->value(0, "codkit").toLongLong(), shownAfter);
        QCOMPARE(screen->qryKits->findRow("codkit", kit), -1);
        QVERIFY(screen->btnNovo->isEnabled());
        // After deleting, the screen is browsing again: Salvar off and the description locked.
        QVERIFY(!screen->btnSalvar->isEnabled());
        QVERIFY(!screen->edtDescricaoKit->isEnabled());
        // The screen goes on as usual: the kit shown can be edited.
        QTest::keyClick(screen, Qt::Key_F2);
        QVERIFY(screen->btnSalvar->isEnabled());
        // F2 edits the kit now shown, not the one deleted.
        QCOMPARE(screen->table().key().toLongLong(), shownAfter);
    }

    void excluirDropsAKitJustMade()
    {
        const qint64 kit = novo(QStringLiteral("KIT ERRADO"));
        addLine(QStringLiteral("1"), QStringLiteral("2"));
        QCOMPARE(lineCount(kit), 1);
        env->dialogs.answers = {Dialogs::Yes};
        screen->btnExcluir->click();
        QVERIFY(sql().scalar("select codkit from kits where codkit=?", {kit}).isNull());
        QCOMPARE(lineCount(kit), 0);
        // The new kit is the last code, so the kit before it, 12, is shown.
        QCOMPARE(screen->lblCodKit->text().toLongLong(), 12);  // none after it: the one before
        QVERIFY(screen->btnNovo->isEnabled());
    }

    // A kit a block has loaded, or one kept on an answer of Não, stays as it was, and so does
    // the screen: the kit still open for editing.
    void excluirKeepsTheKit_data()
    {
        QTest::addColumn<QString>("loadedBy");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("refusal");
        // Expected when the row in kitbloco or clientekit names block 7.
        const QString inBlock7 = QStringLiteral(
            "O kit 10 não pode ser excluído: ele está carregado no bloco 7. "
            "Retire-o do bloco antes de excluí-lo.");
        // With Não only the question is recorded.
        QTest::newRow("answer Não") << "" << int(Dialogs::No) << "";
        QTest::newRow("in a block's kits")
            << "insert into kitbloco (codbloco, codkit, qtd) values (7, 10, 1)" << int(Dialogs::Yes)
            << inBlock7;
        QTest::newRow("handed to a client")
            << "insert into clientekit (codbloco, codkit, codcli) values (7, 10, 1)"
            << int(Dialogs::Yes) << inBlock7;
        // A block row with a null block gives a message with no block number.
        QTest::newRow("block not named")
            << "insert into kitbloco (codbloco, codkit, qtd) values (null, 10, 1)"
            << int(Dialogs::Yes)
            << "O kit 10 não pode ser excluído: ele está carregado em um bloco. "
               "Retire-o do bloco antes de excluí-lo.";
    }
    void excluirKeepsTheKit()
    {
        QFETCH(QString, loadedBy);
        QFETCH(int, answer);
        QFETCH(QString, refusal);
        doubleClickKit(10);
        QTest::keyClick(screen, Qt::Key_F2);
        // End moves the cursor past the text, so " NOVO" is appended.
        QTest::keyClick(screen->edtDescricaoKit, Qt::Key_End);
        QTest::keyClicks(screen->edtDescricaoKit, QStringLiteral(" NOVO"));
        // Loaded by another workstation while this one has the kit open.
        if (!loadedBy.isEmpty())
            sql().exec(loadedBy);
        // Kit count taken just before F3, for comparison.
        const int kits = sql().scalar("select count(*) from kits").toInt();
        env->dialogs.answers = {Dialogs::Button(answer)};
        QTest::keyClick(screen, Qt::Key_F3);

        // The question's text is taken as recorded, so only the refusal is compared word for word.
        QStringList expected{env->dialogs.messages.value(0).text};
        if (!refusal.isEmpty())
            expected << refusal;
        QCOMPARE(env->dialogs.texts(), expected);
        QCOMPARE(sql().scalar("select count(*) from kits").toInt(), kits);
        QCOMPARE(lineCount(10), 1);
        checkTotalsInStep(10);
        // The kit stays loaded and in edit state, as before F3.
        QCOMPARE(screen->table().key().toLongLong(), 10);
        QVERIFY(screen->btnSalvar->isEnabled());
        QCOMPARE(screen->table().state(), LiveTable::State::Edit);
        QCOMPARE(screen->qryItens->rowCount(), 1);
        // What was typed is still there to be saved.
        QTest::keyClick(screen, Qt::Key_F5);
        QCOMPARE(sql().scalar("select descricaokit from kits where codkit=10").toString(),
                 QStringLiteral("KIT PRONTO NOVO"));
    }

    void keys()
    {
        // Browsing: Esc stays unanswered only while editing; Excluir asks first (default Não).
        QTest::keyClick(screen, Qt::Key_F1);
        // F1 puts the screen into editing, which enables Salvar.
        QVERIFY(screen->btnSalvar->isEnabled());
        // While editing, Esc does not close the screen.
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        const int kits = sql().scalar("select count(*) from kits").toInt();
        // With no answer queued, F3 deletes nothing and the new kit stays open.
        QTest::keyClick(screen, Qt::Key_F3);
        QCOMPARE(sql().scalar("select count(*) from kits").toInt(), kits);
        QVERIFY(screen->btnSalvar->isEnabled());
        // F4 cancels back to browsing, where Esc closes the screen.
        QTest::keyClick(screen, Qt::Key_F4);
        QVERIFY(screen->btnNovo->isEnabled());
        QTest::keyClick(screen, Qt::Key_Escape);
        // The QPointer turns null once the screen is destroyed.
        QTRY_VERIFY(!screen);
    }

    void pictureIsStoredAsABitmapInThePictureFolder()
    {
        // A real JPEG and a file with a .jpg name that holds text.
        const QString jpeg = temp.filePath("foto.jpg");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(jpeg, "JPEG"));
        const QString notAPicture = temp.filePath("texto.jpg");
        QFile text(notAPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();

        const qint64 kit = novo(QStringLiteral("KIT FOTO"));
        // The next file dialog returns the text file, which must be refused with one Atenção
        // message.
        env->dialogs.fileNames = {notAPicture};
        screen->btnEscolherImagem->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        env->dialogs.clear();
        // An empty name stands for a cancelled dialog: no message and no picture.
        env->dialogs.fileNames = {QString()};  // cancelled: nothing changes
        screen->btnEscolherImagem->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(screen->table().value("foto").toString().isEmpty());

        // Taken before the click, so the time in the file name can be checked to within two
        // seconds.
        const QDateTime before = QDateTime::currentDateTime();
        env->dialogs.fileNames = {jpeg};
        screen->btnEscolherImagem->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        const QString path = screen->table().value("foto").toString();
        const QFileInfo info(path);
        QCOMPARE(info.absolutePath(), QDir(temp.path() + "/fotos").absolutePath());
        // The file name is the time, day first, as ddMMyyyy_hhmmss with a .bmp extension.
        QVERIFY(QRegularExpression("^\\d{8}_\\d{6}\\.bmp$").match(info.fileName()).hasMatch());
        const QDateTime named = QDateTime::fromString(info.completeBaseName(), "ddMMyyyy_hhmmss");
        QVERIFY(qAbs(named.secsTo(before)) <= 2);
        QImage stored(path, "BMP");
        // The bitmap keeps the JPEG's 40 by 30 size.
        QCOMPARE(stored.size(), QSize(40, 30));
        QVERIFY(!screen->imgFoto->pixmap().isNull());
        // Kept in the row once the kit is saved.
        QVERIFY(sql().scalar("select foto from kits where codkit=?", {kit}).isNull());
        QTest::keyClick(screen, Qt::Key_F5);
        QCOMPARE(sql().scalar("select foto from kits where codkit=?", {kit}).toString(), path);
    }

    // The settlement opens on the kit selected in the list, not the kit last opened.
    void settlementOpensOnTheSelectedKit()
    {
        doubleClickKit(10);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        // Kit 10 was opened last, but kit 11 is the one selected in the list.
        screen->DBGrid1->selectRow(screen->qryKits->findRow("codkit", 11));
        qint64 opened = 0;
        // Queued before the trigger, so it runs from the event loop that turns while the
        // settlement window is up; it reads the settlement window's kit and closes it with Esc.
        QTimer::singleShot(0, screen, [&] {
            TfrmPrestaContas *settlement = nullptr;
            QTRY_VERIFY((settlement = qobject_cast<TfrmPrestaContas *>(QApplication::activeWindow())));
            opened = settlement->codkit();
            QVERIFY(!settlement->isMaximized());
            QTest::keyClick(settlement, Qt::Key_Escape);
        });
        // Returns only after the settlement window has closed, so opened is set by then.
        screen->actPrestacaoContas->trigger();
        QCOMPARE(opened, 11);
        // No settlement window is left as a child of the screen.
        QVERIFY(screen->findChildren<TfrmPrestaContas *>().isEmpty());
    }
};

// The moc include is needed because the test class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestMotaKits)
#include "tst_motakits.moc"
