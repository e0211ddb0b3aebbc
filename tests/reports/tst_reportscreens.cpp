/*
 * Drives the sales-by-route, sales-by-representative and client-list report screens with key
 * presses and mouse clicks over a fresh test database, and checks both their grids and the
 * documents their previews hold. For each test, init builds a new environment, signs in an
 * administrator and inserts employees, routes, trip blocks, clients and kits; cleanup deletes open
 * previews, then the screen, then the environment. A test opens a screen by its class name through
 * the screen catalogue, acts on it, and reads the grid through its GridModel. Printed pages are
 * read as "column:text" strings grouped by line. An F1 print is found by counting the visible
 * previews before and after the key and taking the last one.
 */
#include "app/screencatalog.h"
#include "core/gridmodel.h"
#include "core/sql.h"
#include "reports/frmrelclientes.h"
#include "reports/frmrelrotas.h"
#include "reports/frmvendarepresentante.h"
#include "reports/reportpreview.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace kav;
using namespace kav::test;
using report::ReportDocument;
using report::ReportPreview;

namespace {

// Taken once, when the program starts; every period and block date in the tests is an offset from
// this day.
const QDate today = QDate::currentDate();

// "dd/mm/yyyy" as typed into a date box: the digits only.
QString typed(const QDate &date)
{
    // Eight digits with no separators: two for the day, two for the month, four for the year.
    // typeDate types them into a box whose display format supplies the slashes.
    return date.toString(QStringLiteral("ddMMyyyy"));
}

// The texts of a printed line, "column:text" in column order.
QStringList lineOf(const ReportDocument &document, int page, int line)
{
    // A copy of the page, so sorting it leaves the document untouched.
    std::vector<report::TextRecord> records = document.page(page);
    // The sort is stable, so two records in the same column keep their order in the document. The
    // line filter below then keeps only the requested line, which comes out left to right.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto &a, const auto &b) { return a.column < b.column; });
    QStringList texts;
    for (const report::TextRecord &record : records) {
        if (record.line == line)
            texts << QStringLiteral("%1:%2").arg(record.column).arg(record.text);
    }
    // A line with no records gives an empty list, which is how the tests check for blank lines.
    return texts;
}

// The lines of a page that hold anything.
QList<int> usedLines(const ReportDocument &document, int page)
{
    // Each line number appears once, however many records it holds.
    QList<int> lines;
    for (const report::TextRecord &record : document.page(page)) {
        if (!lines.contains(record.line))
            lines << record.line;
    }
    // The result is in ascending order, so last() is the lowest line printed on the page.
    std::sort(lines.begin(), lines.end());
    return lines;
}

QString ruler()
{
    // A separator as the listings print it: 96 dashes starting at column 1.
    return QStringLiteral("1:") + QString(96, u'-');
}

// The open previews, newest last.
QList<ReportPreview *> previews()
{
    // Only visible ReportPreview windows among the top-level widgets count. The F1 helper compares
    // how many there are before and after the key.
    QList<ReportPreview *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<ReportPreview *>(window); preview && preview->isVisible())
            found << preview;
    }
    return found;
}

} // namespace

// The three report screens driven as a user drives them, over a real database; their printed
// listings checked on the records of the document the preview shows.
class TestReportScreens : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in every init and reset in cleanup, so no test sees another test's rows or dialogs.
    std::unique_ptr<TestEnvironment> env;
    // A QPointer becomes null when the screen is destroyed. The Escape test waits for exactly
    // that, and cleanup's delete is then given a null pointer.
    QPointer<ReportScreen> screen;

    // A new Sql wrapper over the environment's connection on each call.
    Sql sql() const { return Sql(*env->conexao); }
    // Inserts one active ('S') trip block described as VIAGEM. A null QVariant leaves the return
    // date empty. Such a block never falls in a period filtered by return date.
    void block(int route, int representative, const QVariant &saida, const QVariant &volta,
               double vltotal)
    {
        sql().exec("insert into cadbloco (descricao, codrota, codfunc, dtsaida, dtvolta, "
                   "vltotal, ativo) values ('VIAGEM', ?, ?, ?, ?, ?, 'S')",
                   {route, representative, saida, volta, vltotal});
    }
    void open(const QString &className)
    {
        // The class name is looked up in the screen catalogue. The screen is created on the
        // environment's context and cast to the common ReportScreen base, whose grid, buttons and
        // boxes the tests use.
        const ScreenKind *kind = screenKind(className);
        QVERIFY2(kind, qPrintable(className + " is not a screen kind"));
        screen = qobject_cast<ReportScreen *>(kind->create(env->context()));
        QVERIFY(screen);
        screen->resize(1400, 800);
        screen->show();
        // Waiting for activation makes the later key presses and clicks reach this window.
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    // The grid's model, read as the GridModel the screens install.
    GridModel *list() const { return qobject_cast<GridModel *>(screen->DBGrid1->model()); }
    // Reads the named column of each row as a number, in grid order. An empty grid gives an empty
    // list.
    QList<qint64> listed(const QString &column)
    {
        QList<qint64> codes;
        for (int row = 0; row < list()->rowCount(); ++row)
            codes << list()->value(row, column).toLongLong();
        return codes;
    }
    // The display text, so numbers come back formatted as the grid shows them, e.g. 1000.5 + 234
    // as "1.234,50".
    QString shown(int row, int column) const
    {
        return list()->index(row, column).data().toString();
    }
    // Focus arrives as if by Tab, so the day section is selected. The eight digits then replace
    // day, month and year in turn.
    void typeDate(QDateEdit *box, const QDate &date)
    {
        // As Tab does: the day is selected, and the digits run on through the month and year.
        box->setFocus(Qt::TabFocusReason);
        typeText(typed(date));
    }
    // Prints with F1 and returns the document of the preview it opened.
    const ReportDocument &printed(const QString &previewTitle)
    {
        // Returned when no preview opens, so the caller still gets a valid reference. Its checks
        // then fail on its contents.
        static const ReportDocument none;
        const qsizetype before = previews().size();
        // F1 goes to whatever holds focus, as a user's key would. This lets a test print straight
        // from a date box or the search field. With nothing focused, it goes to the screen.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : static_cast<QWidget *>(screen), Qt::Key_F1);
        const QList<ReportPreview *> open = previews();
        // Exactly one new preview must appear. The newest in the list is taken as the one this key
        // opened.
        if (open.size() != before + 1) {
            QTest::qFail("F1 opened no preview", __FILE__, __LINE__);
            return none;
        }
        // A wrong title is reported, but the document is still returned, so the remaining
        // comparisons also run.
        if (open.last()->windowTitle() != previewTitle) {
            QTest::qFail(qPrintable("preview titled " + open.last()->windowTitle()), __FILE__,
                         __LINE__);
        }
        return open.last()->document();
    }

private slots:
    void init()
    {
        // A new environment for each test.
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        // Employee 2 has no nickname. Grids and prints show the nickname when there is one, and
        // the name otherwise. The quote in D'AVILA is there for the searches that contain a quote.
        sql().exec("insert into cadfunc (codfunc, nome, apelido) values "
                   "(1, 'JOAO PEREIRA', 'JOAOZINHO'), (2, 'MARIA D''AVILA', null)");
        // Route 3's name holds a quote and a percent sign, which the literal-search rows look for.
        sql().exec("insert into cadrotavenda (CodRotaVenda, Descricao, CodVendedor) values "
                   "(1, 'ROTA SUL', 1), (2, 'ROTA NORTE', 2), (3, 'SERRA D''OESTE 50%', 2)");
        // Route 1 on the first and the last day of the opening period, by two representatives.
        block(1, 1, today.addDays(-120), today.addDays(-100), 1000.5);
        // With route 1's first block, this gives route 1 1000.5 + 234 = 1234.50 in the default
        // departure period, from 120 days ago up to today.
        block(1, 2, today, QVariant(), 234);
        // Route 2 left the day before the period and came back within it.
        block(2, 2, today.addDays(-121), today.addDays(-5), 300);
        // Route 3's only block, 20, ten days ago.
        block(3, 2, today.addDays(-10), QVariant(), 20);
        // Its representative row is gone.
        block(2, 99, today.addDays(-3), QVariant(), 5000);

        // Only client 1 gets kits. Client 2's name carries an accent, and client 3's a percent
        // sign. Clients 1 and 3 both hold "123" in their CPF.
        sql().exec("insert into cadcliente (codcli, cliente, cpf, rg) values "
                   "(1, 'ANA LIMA', '123.456.789-00', 'MG-1'), "
                   "(2, 'BRUNO SÁ', '987.654.321-00', null), "
                   "(3, 'CARLA 50%', '555.123.000-11', null)");
        // Three kits for client 1 in block 1, summing to 100 + 50 + 25.5 = 175.50.
        for (double vlkit : {100.0, 50.0, 25.5})
            sql().exec("insert into clientekit (codbloco, codcli, vlkit) values (1, 1, ?)",
                       {vlkit});
    }
    void cleanup()
    {
        // Previews are top-level windows apart from the screen, so they are deleted one by one.
        for (ReportPreview *preview : previews())
            delete preview;
        delete screen.data();
        // The environment goes last, after the windows opened on its context.
        env.reset();
    }

    // ---- What each screen shows as it opens -------------------------------------------------

    void screensAsTheyOpen_data()
    {
        // className picks the screen. period says whether it has date boxes at all. rows is the
        // grid's row count on the seed data.
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<bool>("period");
        QTest::addColumn<int>("rows");
        // Two routes in the default period: 1 and 3. Route 2's in-period block names
        // representative 99, who has no row, so route 2 is not listed.
        QTest::newRow("sales by route")
            << "TfrmRelRotas" << "Relação de Vendas por Rota"
            << QStringList{"Código", "Descrição", "Cód. Vendedor", "Representante", "Valor"}
            << true << 2;
        QTest::newRow("sales by representative")
            << "TfrmVendaRepresentante" << "Vendas por Representantes"
            << QStringList{"Cód. Vendedor", "Representante", "Valor Total"} << true << 2;
        // The client list has no dates, and all three clients are listed.
        QTest::newRow("client list")
            << "TfrmRelClientes" << "Relação de Clientes"
            << QStringList{"Cód. Cliente", "Cliente", "CPF", "RG", "Vl. Kit", "Vl. Repasse",
                           "Vl. Vendido", "Vl. Falta"}
            << false << 3;
    }
    void screensAsTheyOpen()
    {
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(QStringList, columns);
        QFETCH(bool, period);
        QFETCH(int, rows);
        open(className);
        QCOMPARE(screen->objectName(), className);
        QCOMPARE(screen->windowTitle(), caption);
        QCOMPARE(screen->btnImprimir->text(), QStringLiteral("Imprimir [F1]"));
        QCOMPARE(screen->btnSair->text(), QStringLiteral("Fecha&r [ESC]"));
        // Print sits to the left of Close.
        QVERIFY(screen->btnImprimir->x() < screen->btnSair->x());
        QStringList titles;
        for (int c = 0; c < list()->columnCount(); ++c)
            titles << list()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, columns);
        QCOMPARE(screen->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list()->rowCount(), rows);
        // On the client list, dtInicial is a null pointer, so the converted value is false.
        QCOMPARE(bool(screen->dtInicial), period);
        if (period) {
            // The opening period runs from 120 days back to today, which takes in route 1's oldest
            // block exactly on its first day.
            QCOMPARE(screen->dtInicial->date(), today.addDays(-120));
            QCOMPARE(screen->dtFinal->date(), today);
            QCOMPARE(screen->dtInicial->displayFormat(), QStringLiteral("dd/MM/yyyy"));
            QVERIFY(screen->dtInicial->calendarPopup());
            QCOMPARE(screen->rgData->checkedButton()->text(), QStringLiteral("Data de Saída"));
        }
        // Opening a screen must raise no message.
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    // ---- Sales by route ----------------------------------------------------------------------

    void routeListShowsTheTotalsOfThePeriod()
    {
        open("TfrmRelRotas");
        // Routes 1 and 3 only: 1234.50 and 20.00, together 1254.50.
        QCOMPARE(listed("CodRotaVenda"), (QList<qint64>{1, 3}));
        QCOMPARE(shown(0, 1), QStringLiteral("ROTA SUL"));
        QCOMPARE(shown(0, 2), QStringLiteral("1"));
        // Route 1 has blocks by both representatives, and the listing holds one row per route, so
        // either name may be shown.
        QVERIFY(shown(0, 3) == "JOAOZINHO" || shown(0, 3) == "MARIA D'AVILA");
        QCOMPARE(shown(0, 4), QStringLiteral("1.234,50"));
        QCOMPARE(shown(1, 4), QStringLiteral("20,00"));
        QCOMPARE(list()->index(0, 4).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(screen->lblTotal->text(), QStringLiteral("Total: 1.254,50"));
    }

    void routeCriteriaRebuildTheList_data()
    {
        // retorno switches the period to the return date. representante makes the typed text
        // search representatives instead of routes.
        QTest::addColumn<bool>("retorno");
        QTest::addColumn<bool>("representante");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("codes");
        QTest::addColumn<QString>("total");
        using L = QList<qint64>;
        // By return date: route 1's first block came back 100 days ago (1000.50), and route 2's
        // came back 5 days ago (300). 1000.50 + 300 = 1300.50. Blocks with no return date drop
        // out.
        QTest::newRow("Data de Retorno uses the return date")
            << true << false << "" << L{1, 2} << "Total: 1.300,50";
        QTest::newRow("route name, typed in lower case") << false << false << "sul" << L{1}
                                                        << "Total: 1.234,50";
        // Only Maria's blocks count: 234 on route 1 and 20 on route 3, giving 254.00.
        QTest::newRow("representative's name narrows the blocks")
            << false << true << "MARIA" << L{1, 3} << "Total: 254,00";
        QTest::newRow("a quote lists what holds it")
            << false << false << "D'OESTE" << L{3} << "Total: 20,00";
        // A wildcard would match every route. Only route 3 has a literal percent sign in its name.
        QTest::newRow("percent taken literally") << false << false << "%" << L{3}
                                                << "Total: 20,00";
        // An empty list leaves the total label blank, not "Total: 0,00".
        QTest::newRow("nothing found") << false << false << "LESTE" << L{} << "";
    }
    void routeCriteriaRebuildTheList()
    {
        QFETCH(bool, retorno);
        QFETCH(bool, representante);
        QFETCH(QString, text);
        QFETCH(QList<qint64>, codes);
        QFETCH(QString, total);
        open("TfrmRelRotas");
        auto *rotas = static_cast<TfrmRelRotas *>(screen.data());
        // The radio buttons are found by object name and clicked, as a user would pick them.
        if (retorno)
            QTest::mouseClick(screen->findChild<QRadioButton *>("rbRetorno"), Qt::LeftButton);
        if (representante)
            QTest::mouseClick(rotas->findChild<QRadioButton *>("rbRepresentante"),
                              Qt::LeftButton);
        typeInto(screen->edtPesquisa, text);
        // The search box keeps what is typed in upper case.
        QCOMPARE(screen->edtPesquisa->text(), text.toUpper());
        QCOMPARE(listed("CodRotaVenda"), codes);
        QCOMPARE(screen->lblTotal->text(), total);
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    void aDateTypedCountsOnceTheBoxIsLeft()
    {
        open("TfrmRelRotas");
        // Ten days back keeps route 1's block from today (234) and route 3's block (20). It drops
        // the block from 120 days ago.
        typeDate(screen->dtInicial, today.addDays(-10));
        // The codes are 1 and 3 under either period. Only the total, checked after Return, shows
        // whether the list was rebuilt.
        QCOMPARE(listed("CodRotaVenda"), (QList<qint64>{1, 3}));
        press(Qt::Key_Return);
        // Return moves focus out of the box, and leaving it applies the new date.
        QVERIFY(!screen->dtInicial->hasFocus());
        QCOMPARE(screen->lblTotal->text(), QStringLiteral("Total: 254,00"));
    }

    void aDateBoxWithoutADateSaysWhichAndEmptiesTheList_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QString>("message");
        QTest::newRow("route, first box") << "TfrmRelRotas" << true << "Data inicial inválida.";
        QTest::newRow("route, second box") << "TfrmRelRotas" << false << "Data final inválida.";
        QTest::newRow("representative, first box")
            << "TfrmVendaRepresentante" << true << "Data inicial inválida.";
    }
    void aDateBoxWithoutADateSaysWhichAndEmptiesTheList()
    {
        QFETCH(QString, className);
        QFETCH(bool, first);
        QFETCH(QString, message);
        open(className);
        // The list must hold rows first, so emptying it is visible.
        QVERIFY(list()->rowCount() > 0);
        // The earliest day the box takes shows it blank.
        QDateEdit *box = first ? screen->dtInicial : screen->dtFinal;
        // Typing the box's minimum date blanks it, as the comment above says.
        typeDate(box, box->minimumDate());
        press(Qt::Key_Return);
        // Exactly one message, naming the box that was left blank.
        QCOMPARE(env->dialogs.texts(), QStringList{message});
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção"));
        QCOMPARE(list()->rowCount(), 0);
        QCOMPARE(screen->lblTotal->text(), QString());
        // Printing it gives the heading and the column titles.
        const ReportDocument &document = printed(
            className == "TfrmRelRotas" ? "Relação de Vendas por Rota"
                                        : "Relatório de Vendas por Representantes");
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(usedLines(document, 0), (QList<int>{1, 2, 3, 4, 5}));
    }

    void f1PrintsTheRouteListing()
    {
        open("TfrmRelRotas");
        // F1 is sent from the search field.
        screen->edtPesquisa->setFocus();
        const ReportDocument &document = printed("Relação de Vendas por Rota");
        QCOMPARE(document.title(), QStringLiteral("Relação de Vendas por Rota"));
        QCOMPARE(document.pageCount(), 1);
        const QString period = today.addDays(-120).toString("dd/MM/yyyy") + " a "
                               + today.toString("dd/MM/yyyy");
        QCOMPARE(lineOf(document, 0, 1),
                 (QStringList{"48:Relacao de Vendas por Rota", "96:Pagina: 1 de 1"}));
        // Where the frame centres the period is the frame's own test; here, its text.
        QCOMPARE(lineOf(document, 0, 2).first().section(u':', 1), "Periodo: " + period);
        QCOMPARE(lineOf(document, 0, 3), QStringList{"96:Impresso por: TESTE"});
        // "Cód. Vendedor" stops short of "Vendedor" ten columns on.
        QCOMPARE(lineOf(document, 0, 4),
                 (QStringList{"1:Rota", "10:Descricao", "40:Cod. Vend", "50:Vendedor",
                              "80:Valor"}));
        QCOMPARE(lineOf(document, 0, 5), QStringList{ruler()});
        // Each route takes three lines: values, a ruler, then a blank line. The first route is on
        // 6, the second on 9, and the last ruler on 10.
        QStringList first = lineOf(document, 0, 6);
        QCOMPARE(first.size(), 5);
        // Index 3 is column 50, the representative, which may be either name.
        first.removeAt(3);  // either representative of the route
        // Values are right-aligned in nine characters: " 1.234,50".
        QCOMPARE(first, (QStringList{"1:1", "10:ROTA SUL", "40:1", "80: 1.234,50"}));
        QCOMPARE(lineOf(document, 0, 7), QStringList{ruler()});
        QCOMPARE(lineOf(document, 0, 8), QStringList{});
        QCOMPARE(lineOf(document, 0, 9),
                 (QStringList{"1:3", "10:SERRA D'OESTE 50%", "40:2", "50:MARIA D'AVILA",
                              "80:    20,00"}));
        QCOMPARE(lineOf(document, 0, 10), QStringList{ruler()});
        QCOMPARE(lineOf(document, 0, 12), (QStringList{"1:Total:", "80: 1.254,50"}));
        QCOMPARE(usedLines(document, 0).last(), 12);
    }

    void printingADateTypedInItsBoxPrintsItsList()
    {
        open("TfrmRelRotas");
        typeDate(screen->dtInicial, today.addDays(-10));
        // F1 straight from the box: the list follows the date before it is printed.
        const ReportDocument &document = printed("Relação de Vendas por Rota");
        QCOMPARE(lineOf(document, 0, 2).first().section(u':', 1),
                 "Periodo: " + today.addDays(-10).toString("dd/MM/yyyy") + " a "
                     + today.toString("dd/MM/yyyy"));
        // With the shorter period, route 1 has only Maria's block, so its representative is now
        // certain.
        QCOMPARE(lineOf(document, 0, 6),
                 (QStringList{"1:1", "10:ROTA SUL", "40:1", "50:MARIA D'AVILA",
                              "80:   234,00"}));
        QCOMPARE(lineOf(document, 0, 12), (QStringList{"1:Total:", "80:   254,00"}));
    }

    void routeListingBreaksPagesEveryTwentyRoutes()
    {
        // Only the 21 routes below are left with blocks. The seed routes then have none in the
        // period and drop out of the list.
        sql().exec("delete from cadbloco");
        for (int route = 101; route <= 121; ++route) {
            sql().exec("insert into cadrotavenda (CodRotaVenda, Descricao, CodVendedor) "
                       "values (?, ?, 1)",
                       {route, QStringLiteral("ROTA %1").arg(route)});
            // Each route gets one block of 10 yesterday, so 21 routes total 210.00.
            block(route, 1, today.addDays(-1), QVariant(), 10);
        }
        open("TfrmRelRotas");
        QCOMPARE(list()->rowCount(), 21);
        const ReportDocument &document = printed("Relação de Vendas por Rota");
        QCOMPARE(document.pageCount(), 2);
        for (int i = 0; i < 20; ++i) {
            const QStringList values = lineOf(document, 0, 6 + 3 * i);
            QCOMPARE(values.value(0), QStringLiteral("1:%1").arg(101 + i));
            if (i < 19)
                QCOMPARE(lineOf(document, 0, 7 + 3 * i), QStringList{ruler()});
        }
        QCOMPARE(usedLines(document, 0).last(), 63);
        QCOMPARE(lineOf(document, 1, 1).last(), QStringLiteral("96:Pagina: 2 de 2"));
        // The column titles are printed on the first page only.
        QCOMPARE(lineOf(document, 1, 4), QStringList{});
        QCOMPARE(lineOf(document, 1, 6), QStringList{ruler()});
        QCOMPARE(lineOf(document, 1, 8).value(0), QStringLiteral("1:121"));
        QCOMPARE(lineOf(document, 1, 9), QStringList{ruler()});
        // The grand total follows the last route on page two and covers all 21 routes.
        QCOMPARE(lineOf(document, 1, 11), (QStringList{"1:Total:", "80:   210,00"}));
    }

    void longNamesStopShortOfTheNextColumn()
    {
        // Only route 9's block is left, so it is the first row printed.
        sql().exec("delete from cadbloco");
        sql().exec("insert into cadfunc (codfunc, nome) values (7, ?)",
                   {QStringLiteral("REPRESENTANTE DE NOME MUITO LONGO QUE NAO CABE")});
        sql().exec("insert into cadrotavenda (CodRotaVenda, Descricao, CodVendedor) values "
                   "(9, ?, 7)",
                   {QStringLiteral("ROTA DO LITORAL NORTE PASSANDO POR TODAS AS PRAIAS")});
        block(9, 7, today, QVariant(), 10);
        open("TfrmRelRotas");
        const ReportDocument &document = printed("Relação de Vendas por Rota");
        // Both names are cut to 29 characters, e.g. "ROTA DO LITORAL NORTE PASSAND" in the 30
        // columns from 10 to 40. The representative's name, with no nickname, is cut the same way.
        QCOMPARE(lineOf(document, 0, 6),
                 (QStringList{"1:9", "10:ROTA DO LITORAL NORTE PASSAND", "40:7",
                              "50:REPRESENTANTE DE NOME MUITO L", "80:    10,00"}));
    }

    void detailedPrintOfTheSelectedRoute()
    {
        open("TfrmRelRotas");
        auto *rotas = static_cast<TfrmRelRotas *>(screen.data());
        // The grid carries this action, and only this one.
        QCOMPARE(rotas->DBGrid1->actions(), QList<QAction *>{rotas->actImpressaoDetalhada});
        QCOMPARE(rotas->actImpressaoDetalhada->text(), QStringLiteral("Impressão Detalhada"));
        // Nothing picked yet.
        rotas->DBGrid1->clearSelection();
        rotas->actImpressaoDetalhada->trigger();
        QCOMPARE(env->dialogs.texts(), QStringList{"Selecione uma rota na lista."});
        QVERIFY(previews().isEmpty());

        // Row 1 is route 3. Clicking its description cell selects the row.
        const QRect cell = rotas->DBGrid1->visualRect(list()->index(1, 1));
        QTest::mouseClick(rotas->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        rotas->actImpressaoDetalhada->trigger();
        QCOMPARE(previews().size(), 1);
        const ReportDocument &document = previews().first()->document();
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(lineOf(document, 0, 1).first(), QStringLiteral("48:Relacao de Vendas por Rota"));
        QCOMPARE(lineOf(document, 0, 6),
                 (QStringList{"1:Codigo da Rota: 3", "40:Rota: SERRA D'OESTE 50%"}));
        QCOMPARE(lineOf(document, 0, 7),
                 (QStringList{"1:Cod. Representante: 2", "40:Representante: MARIA D'AVILA"}));
        QCOMPARE(lineOf(document, 0, 8), QStringList{ruler()});
        QCOMPARE(usedLines(document, 0).last(), 8);
    }

    // ---- Sales by representative -------------------------------------------------------------

    void representativeSearchNarrowsByNameOrNickname_data()
    {
        // Each expected row is "code|representative|value", read from the first three grid
        // columns.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("every representative")
            << "" << QStringList{"1|JOAOZINHO|1.000,50", "2|MARIA D'AVILA|20,00"};
        // Matches the nickname shown, in any case. 1000.50 is the only block of representative 1.
        QTest::newRow("by the nickname shown") << "zinho" << QStringList{"1|JOAOZINHO|1.000,50"};
        // Matches the registered name, but the grid still shows the nickname.
        QTest::newRow("by the registered name") << "PEREIRA"
                                                << QStringList{"1|JOAOZINHO|1.000,50"};
        // The first column is the route's seller code. Maria's blocks on route 1 (234) and route 3
        // (20) show under sellers 1 and 2.
        QTest::newRow("a quote lists what holds it")
            << "D'AVILA" << QStringList{"1|MARIA D'AVILA|234,00", "2|MARIA D'AVILA|20,00"};
    }
    void representativeSearchNarrowsByNameOrNickname()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        open("TfrmVendaRepresentante");
        typeInto(screen->edtPesquisa, text);
        QStringList shownRows;
        for (int row = 0; row < list()->rowCount(); ++row)
            shownRows << shown(row, 0) + "|" + shown(row, 1) + "|" + shown(row, 2);
        // With no text, route 1's shown name may be either representative. Its row is checked by
        // code and sum, and only the second expected row is compared whole.
        if (text.isEmpty()) {
            // Route 1's representative is one of its two; its seller is the route's own.
            QCOMPARE(shownRows.size(), 2);
            QVERIFY(shownRows.at(0).startsWith("1|"));
            QVERIFY(shownRows.at(0).endsWith("|1.234,50"));
            QCOMPARE(shownRows.at(1), rows.at(1));
        } else {
            QCOMPARE(shownRows, rows);
        }
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    void f1PrintsTheRepresentativeListing()
    {
        open("TfrmVendaRepresentante");
        typeInto(screen->edtPesquisa, "MARIA");
        // Only the rows "MARIA" keeps, 234 and 20, are printed.
        const ReportDocument &document = printed("Relatório de Vendas por Representantes");
        QCOMPARE(document.title(), QStringLiteral("Relatório de Vendas por Representantes"));
        QCOMPARE(lineOf(document, 0, 1).first(), QStringLiteral("48:Vendas por Representantes"));
        QVERIFY(lineOf(document, 0, 2).first().section(u':', 1).startsWith("Periodo: "));
        // The representative listing uses columns 1, 20 and 80, not the route listing's five
        // columns.
        QCOMPARE(lineOf(document, 0, 4),
                 (QStringList{"1:Cod. Vendedor", "20:Representante", "80:Valor"}));
        QCOMPARE(lineOf(document, 0, 6), (QStringList{"1:1", "20:MARIA D'AVILA", "80:   234,00"}));
        // The rows are three lines apart here as well, and the total is two lines below the last
        // ruler.
        QCOMPARE(lineOf(document, 0, 9), (QStringList{"1:2", "20:MARIA D'AVILA", "80:    20,00"}));
        QCOMPARE(lineOf(document, 0, 12), (QStringList{"1:Total:", "80:   254,00"}));
    }

    // ---- Client list -------------------------------------------------------------------------

    void clientListShowsTheKitSums()
    {
        open("TfrmRelClientes");
        // Clients are listed in code order. Only client 1 has kits.
        QCOMPARE(listed("codcli"), (QList<qint64>{1, 2, 3}));
        // The sum of client 1's three kits: 100 + 50 + 25.5.
        QCOMPARE(shown(0, 4), QStringLiteral("175,50"));
        QCOMPARE(list()->index(0, 4).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        for (int column = 4; column < 8; ++column)
            QCOMPARE(shown(1, column), QString());
        // The label counts every listed client, including the two with no kits.
        QCOMPARE(screen->lblTotal->text(), QStringLiteral("Clientes: 3    Total Vl. Kit: 175,50"));
    }

    void f1PrintsTheClientListing()
    {
        open("TfrmRelClientes");
        const ReportDocument &document = printed("Relação de Clientes");
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(lineOf(document, 0, 1),
                 (QStringList{"48:Relacao de Clientes", "96:Pagina: 1 de 1"}));
        // No period line.
        QCOMPARE(lineOf(document, 0, 2).size(), 1);
        QVERIFY(lineOf(document, 0, 2).first().startsWith("96:Impresso em: "));
        // "Cód. Cliente" stops short of "Cliente" nine columns on.
        QCOMPARE(lineOf(document, 0, 4),
                 (QStringList{"1:Cod. Cli", "10:Cliente", "70:CPF", "85:Valor"}));
        QCOMPARE(lineOf(document, 0, 6),
                 (QStringList{"1:1", "10:ANA LIMA", "70:123.456.789-00", "85:   175,50"}));
        // Without kits it prints zero, and without its accent.
        QCOMPARE(lineOf(document, 0, 9),
                 (QStringList{"1:2", "10:BRUNO SA", "70:987.654.321-00", "85:     0,00"}));
        QCOMPARE(lineOf(document, 0, 15), (QStringList{"1:Total:", "85:   175,50"}));
    }

    void clientSearchByCpfMatchesTheStoredDots()
    {
        open("TfrmRelClientes");
        typeInto(screen->edtPesquisa, "ANA");
        QCOMPARE(listed("codcli"), QList<qint64>{1});
        // A new choice takes effect with the next change of the text.
        QTest::mouseClick(screen->findChild<QRadioButton *>("rbCPF"), Qt::LeftButton);
        QCOMPARE(listed("codcli"), QList<qint64>{1});
        typeInto(screen->edtPesquisa, "123");
        // "123" is in both 123.456.789-00 and 555.123.000-11.
        QCOMPARE(listed("codcli"), (QList<qint64>{1, 3}));
        typeInto(screen->edtPesquisa, "456.789-");
        // The dots and dash typed must match the stored text.
        QCOMPARE(listed("codcli"), (QList<qint64>{1}));
        // The print lists what the list shows.
        const ReportDocument &document = printed("Relação de Clientes");
        QCOMPARE(lineOf(document, 0, 6).value(1), QStringLiteral("10:ANA LIMA"));
        QCOMPARE(lineOf(document, 0, 9), (QStringList{"1:Total:", "85:   175,50"}));
    }

    void clientSearchTakesItsCharactersLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("codes");
        QTest::newRow("percent") << "50%" << QList<qint64>{3};
        // As a wildcard, "A_L" would match "ANA LIMA" (its "A L") and "CARLA 50%" (its "ARL").
        // Taken literally, it matches neither.
        QTest::newRow("underscore") << "A_L" << QList<qint64>{};
        QTest::newRow("quote") << "'" << QList<qint64>{};
        // Typed in lower case with its accent, the text still finds only "BRUNO SÁ".
        QTest::newRow("accent typed") << "Sá" << QList<qint64>{2};
    }
    void clientSearchTakesItsCharactersLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, codes);
        open("TfrmRelClientes");
        typeInto(screen->edtPesquisa, text);
        QCOMPARE(listed("codcli"), codes);
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    // ---- Shared ------------------------------------------------------------------------------

    void printingAnEmptyListGivesTheHeadingAndTitles_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("sales by route")
            << "TfrmRelRotas" << "Relação de Vendas por Rota" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("sales by representative") << "TfrmVendaRepresentante"
                                                 << "Relatório de Vendas por Representantes"
                                                 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("client list") << "TfrmRelClientes" << "Relação de Clientes"
                                     << QList<int>{1, 2, 3, 4, 5};
    }
    void printingAnEmptyListGivesTheHeadingAndTitles()
    {
        QFETCH(QString, className);
        QFETCH(QString, title);
        QFETCH(QList<int>, lines);
        open(className);
        // "NINGUEM" matches nothing on any of the three screens.
        typeInto(screen->edtPesquisa, "NINGUEM");
        QCOMPARE(list()->rowCount(), 0);
        const ReportDocument &document = printed(title);
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(usedLines(document, 0), lines);
        QVERIFY(!lineOf(document, 0, 4).isEmpty());
    }

    void escapeClosesTheScreen_data()
    {
        QTest::addColumn<QString>("className");
        QTest::newRow("sales by route") << "TfrmRelRotas";
        QTest::newRow("sales by representative") << "TfrmVendaRepresentante";
        QTest::newRow("client list") << "TfrmRelClientes";
    }
    void escapeClosesTheScreen()
    {
        QFETCH(QString, className);
        open(className);
        // Escape is sent from the search field.
        screen->edtPesquisa->setFocus();
        press(Qt::Key_Escape);
        // Polls until the QPointer turns null, since the screen may be destroyed only after the
        // key's event has returned.
        QTRY_VERIFY(screen.isNull());
    }

    void enterMovesThroughTheCriteria()
    {
        open("TfrmVendaRepresentante");
        screen->edtPesquisa->setFocus();
        // Return moves focus from the search field to the first date, then to the second.
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(screen->dtInicial));
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(screen->dtFinal));
        // Leaving the dates unchanged builds nothing again and says nothing.
        QVERIFY(env->dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestReportScreens)
#include "tst_reportscreens.moc"
