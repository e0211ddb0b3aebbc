/*
 * Drives the settlement dialog through its bar-code box the way a scanner does, by typing keys and
 * pressing Return. `init` builds fresh data before each test: two client kits in one bloco,
 * MARIA's with four item lines and JOANA's with one. It then opens TfrmPrestacaoDeContas on
 * MARIA's kit with the focus in `edtCodigoBarras`. Assertions read `qtdevolvido` straight from
 * `itensclientekit`, the two grids' models, the four total labels and the ScanBox answer, and a
 * QSignalSpy counts `ScanBox::refused`. `cleanup` destroys the screen before the environment that
 * holds its connection.
 */
#include "app/scanbox.h"
#include "blocks/frmprestacaodecontas.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

// Bar codes as the products carry them: two valid EAN-13s and a firm's own reference.
const QString batomCode = QStringLiteral("7891000000090");
const QString esmalteCode = QStringLiteral("4006381333931");
const QString perfumeCode = QStringLiteral("REF-77");

} // namespace

// Returning pieces of a client kit by scanning their bar codes into the settlement dialog, as
// a USB scanner sends them: the code's keys, then Enter.
class TestScanReturns : public QObject
{
    Q_OBJECT
private:
    // Holds the database connection, the signed-in user and the recorder of dialogs that tests
    // read as `env->dialogs`.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TfrmPrestacaoDeContas> screen;
    qint64 bloco = 0;
    qint64 kitbloco = 0;
    qint64 clienteKit = 0;
    // JOANA's kit, which only holds `perfume`; scanning its code on MARIA's screen must be
    // refused.
    qint64 outroKit = 0;
    qint64 batom = 0;      // BATOM 10,00 x 3
    qint64 esmalte = 0;    // ESMALTE 20,00 x 1
    qint64 batom2 = 0;     // BATOM again, a later line: 10,00 x 2
    qint64 semCodigo = 0;  // BRINCO, a product without a bar code, x 1
    qint64 perfume = 0;    // PERFUME in the other client's kit only

    // Builds a Sql over the environment's connection on each call; its session id is the one that
    // `aScanAfterTheSessionWasDropped` kills to break the screen's next scan.
    Sql sql() const { return Sql(*env->conexao); }

    // Every client kit shares the one `bloco`, `kitbloco` and `codkit` 40; `numficha` is the sheet
    // number, 101 for MARIA and 102 for JOANA, and the new id is returned.
    qint64 insertClientKit(qint64 codcli, int numficha)
    {
        return sql().insert("insert into clientekit (codbloco, codkitbloco, codkit, codcli, vlkit, "
                            "numficha) values (?, ?, ?, ?, ?, ?)",
                            {bloco, kitbloco, 40, codcli, 50.0, numficha});
    }
    // Every line starts with `devolvida` 'N' and nothing returned, and `unit` is stored as
    // `vltotal`; MARIA's four lines make 3x10 + 1x20 + 2x10 + 1x5 = 75,00 over 7 pieces, the first
    // two totals every test expects.
    qint64 insertItem(qint64 codclientekit, qint64 codcli, int codprod, double unit, int qt)
    {
        return sql().insert("insert into itensclientekit (codprod, codclientekit, codcli, vltotal, "
                            "qt, codbloco, codkit, devolvida, qtdevolvido) "
                            "values (?, ?, ?, ?, ?, ?, ?, 'N', 0)",
                            {codprod, codclientekit, codcli, unit, qt, bloco, kitbloco});
    }
    // Reads the stored count, not the grid, so a test sees what the scan wrote to the database.
    int returned(qint64 code) const
    {
        return sql().scalar("select qtdevolvido from itensclientekit where coditemclientekit=?",
                            {code}).toInt();
    }
    // The fixed order, batom, esmalte, batom2, semCodigo and perfume, is the order of every
    // expected list below.
    QList<int> allReturned() const
    {
        return {returned(batom), returned(esmalte), returned(batom2), returned(semCodigo),
                returned(perfume)};
    }
    // In order: pieces in the kit, its value, pieces returned and their value, as the labels show
    // them.
    QStringList totals() const
    {
        return {screen->lblQtItens->text(), screen->lblValorTotal->text(),
                screen->lblQtDevolvidos->text(), screen->lblValorDevolvido->text()};
    }
    QString answer() const { return screen->scanItens->answer()->text(); }

    // The window must be active before `setFocus` can take effect; QTRY_VERIFY then waits for the
    // focus event to arrive.
    void open()
    {
        screen = std::make_unique<TfrmPrestacaoDeContas>(env->context(), clienteKit);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        screen->edtCodigoBarras->setFocus();
        QTRY_VERIFY(screen->edtCodigoBarras->hasFocus());
    }
    // What a scanner sends: the code's characters, then Enter.
    void scan(const QString &code)
    {
        // Keys go to whichever widget has the focus, so a scan with the focus elsewhere fails at
        // once and names that widget.
        QVERIFY2(screen->edtCodigoBarras->hasFocus(), qPrintable(nameOf(QApplication::focusWidget())));
        typeText(code);
        press(Qt::Key_Return);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        // BRINCO is stored with a null ean13, so its line can only be returned from the menu,
        // never by scanning.
        const QString product =
            QStringLiteral("insert into cadprod (codprod, descricao, ean13) values (?, ?, ?)");
        sql().exec(product, {1, "BATOM", batomCode});
        sql().exec(product, {2, "ESMALTE", esmalteCode});
        sql().exec(product, {3, "PERFUME", perfumeCode});
        sql().exec(product, {4, "BRINCO", QVariant()});
        bloco = sql().insert("insert into cadbloco (descricao, dtmontagem, ativo) "
                             "values (?, current_date, 'S')",
                             {"VIAGEM NORTE"});
        sql().exec("insert into kits (codkit, descricaokit) values (?, ?)", {40, "KIT VERAO"});
        kitbloco = sql().insert("insert into kitbloco (qtd, vlrunitario, vltotal, dtinsercao, "
                                "codbloco, codkit, descricao) "
                                "values (?, ?, ?, current_date, ?, ?, ?)",
                                {2, 50.0, 100.0, bloco, 40, "KIT VERAO"});
        const qint64 cliente =
            sql().insert("insert into cadcliente (cliente) values (?)", {"MARIA"});
        const qint64 outro = sql().insert("insert into cadcliente (cliente) values (?)", {"JOANA"});
        clienteKit = insertClientKit(cliente, 101);
        // `batom` and `batom2` are the same product on two lines, which is how `lineForScan` gets
        // exercised through the screen.
        batom = insertItem(clienteKit, cliente, 1, 10.0, 3);
        esmalte = insertItem(clienteKit, cliente, 2, 20.0, 1);
        batom2 = insertItem(clienteKit, cliente, 1, 10.0, 2);
        semCodigo = insertItem(clienteKit, cliente, 4, 5.0, 1);
        outroKit = insertClientKit(outro, 102);
        perfume = insertItem(outroKit, outro, 3, 15.0, 2);
        // The screen is opened last, so its grids load every row inserted above.
        open();
    }
    void cleanup()
    {
        // The screen goes first, while the connection it uses still exists.
        screen.reset();
        env.reset();
    }

    void anItemCodeReturnsOnePiece()
    {
        QSignalSpy refused(screen->scanItens, &ScanBox::refused);
        scan(esmalteCode);
        QCOMPARE(allReturned(), (QList<int>{0, 1, 0, 0, 0}));
        QVERIFY(refused.isEmpty());
        QVERIFY(env->dialogs.texts().isEmpty());
        // The returned grid and the totals follow at once, the scanned item selected in both.
        QCOMPARE(screen->qryDevolvidos->rowCount(), 1);
        QCOMPARE(screen->qryDevolvidos->value(0, "coditemclientekit").toLongLong(), esmalte);
        // One ESMALTE piece gives 1 returned worth 20,00; the kit totals of 7 and 75,00 don't
        // move.
        QCOMPARE(totals(), (QStringList{"7", "75,00", "1", "20,00"}));
        const int row = screen->qryItens->findRow("coditemclientekit", esmalte);
        // The scanned line is also selected in the items grid, so F1 or the menu act on it next.
        QCOMPARE(screen->DBGrid1->selectionModel()->selectedRows().value(0).row(), row);
        QCOMPARE(answer(), QStringLiteral("+1 ESMALTE (item %1): 1 de 1 devolvidas.").arg(esmalte));
        // Ready for the next piece: the box is empty and keeps the focus.
        QVERIFY(screen->edtCodigoBarras->text().isEmpty());
        QVERIFY(screen->edtCodigoBarras->hasFocus());

        // A code with the scanner's blanks around it is the same code.
        scan(QStringLiteral(" ") + batomCode);
        QCOMPARE(allReturned(), (QList<int>{1, 1, 0, 0, 0}));
        QCOMPARE(answer(), QStringLiteral("+1 BATOM (item %1): 1 de 3 devolvidas.").arg(batom));
        QCOMPARE(totals(), (QStringList{"7", "75,00", "2", "30,00"}));
    }

    void codesThatChangeNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // Every refusal gives the same message with the code quoted back, and nothing is written.
        QTest::newRow("unknown") << "7890000000000"
                                 << "O código \"7890000000000\" não é de nenhum item deste kit.";
        // PERFUME is a known product, but only in JOANA's kit, so the lookup is limited to this
        // kit's items.
        QTest::newRow("another client's item")
            << perfumeCode << "O código \"REF-77\" não é de nenhum item deste kit.";
        QTest::newRow("a sheet code") << "K000001-0101"
                                      << "O código \"K000001-0101\" não é de nenhum item deste kit.";
        // `batomCode` minus its last digit matches nothing: codes are matched whole, not by
        // prefix.
        QTest::newRow("part of a code") << "789100000009"
                                        << "O código \"789100000009\" não é de nenhum item deste kit.";
        // Quote marks are treated as part of the code text and quoted back like any other unknown
        // code.
        QTest::newRow("a statement") << "' or '1'='1"
                                     << "O código \"' or '1'='1\" não é de nenhum item deste kit.";
    }
    void codesThatChangeNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QSignalSpy refused(screen->scanItens, &ScanBox::refused);
        scan(code);
        QCOMPARE(allReturned(), (QList<int>{0, 0, 0, 0, 0}));
        // One refused scan emits `refused` exactly once, and the answer line carries the message
        // instead of a dialog box.
        QCOMPARE(refused.count(), 1);
        QCOMPARE(answer(), message);
        QCOMPARE(screen->qryDevolvidos->rowCount(), 0);
        QVERIFY(screen->edtCodigoBarras->hasFocus());
        QVERIFY(screen->edtCodigoBarras->text().isEmpty());
        // No box to dismiss: the next scan goes straight in.
        QVERIFY(env->dialogs.texts().isEmpty());
        // A working scan right after a refusal shows that the box was left empty, focused and
        // ready.
        scan(esmalteCode);
        QCOMPARE(returned(esmalte), 1);
    }

    // The scan's statements stay prepared between scans. A session the server dropped takes
    // them with it: the scan that meets the dropped session is refused as any statement is
    // (reopened and said) and changes nothing; the next scan, on the new session, goes in.
    void aScanAfterTheSessionWasDropped()
    {
        scan(batomCode);
        QCOMPARE(allReturned(), (QList<int>{1, 0, 0, 0, 0}));
        // `connection_id()` is the server's id for this session; the `kill` below ends that
        // session from a second connection.
        const qint64 session = sql().scalar("select connection_id()").toLongLong();
        {
            // `killer` takes the same settings under its own name, and its scope closes it as soon
            // as the kill has run.
            TConexao killer(env->installation, QStringLiteral("killer"));
            killer.setSettings(env->conexao->settings());
            Sql(killer).exec(QStringLiteral("kill ?"), {session});
        }
        scan(esmalteCode);
        // This failure, unlike a refused code, is reported through a message box whose text says
        // the connection was reopened.
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY2(env->dialogs.messages.first().text.contains(QLatin1String("reaberta")),
                 qPrintable(env->dialogs.messages.first().text));
        QCOMPARE(allReturned(), (QList<int>{1, 0, 0, 0, 0}));
        // The totals still show only the first BATOM (1 piece, 10,00), so the failed scan left the
        // screen unchanged too.
        QCOMPARE(totals(), (QStringList{"7", "75,00", "1", "10,00"}));
        env->dialogs.clear();
        // The focus is put back before scanning again, because `scan` insists on it.
        screen->edtCodigoBarras->setFocus();
        QTRY_VERIFY(screen->edtCodigoBarras->hasFocus());
        scan(esmalteCode);
        scan(batomCode);
        QVERIFY(env->dialogs.texts().isEmpty());
        QCOMPARE(allReturned(), (QList<int>{2, 1, 0, 0, 0}));
        // BATOM 2x10 plus ESMALTE 20 gives 3 pieces back worth 40,00.
        QCOMPARE(totals(), (QStringList{"7", "75,00", "3", "40,00"}));
        QCOMPARE(answer(), QStringLiteral("+1 BATOM (item %1): 2 de 3 devolvidas.").arg(batom));
        // A new session id proves that the later scans ran on a reopened connection.
        QVERIFY(sql().scalar("select connection_id()").toLongLong() != session);
    }

    // Enter on an empty box neither scans nor moves the focus.
    void anEmptyScanDoesNothing()
    {
        QSignalSpy refused(screen->scanItens, &ScanBox::refused);
        // Return is pressed with nothing typed, so no lookup runs, `refused` stays silent and no
        // answer is shown.
        press(Qt::Key_Return);
        QVERIFY(screen->edtCodigoBarras->hasFocus());
        QVERIFY(refused.isEmpty());
        QVERIFY(answer().isEmpty());
        QCOMPARE(allReturned(), (QList<int>{0, 0, 0, 0, 0}));
    }

    void oneTooMany()
    {
        QSignalSpy refused(screen->scanItens, &ScanBox::refused);
        scan(esmalteCode);
        scan(esmalteCode);
        QCOMPARE(returned(esmalte), 1);
        QCOMPARE(refused.count(), 1);
        // ESMALTE's only line has 1 of 1 back, so the second scan is refused and the figures stay
        // at 1 and 20,00.
        QCOMPARE(answer(), QStringLiteral("ESMALTE: todas as peças já foram devolvidas (1 de 1)."));
        QCOMPARE(totals(), (QStringList{"7", "75,00", "1", "20,00"}));
    }

    // Returned whole from the menu, the item takes no further scan.
    void aWhollyReturnedItem()
    {
        // This uses the menu action rather than a scan, so the refusal below shows that scans
        // respect returns made by other paths.
        selectItemAndReturnWhole(esmalte);
        QSignalSpy refused(screen->scanItens, &ScanBox::refused);
        scan(esmalteCode);
        QCOMPARE(returned(esmalte), 1);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(answer(), QStringLiteral("ESMALTE: todas as peças já foram devolvidas (1 de 1)."));
    }

    // BATOM stands on two lines (3 and 2 pieces): the first line with pieces out takes each.
    void aProductOnTwoLines()
    {
        QSignalSpy refused(screen->scanItens, &ScanBox::refused);
        // Three scans fill BATOM's first line (qt 3), so the fourth scan moves to `batom2`.
        for (int i = 0; i < 3; ++i)
            scan(batomCode);
        QCOMPARE(allReturned(), (QList<int>{3, 0, 0, 0, 0}));
        scan(batomCode);
        QCOMPARE(allReturned(), (QList<int>{3, 0, 1, 0, 0}));
        QCOMPARE(answer(), QStringLiteral("+1 BATOM (item %1): 1 de 2 devolvidas.").arg(batom2));
        scan(batomCode);
        QVERIFY(refused.isEmpty());
        scan(batomCode);
        QCOMPARE(allReturned(), (QList<int>{3, 0, 2, 0, 0}));
        QCOMPARE(refused.count(), 1);
        // With both lines full, the refusal sums them: 3 + 2 = 5 of 5.
        QCOMPARE(answer(), QStringLiteral("BATOM: todas as peças já foram devolvidas (5 de 5)."));
        // All five BATOM pieces back make 5x10 = 50,00.
        QCOMPARE(totals(), (QStringList{"7", "75,00", "5", "50,00"}));
    }

    // A line emptied again ("Excluir Item") is the first with pieces out once more.
    void aLineWithdrawnTakesTheNextScan()
    {
        for (int i = 0; i < 4; ++i)
            scan(batomCode);
        QCOMPARE(allReturned(), (QList<int>{3, 0, 1, 0, 0}));
        // Excluir Item on `batom` in the returned grid zeroes its return, leaving batom at 0 and
        // batom2 at 1.
        screen->DBGrid2->selectRow(screen->qryDevolvidos->findRow("coditemclientekit", batom));
        screen->actExcluirItem->trigger();
        screen->edtCodigoBarras->setFocus();
        QTRY_VERIFY(screen->edtCodigoBarras->hasFocus());
        // `batom` again has pieces out and comes before `batom2`, so it takes the scan: 1 and 1.
        scan(batomCode);
        QCOMPARE(allReturned(), (QList<int>{1, 0, 1, 0, 0}));
    }

    // Scans add to a part returned through "Devolver Este Item", and never pass the quantity.
    void scansAddToTypedReturns()
    {
        const int row = screen->qryItens->findRow("coditemclientekit", batom);
        screen->DBGrid1->selectRow(row);
        screen->DBGrid1->setFocus();
        QTRY_VERIFY(screen->DBGrid1->hasFocus());
        // F1 in the items grid moves to the quantity box for the selected line; typing 2 and
        // Return returns two pieces of `batom`.
        press(Qt::Key_F1);
        QTRY_VERIFY(screen->edtQuantidade->hasFocus());
        typeText(QStringLiteral("2"));
        press(Qt::Key_Return);
        QCOMPARE(returned(batom), 2);
        screen->edtCodigoBarras->setFocus();
        QTRY_VERIFY(screen->edtCodigoBarras->hasFocus());
        scan(batomCode);
        // The first scan completes `batom` at 3 of 3 and the second goes to `batom2`; 4 pieces
        // worth 40,00.
        scan(batomCode);
        QCOMPARE(allReturned(), (QList<int>{3, 0, 1, 0, 0}));
        QCOMPARE(totals(), (QStringList{"7", "75,00", "4", "40,00"}));
    }

    // F1 in the scan box asks the quantity of the items grid's selected row, as in the grid.
    void f1FromTheScanBox()
    {
        screen->DBGrid1->selectRow(screen->qryItens->findRow("coditemclientekit", batom2));
        // The focus is still in the scan box from `open`, yet F1 acts on `batom2`, the row
        // selected in the items grid.
        press(Qt::Key_F1);
        QTRY_VERIFY(screen->edtQuantidade->hasFocus());
        typeText(QStringLiteral("2"));
        press(Qt::Key_Return);
        QCOMPARE(allReturned(), (QList<int>{0, 0, 2, 0, 0}));
    }

    // Opened as its openers run it, the dialog waits in the scan box and settles from scans.
    void opensReadyToScan()
    {
        // The fixture's screen is dropped so that the only dialog open is the one run through
        // `exec` here.
        screen.reset();
        TfrmPrestacaoDeContas dialog(env->context(), clienteKit);
        QString focused;
        // The single shot runs only once `exec` has started its event loop; the keys go in while
        // the dialog is modal.
        QTimer::singleShot(0, &dialog, [&] {
            if (!QTest::qWaitForWindowActive(&dialog))
                return;
            focused = nameOf(QApplication::focusWidget());
            typeText(batomCode);
            press(Qt::Key_Return);
            typeText(esmalteCode);
            press(Qt::Key_Return);
            // The queued Yes answers the question that Escape brings up, and the dialog closes
            // accepted.
            env->dialogs.answers = {Dialogs::Yes};
            press(Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(focused, QStringLiteral("edtCodigoBarras"));
        QCOMPARE(allReturned(), (QList<int>{1, 1, 0, 0, 0}));
        const auto kit = sql().firstRow("select vlvendido, vldevolucao from clientekit "
                                        "where codclientekit=?", {clienteKit});
        // Sold is the 75,00 kit less the 30,00 returned (BATOM 10 + ESMALTE 20).
        QCOMPARE(kit->value(0).toDouble(), 45.0);
        QCOMPARE(kit->value(1).toDouble(), 30.0);
    }

    // A scan updates only the rows it changed; the grids and figures must still be exactly
    // what a reload shows, also when another station changed the kit between two scans.
    void scansShowWhatAReloadShows_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("first piece of two lines") << QStringList{"esmalte", "batom"};
        QTest::newRow("a line filled, then the next line of the product")
            << QStringList{"batom", "batom", "batom", "batom"};
        QTest::newRow("refusals in between")
            << QStringList{"esmalte", "esmalte", "unknown", "batom", "batom"};
        QTest::newRow("another station withdrew a return")
            << QStringList{"batom", "esmalte", "other:withdraw esmalte", "batom"};
        QTest::newRow("another station returned a line whole")
            << QStringList{"batom", "other:return brinco", "esmalte"};
        QTest::newRow("another station added a line of the product")
            << QStringList{"esmalte", "other:add esmalte", "esmalte", "batom"};
        QTest::newRow("another station changed a price")
            << QStringList{"batom", "other:price batom", "batom"};
    }
    void scansShowWhatAReloadShows()
    {
        QFETCH(QStringList, steps);
        // Step names map to codes; other: steps change the database directly, as a second station
        // would.
        const QHash<QString, QString> codes{{"batom", batomCode}, {"esmalte", esmalteCode},
                                            {"unknown", "7890000000000"}};
        for (const QString &step : steps) {
            if (step == "other:withdraw esmalte")
                sql().exec("update itensclientekit set devolvida='N', dtdevolucao=null, "
                           "qtdevolvido=0 where coditemclientekit=?", {esmalte});
            else if (step == "other:return brinco")
                sql().exec("update itensclientekit set devolvida='S', dtdevolucao=current_date, "
                           "qtdevolvido=qt where coditemclientekit=?", {semCodigo});
            else if (step == "other:add esmalte")
                insertItem(clienteKit, sql().scalar("select codcli from clientekit where "
                                                    "codclientekit=?", {clienteKit}).toLongLong(),
                           2, 20.0, 1);
            else if (step == "other:price batom")
                sql().exec("update itensclientekit set vltotal=12.35 where coditemclientekit=?",
                           {batom});
            else
                scan(codes.value(step));
            // After an other: step the screen isn't expected to know yet, so the comparison waits
            // for the next scan.
            if (step.startsWith("other:"))
                continue;
            // A dialog opened fresh on the same kit is the reference: grids, model values and
            // totals must match it exactly.
            TfrmPrestacaoDeContas reloaded(env->context(), clienteKit);
            QCOMPARE(shownRows(screen->DBGrid1), shownRows(reloaded.DBGrid1));
            QCOMPARE(shownRows(screen->DBGrid2), shownRows(reloaded.DBGrid2));
            QCOMPARE(valuesOf(*screen->qryItens), valuesOf(*reloaded.qryItens));
            QCOMPARE(valuesOf(*screen->qryDevolvidos), valuesOf(*reloaded.qryDevolvidos));
            QCOMPARE(totals(), (QStringList{reloaded.lblQtItens->text(),
                                            reloaded.lblValorTotal->text(),
                                            reloaded.lblQtDevolvidos->text(),
                                            reloaded.lblValorDevolvido->text()}));
        }
    }

private:
    // Every cell of a grid as it is drawn.
    static QList<QStringList> shownRows(const QTableView *grid)
    {
        QList<QStringList> rows;
        const QAbstractItemModel *model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data(Qt::DisplayRole).toString();
            rows << cells;
        }
        return rows;
    }
    // Every value a grid holds for its columns, with its type: what the screen's actions read.
    static QList<QStringList> valuesOf(const QueryGridModel &model)
    {
        QList<QStringList> rows;
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList values;
            for (const char *column : {"coditemclientekit", "codprod", "descricao", "punit",
                                          "qt", "qtdevolvido", "total"}) {
                const QVariant value = model.value(r, column);
                // The type name and a null marker are kept with each value, so 0 and null, or a
                // number and its text, don't compare equal; an invalid QVariant, which has no type
                // name, shows as "-".
                values << QStringLiteral("%1 %2%3").arg(value.typeName() ? value.typeName() : "-",
                                                        value.isNull() ? "null " : "",
                                                        value.toString());
            }
            rows << values;
        }
        return rows;
    }

    void selectItemAndReturnWhole(qint64 item)
    {
        // The line is selected in the items grid, since the whole-return action works on that
        // selection.
        screen->DBGrid1->selectRow(screen->qryItens->findRow("coditemclientekit", item));
        screen->actDevolverItemTotal->trigger();
        // Expecting 1 holds only for a one-piece line such as `esmalte`.
        QCOMPARE(returned(item), 1);
        // The focus is put back in the scan box, because the next `scan` insists on it.
        screen->edtCodigoBarras->setFocus();
        QTRY_VERIFY(screen->edtCodigoBarras->hasFocus());
    }
};

// `QTEST_MAIN` supplies `main`, and the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestScanReturns)
#include "tst_scanreturns.moc"
