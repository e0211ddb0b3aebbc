/*
 * Exercises the block settlement screen over a test database, driven by typing and clicking as a
 * user would. Init seeds a representative, a route, a vehicle and one block that left ten days
 * ago. Each test opens the screen, double-clicks that block in the list, then works the expense,
 * entry, values and sheet boxes and reads cadbloco, despesabloco and contasreceber back. Dialog
 * answers are queued in env->dialogs before the action that asks. Client kit settlement dialogs
 * opened from the screen are caught with onWindow and driven inside its callback. The last test
 * fills the store directly, writes the details report to a PDF and checks its text.
 */
#include "blocks/frmprestacaodecontas.h"
#include "app/scanbox.h"
#include "blocks/frmprestacontasdireto.h"
#include "blocks/settlementlogic.h"
#include "core/formats.h"
#include "core/livetable.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "reports/blockdetailsreport.h"
#include "reports/reportoutput.h"
#include "stores/blocksettlementstore.h"
#include "support/pdftext.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace kav;
using namespace kav::test;

// Block settlement driven as a user drives it, over a real database.
class TestPrestaContasDireto : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> env;
    // QPointer turns null if the widget is destroyed elsewhere, and stays null when a test never
    // opens the screen, so cleanup's delete never acts on a freed widget.
    QPointer<TfrmPrestaContasDireto> screen;
    // Codes returned by the inserts in init; every block added through addBlock shares the first
    // three.
    qint64 rota = 0, representante = 0, veiculo = 0, bloco = 0;

    Sql sql() const { return Sql(*env->conexao); }
    QVariant blockValue(const QString &column)
    {
        // The column name is pasted into the SQL text and only the block code is bound, so callers
        // pass plain column names.
        return sql().scalar(QStringLiteral("select %1 from cadbloco where codbloco=?").arg(column),
                            {bloco});
    }
    qint64 addBlock(const QString &descricao, const QDate &saida)
    {
        // Every block starts at km 1000 with totaldespesas 77 and returns five days after leaving.
        // The 77 shows whether the screen has recomputed the total: it stays 77 until an expense
        // is saved.
        return sql().insert("insert into cadbloco (descricao, codrota, codfunc, codveiculo, ativo, "
                            "dtsaida, dtvolta, kmveiculoinicial, totaldespesas) "
                            "values (?, ?, ?, ?, 'S', ?, ?, 1000, 77)",
                            {descricao, rota, representante, veiculo, saida, saida.addDays(5)});
    }
    void open()
    {
        // Owned by the test through cleanup's delete; the fixed size leaves room for every box the
        // tests reach.
        screen = new TfrmPrestaContasDireto(env->context());
        screen->resize(1400, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    void openBlock()
    {
        // The block must appear in the list; the double-click opens it, which codbloco() then
        // reports.
        const int row = screen->qryLista->findRow("codbloco", bloco);
        QVERIFY(row >= 0);
        doubleClickRow(screen->DBGridLista, row);
        QCOMPARE(screen->codbloco().value_or(0), bloco);
    }
    void typeExpense(const QString &descricao, const QString &valor, const QString &documento)
    {
        // New, fill description, value and document, then Save; whatever the screen asks or
        // refuses ends up in the recorded dialogs.
        screen->btnNovoDespesa->click();
        typeInto(screen->edtDescricaoDespesa, descricao);
        typeInto(screen->edtValorDespesa, valor);
        typeInto(screen->edtDocumentoDespesa, documento);
        screen->btnSalvarDespesa->click();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        representante = sql().insert("insert into cadfunc (nome, apelido) values ('JOANA', 'JO')");
        rota = sql().insert("insert into cadrotavenda (Descricao) values ('SERRA')");
        veiculo = sql().insert("insert into cadveiculo (descricao) values ('FIAT STRADA')");
        // Leaving ten days ago puts the block inside the list's default 120-day window.
        bloco = addBlock("VIAGEM D'OESTE", QDate::currentDate().addDays(-10));
    }
    void cleanup()
    {
        // Deleting a null QPointer does nothing, so tests that never opened the screen are
        // covered.
        delete screen.data();
        env.reset();
    }

    // The list starts 120 days back; an older block shows once the date and then the text change.
    void theListLooksBack120Days()
    {
        // A block leaving 121 days ago falls outside the window; one leaving exactly 120 days ago
        // is included.
        const qint64 old = addBlock("ANTIGA", QDate::currentDate().addDays(-121));
        const qint64 edge = addBlock("LIMITE", QDate::currentDate().addDays(-120));
        open();
        QCOMPARE(screen->edtDataInicial->text(), formatDate(QDate::currentDate().addDays(-120)));
        QVERIFY(screen->qryLista->findRow("codbloco", bloco) >= 0);
        QVERIFY(screen->qryLista->findRow("codbloco", edge) >= 0);
        QCOMPARE(screen->qryLista->findRow("codbloco", old), -1);
        // Changing the date alone does not reload the list; the old block appears only after text
        // is typed into the search box.
        typeInto(screen->edtDataInicial, formatDate(QDate::currentDate().addDays(-200)));
        QCOMPARE(screen->qryLista->findRow("codbloco", old), -1);
        typeInto(screen->edtPesquisa, "a");
        QVERIFY(screen->qryLista->findRow("codbloco", old) >= 0);
        // The list shows the representative's apelido "JO", not his name.
        QCOMPARE(screen->qryLista->value(0, "representante").toString(), QStringLiteral("JO"));
    }

    void noExpensesLeavesTheTotalEmptyAndTheBlockUntouched()
    {
        open();
        openBlock();
        // With no expenses the total label stays empty rather than reading 0,00, and totaldespesas
        // keeps its seeded 77.
        QCOMPARE(screen->lblTotalDespesas->text(), QString());
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDespesas);
        QCOMPARE(blockValue("totaldespesas").toDouble(), 77.0);
    }

    void expenseChecksAndQuestion_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("documento");
        // An answer of 0 means no question is expected, so nothing is queued for that row.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stored");
        QTest::newRow("no description") << "" << "10" << "1" << 0
                                        << "A despesa precisa de uma descrição" << 0;
        QTest::newRow("no value") << "PEDAGIO" << "" << "1" << 0
                                  << "Informe um valor para esta despesa" << 0;
        QTest::newRow("value not a number") << "PEDAGIO" << "dez" << "1" << 0
                                            << "O valor digitado em \"Valor:\" não é um número: dez"
                                            << 0;
        QTest::newRow("no document, No") << "PEDAGIO" << "10" << "" << int(Dialogs::No)
                                         << "Você não informou o número do documento, deseja "
                                            "continuar assim mesmo?"
                                         << 0;
        QTest::newRow("no document, Yes") << "PEDAGIO" << "10" << "" << int(Dialogs::Yes)
                                          << "Você não informou o número do documento, deseja "
                                             "continuar assim mesmo?"
                                          << 1;
    }
    void expenseChecksAndQuestion()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, valor);
        QFETCH(QString, documento);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(int, stored);
        open();
        openBlock();
        if (answer)
            env->dialogs.answers << Dialogs::Button(answer);
        typeExpense(descricao, valor, documento);
        QCOMPARE(env->dialogs.texts(), QStringList{message});
        QCOMPARE(sql().scalar("select count(*) from despesabloco").toInt(), stored);
        // After one expense of 10 is saved, the block total becomes exactly 10.0, replacing the
        // seeded 77.
        QCOMPARE(blockValue("totaldespesas").toDouble(), stored ? 10.0 : 77.0);
    }

    // Quotes and grouped values go in as typed; the total and the block agree after a cancel.
    void expensesKeepTheBlockTotalInStep()
    {
        open();
        openBlock();
        // "1.234,56" is read with a dot for thousands and a comma for decimals, giving 1234.56;
        // with 10,5 the total is 1245.06.
        typeExpense("ALMOÇO D'AGUA", "1.234,56", "NF 'A'");
        typeExpense("PEDAGIO", "10,5", "77");
        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(screen->lblTotalDespesas->text(), QStringLiteral("1.245,06"));
        QCOMPARE(blockValue("totaldespesas").toDouble(), 1245.06);
        QCOMPARE(sql().scalar("select documento from despesabloco where vlrdespesa=1234.56")
                     .toString(), QStringLiteral("NF 'A'"));
        screen->DBGridDespesas->setFocus();
        screen->DBGridDespesas->selectRow(0);
        // Delete removes the selected expense from the total (1245.06 − 1234.56 = 10.50), but its
        // row stays in despesabloco with ativo 'N'.
        press(Qt::Key_Delete);
        QCOMPARE(screen->lblTotalDespesas->text(), QStringLiteral("10,50"));
        QCOMPARE(blockValue("totaldespesas").toDouble(), 10.5);
        QCOMPARE(sql().scalar("select ativo from despesabloco where vlrdespesa=1234.56").toString(),
                 QStringLiteral("N"));
        QCOMPARE(screen->qryDespesas->rowCount(), 1);
    }

    void aDepositIsSettledTodayWithMoney()
    {
        open();
        openBlock();
        typeInto(screen->edtValorEntrada, "150,5");
        typeInto(screen->edtData, formatDate(QDate::currentDate()));
        typeInto(screen->edtObservacao, "BANCO D'ESQUINA");
        typeInto(screen->edtNumDocumento, "DOC-9");
        screen->btnInserir->click();
        QVERIFY2(env->dialogs.messages.isEmpty(), qPrintable(env->dialogs.texts().join('|')));
        const auto row = sql().firstRow("select vlliq, dtvencimento, dtquitacao, moeda, obs, "
                                        "historico, numerodocumento, codfunc from contasreceber");
        QVERIFY(row);
        QCOMPARE(row->value(0).toDouble(), 150.5);
        QCOMPARE(row->value(1).toDate(), QDate::currentDate());
        QCOMPARE(row->value(2).toDate(), QDate::currentDate());
        QCOMPARE(row->value(3).toInt(), 1);
        // The deposit is written already settled today in currency 1; obs holds "D", while the
        // typed observation goes to historico and the representative to codfunc.
        QCOMPARE(row->value(4).toString(), QStringLiteral("D"));
        QCOMPARE(row->value(5).toString(), QStringLiteral("BANCO D'ESQUINA"));
        QCOMPARE(row->value(6).toString(), QStringLiteral("DOC-9"));
        QCOMPARE(row->value(7).toLongLong(), representante);
        QCOMPARE(screen->lblTotalEntradas->text(), QStringLiteral("150,50"));
        QCOMPARE(screen->qryEntradas->value(0, "nomemoeda").toString(), QStringLiteral("DINHEIRO"));
    }

    void aChequeStaysOpenWithItsBankHolderAndNumber()
    {
        sql().insert("insert into cadbanco (banco, numbanco) values ('BANCO DO BRASIL', '001')");
        const qint64 cliente = sql().insert("insert into cadcliente (cliente) values ('ANA')");
        open();
        // The cheque fields stay disabled until the Cheque box is ticked.
        QVERIFY(!screen->edtNumCheque->isEnabled());
        openBlock();
        typeInto(screen->edtValorEntrada, "300");
        typeInto(screen->edtData, formatDate(QDate::currentDate()));
        screen->chkCheque->setChecked(true);
        QVERIFY(screen->edtNumCheque->isEnabled() && screen->cbBanco->isEnabled());
        typeInto(screen->edtNumCheque, "000123");
        screen->cbBanco->setCurrentIndex(0);
        typeInto(screen->edtTitular, "ze d'avila");
        typeInto(screen->edtCliente, QString::number(cliente));
        typeInto(screen->edtVencimento, "10/12/2030");
        screen->btnInserir->click();
        QVERIFY2(env->dialogs.messages.isEmpty(), qPrintable(env->dialogs.texts().join('|')));
        const auto row = sql().firstRow("select numbanco, dtquitacao, moeda, numcheque, titular, "
                                        "codcli, dtvencimento from contasreceber");
        QVERIFY(row);
        // The bank number '001' comes back as "1"; the cheque stays open with a null quitação,
        // currency 2 and the holder's name upper-cased.
        QCOMPARE(row->value(0).toString(), QStringLiteral("1"));
        QVERIFY(row->value(1).isNull());
        QCOMPARE(row->value(2).toInt(), 2);
        QCOMPARE(row->value(3).toString(), QStringLiteral("000123"));
        QCOMPARE(row->value(4).toString(), QStringLiteral("ZE D'AVILA"));
        QCOMPARE(row->value(5).toLongLong(), cliente);
        QCOMPARE(row->value(6).toDate(), QDate(2030, 12, 10));
    }

    void anUnreadableEntryIsRefusedNamingTheBox_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("message");
        // Each refusal names the box it came from; 31/02 is refused as a date that does not exist.
        QTest::newRow("value") << "abc" << "01/02/2024"
                               << "O valor digitado em \"Valor:\" não é um número: abc";
        QTest::newRow("date") << "10" << "31/02/2024"
                              << "A data digitada em \"Data:\" não é válida: 31/02/2024";
        QTest::newRow("no date") << "10" << "" << "Informe a data da entrada em \"Data:\".";
    }
    void anUnreadableEntryIsRefusedNamingTheBox()
    {
        QFETCH(QString, valor);
        QFETCH(QString, data);
        QFETCH(QString, message);
        open();
        openBlock();
        typeInto(screen->edtValorEntrada, valor);
        typeInto(screen->edtData, data);
        screen->btnInserir->click();
        QCOMPARE(env->dialogs.texts(), QStringList{message});
        QCOMPARE(sql().scalar("select count(*) from contasreceber").toInt(), 0);
    }

    void anEntryCancelledLeavesTheTotal()
    {
        open();
        openBlock();
        for (const char *valor : {"100", "20"}) {
            typeInto(screen->edtValorEntrada, valor);
            typeInto(screen->edtData, formatDate(QDate::currentDate()));
            screen->btnInserir->click();
        }
        QCOMPARE(screen->lblTotalEntradas->text(), QStringLiteral("120,00"));
        screen->DBGridEntradas->setFocus();
        screen->DBGridEntradas->selectRow(0);
        // Deleting the selected 100 leaves 20,00 in the total, yet both contasreceber rows remain.
        press(Qt::Key_Delete);
        QCOMPARE(screen->lblTotalEntradas->text(), QStringLiteral("20,00"));
        QCOMPARE(sql().scalar("select count(*) from contasreceber").toInt(), 2);
    }

    // Valores saved: typed values stored, vltotal follows vlvendido; Percorrido from the mileage.
    void savingKeepsVltotalWithTheSoldValue()
    {
        open();
        openBlock();
        // 1.250,5 is 1250.5; less the block's starting 1000 km, Percorrido reads 250,50 once Tab
        // leaves the box.
        typeInto(screen->edtKmFinal, "1.250,5");
        press(Qt::Key_Tab);
        QCOMPARE(screen->lblPercorrido->text(), QStringLiteral("250,50"));
        // The sold box is reached by its object name.
        QLineEdit *vendido = screen->findChild<QLineEdit *>("edtVlVendido");
        typeInto(vendido, "2.500,75");
        // F5 saves the values; vltotal takes the same value as vlvendido.
        QTest::keyClick(screen, Qt::Key_F5);
        QCOMPARE(blockValue("vlvendido").toDouble(), 2500.75);
        QCOMPARE(blockValue("vltotal").toDouble(), 2500.75);
        QCOMPARE(blockValue("kmveiculofinal").toDouble(), 1250.5);
        // A value that is not a number is refused and the stored 2500.75 stays.
        typeInto(vendido, "muito");
        QTest::keyClick(screen, Qt::Key_F5);
        QCOMPARE(env->dialogs.texts(),
                 QStringList{"O valor digitado em \"Vlr Vendido\" não é um número: muito"});
        QCOMPARE(blockValue("vlvendido").toDouble(), 2500.75);
    }

    void aClientKitSettledFromFichasReloadsTheList()
    {
        const qint64 cliente = sql().insert("insert into cadcliente (cliente) values ('ANA')");
        const qint64 kb = sql().insert("insert into kitbloco (codbloco, descricao, qtd) "
                                       "values (?, 'KIT A', 1)", {bloco});
        const qint64 ck = sql().insert("insert into clientekit (codbloco, codkitbloco, codcli, "
                                       "numficha, vlkit) values (?, ?, ?, 7, 50)",
                                       {bloco, kb, cliente});
        // One unreturned item priced 10 × 3, so the kit settles at 30 sold.
        sql().insert("insert into itensclientekit (codclientekit, codbloco, vltotal, qt, devolvida, "
                     "qtdevolvido) values (?, ?, 10, 3, 'N', 0)", {ck, bloco});
        open();
        openBlock();
        QCOMPARE(screen->qryClientes->rowCount(), 1);
        env->dialogs.answers << Dialogs::Yes;
        bool ran = false;
        // Registered before Return opens the settlement dialog, the callback leaves it at once
        // through btnSairClick, answered by the queued Yes.
        onWindow<TfrmPrestacaoDeContas>(this, [](TfrmPrestacaoDeContas &d) {
            d.btnSairClick();
        }, &ran);
        screen->DBGridFichas->selectRow(0);
        screen->DBGridFichas->setFocus();
        press(Qt::Key_Return);
        QVERIFY(ran);
        // The sheet list reloads after the settlement and shows the kit's 30; F5 then copies that
        // into the block's vlvendido and vltotal.
        QCOMPARE(screen->qryClientes->value(0, "vlvendido").toDouble(), 30.0);
        QTest::keyClick(screen, Qt::Key_F5);
        QCOMPARE(blockValue("vlvendido").toDouble(), 30.0);
        QCOMPARE(blockValue("vltotal").toDouble(), 30.0);
    }

    // A sheet's bar code scanned on "Fichas" opens the settlement of the client kit recorded
    // with it; any other code is answered on the box and opens nothing.
    void aScannedSheetOpensItsSettlement_data()
    {
        QTest::addColumn<QString>("sheet");   // %1: this block's loaded kit, %2: another block's
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("answer");
        // A sheet code is "K", the kitbloco code padded to six digits, "-" and the sheet number
        // padded to four; lower case and an unpadded number are read the same.
        QTest::newRow("this block's sheet") << "K%1-0007" << true << "Ficha K%1-0007.";
        QTest::newRow("typed short, lower case") << "k%1-7" << true << "Ficha K%1-0007.";
        QTest::newRow("not handed to anyone yet")
            << "K%1-0008" << false << "A ficha K%1-0008 ainda não foi entregue a nenhum cliente.";
        QTest::newRow("another block's sheet")
            << "K%2-0009" << false << "A ficha K%2-0009 é do bloco %3, não deste.";
        QTest::newRow("a product's code")
            << "7891000000090" << false << "O código \"7891000000090\" não é de uma ficha.";
    }
    void aScannedSheetOpensItsSettlement()
    {
        QFETCH(QString, sheet);
        QFETCH(bool, opens);
        QFETCH(QString, answer);
        const qint64 cliente = sql().insert("insert into cadcliente (cliente) values ('ANA')");
        const qint64 kb = sql().insert("insert into kitbloco (codbloco, descricao, qtd) "
                                       "values (?, 'KIT A', 1)", {bloco});
        const qint64 ck = sql().insert("insert into clientekit (codbloco, codkitbloco, codcli, "
                                       "numficha, vlkit) values (?, ?, ?, 7, 50)",
                                       {bloco, kb, cliente});
        const qint64 other = addBlock("OUTRA", QDate::currentDate());
        const qint64 otherKb = sql().insert("insert into kitbloco (codbloco, descricao, qtd) "
                                            "values (?, 'KIT B', 1)", {other});
        sql().insert("insert into clientekit (codbloco, codkitbloco, codcli, numficha, vlkit) "
                     "values (?, ?, ?, 9, 50)", {other, otherKb, cliente});
        // Zero-pads a code to six digits, for example 42 becomes "000042".
        const auto padded = [](qint64 code) { return QStringLiteral("%1").arg(code, 6, 10, QChar('0')); };
        // Fills the placeholders: %1 with this block's kitbloco, %2 with the other block's
        // kitbloco and %3 with the other block's own code.
        const auto fill = [&](QString text) {
            return text.replace("%1", padded(kb))
                .replace("%2", padded(otherKb))
                .replace("%3", QString::number(other));
        };
        const QString scanned = fill(sheet);
        answer = fill(answer);
        open();
        openBlock();
        screen->pgcPrincipal->setCurrentWidget(screen->tabFichas);
        screen->edtCodigoFicha->setFocus();
        QTRY_VERIFY(screen->edtCodigoFicha->hasFocus());
        QSignalSpy refused(screen->scanFichas, &ScanBox::refused);
        qint64 settled = 0;
        bool ran = false;
        // The watch ends with this test, so it cannot catch a later test's dialog.
        QObject watch;
        onWindow<TfrmPrestacaoDeContas>(&watch, [&](TfrmPrestacaoDeContas &d) {
            settled = d.codclientekit();
            // Closing at once ends the dialog, so the test only records which client kit it was
            // opened on.
            d.close();
        }, &ran);
        typeText(scanned);
        press(Qt::Key_Return);
        QCOMPARE(ran, opens);
        QCOMPARE(settled, opens ? ck : 0);
        QCOMPARE(refused.count(), opens ? 0 : 1);
        // Both accepted and refused codes get their answer on the scan box itself; no dialog is
        // shown in any case.
        QCOMPARE(screen->scanFichas->answer()->text(), answer);
        QVERIFY(env->dialogs.texts().isEmpty());
    }

    // The settlement sheet read back from its PDF: header, a client kit, an expense, a cheque
    // and the totals.
    void theDetailsSheetShowsTheTrip()
    {
        const qint64 cliente = sql().insert("insert into cadcliente (cliente) values ('ANA')");
        const qint64 kb = sql().insert("insert into kitbloco (codbloco, descricao, qtd, "
                                       "vlrunitario, vltotal) values (?, 'KIT A', 2, 50, 100)",
                                       {bloco});
        sql().insert("insert into clientekit (codbloco, codkitbloco, codcli, numficha, vlkit, "
                     "vlvendido, vldevolucao) values (?, ?, ?, 7, 50, 30, 20)",
                     {bloco, kb, cliente});
        sql().insert("insert into cadbanco (banco, numbanco) values ('BANCO DO BRASIL', '001')");
        sql().exec("update cadbloco set kmveiculofinal=1250.5 where codbloco=?", {bloco});
        BlockSettlementStore store(*env->conexao);
        // One expense of 12.50, so the total of expenses and the sheet both read 12,50.
        store.addExpense(bloco, {"PEDAGIO", 12.5, "NF1"}, env->user);
        settlement::Entry cheque;
        cheque.valor = 300;
        cheque.data = QDate(2024, 3, 1);
        cheque.cheque = true;
        cheque.numcheque = "000123";
        // Bank number 1 matches the '001' bank inserted above, so the sheet prints its name.
        cheque.numbanco = 1;
        cheque.vencimento = QDate(2024, 4, 1);
        store.addEntry(bloco, representante, cheque, env->user);
        const auto details = store.details(bloco);
        QVERIFY(details);
        // The temporary directory and the PDF inside it are removed when the test ends.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("detalhes.pdf");
        QVERIFY(report::writePdf(blockDetailsReport(*details, "admin", QDateTime::currentDateTime()),
                                 pdf));
        // Pages are joined with a form feed, so lineWith searches every page at once.
        const QString text = pdfTextPages(pdf).join(u'\f');
        // Returns the first line containing the text, with its whitespace collapsed, or an empty
        // string if no line matches.
        const auto lineWith = [&](const QString &part) {
            for (const QString &line : text.split(u'\n'))
                if (line.contains(part))
                    return line.simplified();
            return QString();
        };
        QVERIFY2(text.contains("Detalhes do Bloco"), qPrintable(text));
        QCOMPARE(lineWith("Rota:"), QStringLiteral("Rota: SERRA Representante: JO"));
        // Percorrido is the final 1250.5 less the starting 1000 km, printed as 250,50.
        QVERIFY(lineWith("Percorrido:").endsWith("Percorrido: 250,50"));
        // Sheet 7, client, kit, kit value 50,00, sold 30,00 and returned 20,00, as seeded on the
        // clientekit row.
        QCOMPARE(lineWith("ANA"), QStringLiteral("7 ANA KIT A 50,00 30,00 20,00"));
        QVERIFY(lineWith("PEDAGIO").endsWith("PEDAGIO NF1 12,50"));
        QCOMPARE(lineWith("000123"),
                 QStringLiteral("Cheque 01/03/2024 000123 BANCO DO BRASIL 01/04/2024 300,00"));
        QCOMPARE(lineWith("Total despesas:"), QStringLiteral("Total despesas: 12,50"));
        QCOMPARE(lineWith("Cheques:"), QStringLiteral("Cheques: 300,00"));
        QCOMPARE(lineWith("Total entradas:"), QStringLiteral("Total entradas: 300,00"));
        // With one client kit, the column totals equal its own values.
        QCOMPARE(lineWith("Totais:"), QStringLiteral("Totais: 50,00 30,00 20,00"));
    }
};

// QTEST_MAIN supplies main and the application object; the .moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPrestaContasDireto)
#include "tst_prestacontasdireto.moc"
