/*
 * Drives a block's kit page through its printing and declaration actions, and checks what a user
 * would see: the input boxes asked, their default texts, the messages shown and the pages of the
 * report preview. Each test starts from a fresh test database holding one block with two loaded
 * kits, a five-item kit with a photo and a forty-item kit without one, and it hosts the page in
 * its own window. Preview pages are written to PDF and their text is read back page by page, so
 * the checks see the text as printed. The merchandise declaration is checked by reading the saved
 * spreadsheet back with Python.
 */
#include "blocks/blockkitspage.h"
#include "blocks/kitsheetactions.h"
#include "core/paths.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "reports/bandedreport.h"
#include "reports/reportpreview.h"
#include "stores/blockstore.h"
#include "support/pdftext.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

// The scripted dialogs, also keeping each input box's default text.
class RememberingDialogs : public ScriptedDialogs
{
public:
    // Records the default before handing over, so the scripted answer is unchanged and defaults
    // lists every box's default in the order the boxes were asked.
    std::optional<QString> inputText(const QString &title, const QString &label,
                                     const QString &value) override
    {
        defaults << value;
        return ScriptedDialogs::inputText(title, label, value);
    }
    // Cleared by init next to the base dialogs' own clear(), so each test sees only its own boxes.
    QStringList defaults;
};



// Finds the first line of a page's PDF text that holds the sheet heading and collapses its
// whitespace, so a numbered sheet reads as the heading plus one space and its number. It returns
// an empty string when no line holds the heading.
QString headingOf(const QString &page)
{
    return page.split(u'\n').filter(QStringLiteral("CADASTRO DE REVENDEDOR")).value(0).simplified();
}

// Collects every report preview open as a top-level window. Previews are not children of the
// hosted page, so this is how the tests find and count them.
QList<report::ReportPreview *> previews()
{
    QList<report::ReportPreview *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<report::ReportPreview *>(window))
            found << preview;
    }
    return found;
}

} // namespace

class TestKitSheets : public QObject
{
    Q_OBJECT
private:
    // A fresh database environment per test, built in init and dropped in cleanup.
    std::unique_ptr<TestEnvironment> env;
    RememberingDialogs dialogs;
    // QPointer, so cleanup can delete the window through data() and the page it owns goes with it.
    QPointer<QWidget> host;
    BlockKitsPage *page = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    // Valid only after init has created the temporary folder.
    QTemporaryDir &dir() { return *folder; }

    Sql sql() const { return Sql(*env->conexao); }
    AppContext context()
    {
        return {*env->conexao, dialogs, env->user, env->installation, env->launcher};
    }

    // Inserts a kit and its items. Product codes are the kit code times 100 plus the item number:
    // kit 10's third item is 1003. Descriptions are zero-padded ("Anel 03"), and each item line is
    // worth 2 × (10 + i), so item 3 is worth 26.
    void addKit(int codkit, const QString &name, int items, const QString &foto = {})
    {
        sql().exec("insert into kits (codkit, descricaokit, dtkit, vltotal, foto) values "
                   "(?, ?, current_date, 100, ?)",
                   {codkit, name, foto.isEmpty() ? QVariant() : QVariant(foto)});
        for (int i = 1; i <= items; ++i) {
            const int codprod = codkit * 100 + i;
            sql().exec("insert into cadprod (codprod, descricao) values (?, ?)",
                       {codprod, QStringLiteral("Anel %1").arg(i, 2, 10, QChar(u'0'))});
            sql().exec("insert into itenskit (codkit, codprod, punit, qt, vlliq, psugestao) "
                       "values (?, ?, ?, ?, ?, ?)",
                       {codkit, codprod, 10.0 + i, 2, 2 * (10.0 + i), 25.0});
        }
    }
    // Loads the kit through BlockStore, as the application does, and returns the kitbloco key that
    // the sheet codes are built from. A failed load aborts the whole run through qFatal, because
    // no later check could mean anything.
    qint64 load(int codkit)
    {
        const blocks::KitLoad kit{1, codkit, 1, 100, 100};
        if (BlockStore(*env->conexao).loadKit(kit, env->user) != blocks::LoadOutcome::Loaded)
            qFatal("kit not loaded");
        return sql().scalar("select codkitbloco from kitbloco where codkit=?", {codkit})
            .toLongLong();
    }
    // Shows the page on the block that init inserts, inside a hosting window, and waits until that
    // window is active before any action is triggered.
    void open()
    {
        host = new QWidget;
        auto *layout = new QVBoxLayout(host);
        page = new BlockKitsPage(context(), host);
        layout->addWidget(page);
        page->showBlock(1);
        host->resize(1200, 500);
        host->show();
        QVERIFY(QTest::qWaitForWindowActive(host));
    }
    // Finds the kit's row in the page's kit query by code and selects it in the grid, which is
    // what the sheet and declaration actions work on.
    void selectKit(int codkit)
    {
        const int row = page->qryKits->findRow("codkit", codkit);
        QVERIFY(row >= 0);
        page->DBGrid1->selectRow(row);
    }
    // The sheets the preview shows, written to PDF and read back.
    QStringList previewedPages(report::ReportPreview *preview)
    {
        // Every call writes to the same file in the test's folder, replacing the previous
        // preview's PDF.
        const QString pdf = dir().filePath(QStringLiteral("preview.pdf"));
        if (!report::writePdf(preview->pages(), pdf))
            qFatal("PDF not written");
        return pdfTextPages(pdf);
    }

private slots:
    // Builds the shared fixture: a route, a representative, a promotion whose image name the
    // sheets carry, one active block that uses all three, and both kits loaded into it.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->signInAdministrator();
        folder = std::make_unique<QTemporaryDir>();
        dialogs.clear();
        dialogs.defaults.clear();
        env->launcher.opened.clear();
        sql().exec("insert into cadrotavenda (CodRotaVenda, Descricao) values (3, 'Norte 2')");
        sql().exec("insert into cadfunc (codfunc, nome, cpf) values "
                   "(4, 'Marta Souza', '123.456.789-09')");
        sql().exec("insert into cadpromocoes (codpromocao, descricao, nome_imagem) values "
                   "(5, 'Ciclo de maio', 'maio.bmp')");
        sql().exec("insert into cadbloco (codbloco, descricao, dtmontagem, ativo, codrota, "
                   "codfunc, codpromocao, dtsaida, qtkits) values "
                   "(1, 'BLOCO SUL', current_date, 'S', 3, 4, 5, '2026-05-04', 2)");
        // The photo is made at run time so that kit 10's stored foto path names a file that really
        // exists.
        QImage photo(320, 240, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(dir().filePath(QStringLiteral("kit10.jpg")), "JPEG"));
        addKit(10, QStringLiteral("KIT VERAO"), 5, dir().filePath(QStringLiteral("kit10.jpg")));
        addKit(11, QStringLiteral("KIT GRANDE"), 40);
        load(10);
        load(11);
        // The data directory is emptied and made again, so a declaration template copied by one
        // test is never found by the next; the "no template" case depends on it.
        QDir(dataDirectory()).removeRecursively();
        QDir().mkpath(dataDirectory());
    }
    // Previews are deleted by hand because nothing else owns them. A preview left open would be
    // counted by previews() in the next test.
    void cleanup()
    {
        for (report::ReportPreview *preview : previews())
            delete preview;
        delete host.data();
        page = nullptr;
        env.reset();
    }

    // Three sheets numbered from 41 give six preview pages. Each sheet is a header page with its
    // own number, followed by an item page.
    void numberedSheetsAskTwiceAndPreviewEachNumber()
    {
        open();
        selectKit(10);
        QVERIFY(page->ImprimirFicha->isEnabled());
        // Answers the two boxes in the order they are asked: the count first, then the first sheet
        // number.
        dialogs.inputs = {QStringLiteral("3"), QStringLiteral("41")};
        page->ImprimirFicha->trigger();
        QCOMPARE(dialogs.inputPrompts,
                 QStringList({QStringLiteral("Quantidade: Informe a quantidade de fichas a "
                                             "serem impressas"),
                              QStringLiteral("Número da primeira ficha: Informe o número da "
                                             "primeira ficha")}));
        // Neither box asks for a value on its own: the count is offered as 150 and the first
        // number as 1.
        QCOMPARE(dialogs.defaults, QStringList({QStringLiteral("150"), QStringLiteral("1")}));
        QCOMPARE(dialogs.messages.size(), 0);
        const auto shown = previews();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->pages().pageCount(), 6);
        const QStringList pages = previewedPages(shown.first());
        QCOMPARE(pages.size(), 6);
        // Sheet s spans pages 2s and 2s + 1. For s = 2 the header page is page 4 and is headed 43,
        // that is 41 + 2.
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(headingOf(pages[2 * s]), QStringLiteral("CADASTRO DE REVENDEDOR %1").arg(41 + s));
            QVERIFY(pages[2 * s].contains(QStringLiteral("Rota: Norte 2")));
            QVERIFY(pages[2 * s].contains(QStringLiteral("Marta Souza")));
            for (int i = 1; i <= 5; ++i)
                QCOMPARE(pages[2 * s + 1].count(QStringLiteral("Anel 0%1").arg(i)), 2);
            QVERIFY(!pages[2 * s + 1].contains(QStringLiteral("Anel 06")));
        }
        // The promotion goes to the sheet but is not printed.
        const auto &sheets = dynamic_cast<const report::banded::BandedDocument &>(
            shown.first()->pages());
        // Parameters of the third page, the second sheet's header. Only the header pages are
        // indexed here.
        QCOMPARE(sheets.parameters(2).value(QStringLiteral("promocao")),
                 QStringLiteral("Ciclo de maio"));
        QCOMPARE(sheets.parameters(2).value(QStringLiteral("imagem2")), QStringLiteral("maio.bmp"));
    }

    // The sheets name the kit as loaded in the block, and each item line the product's
    // stored code; a blank sheet has no sheet code.
    void sheetsCarryTheLoadedKitAndProductCodes()
    {
        // Products 1001 and 1003 are kit 10's first and third items. One stored code is
        // barcode-like and the other is not; both are expected on the item page exactly as stored.
        sql().exec("update cadprod set ean13=? where codprod=?", {"7891000315507", 1001});
        sql().exec("update cadprod set ean13=? where codprod=?", {"ANEL-77", 1003});
        const qint64 codkitbloco =
            sql().scalar("select codkitbloco from kitbloco where codkit=?", {10}).toLongLong();
        // The sheet code is the kitbloco key padded to six digits, followed by the sheet number:
        // key 5 and sheet 7 give K000005-0007, and the second sheet ends in -0008.
        const QString first = QStringLiteral("K%1-0007").arg(codkitbloco, 6, 10, QChar(u'0'));
        open();
        selectKit(10);
        dialogs.inputs = {QStringLiteral("2"), QStringLiteral("7")};
        page->ImprimirFicha->trigger();
        QCOMPARE(dialogs.messages.size(), 0);
        QCOMPARE(previews().size(), 1);
        const QStringList pages = previewedPages(previews().first());
        QCOMPARE(pages.size(), 4);
        QVERIFY2(pages[0].contains(first), qPrintable(pages[0]));
        QVERIFY(pages[2].contains(QString(first).replace(QStringLiteral("-0007"),
                                                         QStringLiteral("-0008"))));
        for (const QString &code : {QStringLiteral("7891000315507"), QStringLiteral("ANEL-77")})
            QVERIFY2(pages[1].contains(code), qPrintable(code));

        // The numbered preview is closed first, so the blank sheet's preview is the only one
        // found.
        delete previews().first();
        page->ImprimirFichasemBranco->trigger();
        QCOMPARE(previews().size(), 1);
        const QStringList blankPages = previewedPages(previews().first());
        QCOMPARE(blankPages.size(), 2);
        // A blank sheet has no number, so no text starting with this block's K prefix appears on
        // it. Its item page still shows the stored product codes.
        QVERIFY(!blankPages[0].contains(QStringLiteral("K%1-").arg(codkitbloco, 6, 10, QChar(u'0'))));
        QVERIFY(blankPages[1].contains(QStringLiteral("7891000315507")));
    }

    // Cancelling either box, or a number that is not whole, prints nothing.
    void nothingIsPrintedWhenTheBoxesRefuse_data()
    {
        // answers feeds the scripted input boxes in order, and a nullopt cancels a box. message is
        // the one text expected, or empty when nothing may be said at all.
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<QString>("message");
        QTest::newRow("first cancelled") << QList<std::optional<QString>>{std::nullopt}
                                         << QString();
        QTest::newRow("second cancelled")
            << QList<std::optional<QString>>{QStringLiteral("3"), std::nullopt} << QString();
        QTest::newRow("count not whole")
            << QList<std::optional<QString>>{QStringLiteral("2,5")}
            << QStringLiteral("\"2,5\" não é um número inteiro válido.");
        QTest::newRow("count not a number")
            << QList<std::optional<QString>>{QStringLiteral("dez")}
            << QStringLiteral("\"dez\" não é um número inteiro válido.");
        QTest::newRow("first not whole")
            << QList<std::optional<QString>>{QStringLiteral("3"), QStringLiteral("4.1")}
            << QStringLiteral("\"4.1\" não é um número inteiro válido.");
        // A count of zero or below is refused silently: nothing is printed and no message is
        // shown, unlike a count that is not a whole number.
        QTest::newRow("zero sheets")
            << QList<std::optional<QString>>{QStringLiteral("0"), QStringLiteral("1")}
            << QString();
        QTest::newRow("negative")
            << QList<std::optional<QString>>{QStringLiteral("-2"), QStringLiteral("1")}
            << QString();
        // Above the stated maximum the count is refused with a message, before the first-number
        // box is answered.
        QTest::newRow("too many")
            << QList<std::optional<QString>>{QStringLiteral("1000000"), QStringLiteral("1")}
            << QStringLiteral("Informe no máximo 10000 fichas de uma vez.");
    }
    void nothingIsPrintedWhenTheBoxesRefuse()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(QString, message);
        open();
        selectKit(10);
        dialogs.inputs = answers;
        page->ImprimirFicha->trigger();
        // No row opens a preview, and the only text shown is the expected message, if there is
        // one.
        QCOMPARE(previews().size(), 0);
        QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The blank sheet of the forty-item kit asks no question and still prints two pages.
    void aBlankSheetOfA40ItemKitListsItsFirst31()
    {
        open();
        selectKit(11);
        page->ImprimirFichasemBranco->trigger();
        QCOMPARE(dialogs.inputPrompts, QStringList());
        const auto shown = previews();
        QCOMPARE(shown.size(), 1);
        const QStringList pages = previewedPages(shown.first());
        QCOMPARE(pages.size(), 2);
        QCOMPARE(headingOf(pages[0]), QStringLiteral("CADASTRO DE REVENDEDOR"));
        // Items 1 to 31 appear twice each on the item page and items 32 to 40 not at all. The
        // total printed under them still covers all forty lines: 2 × (11 + … + 50) = 2 × 1220.
        for (int i = 1; i <= 40; ++i)
            QCOMPARE(pages[1].count(QStringLiteral("Anel %1").arg(i, 2, 10, QChar(u'0'))),
                     i <= 31 ? 2 : 0);
        // The totals are the whole kit's.
        QVERIFY(pages[1].contains(QStringLiteral("2.440,00")));   // 2 × (11 + ... + 50)
    }

    void aPhotoFileThatIsGoneIsSaidAndTheSheetPrintsWithout()
    {
        // Points kit 10's photo at a file that was never created in the test folder.
        sql().exec("update kits set foto=? where codkit=10", {dir().filePath("sumiu.jpg")});
        open();
        selectKit(10);
        page->ImprimirFichasemBranco->trigger();
        // Exactly one message is shown, and it names the missing file; the preview then opens
        // regardless.
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().text.contains(QStringLiteral("sumiu.jpg")));
        QCOMPARE(previews().size(), 1);
    }

    void theDeclarationIsFilledSavedAndOpened()
    {
        // The template is copied into the data directory, which init empties, from the source tree
        // named by an environment variable.
        QVERIFY(QFile::copy(qEnvironmentVariable("KAVELOR_SOURCE_DIR") +
                                QStringLiteral("/config/teste.xlsx"),
                            joinPath(dataDirectory(), QStringLiteral("teste.xlsx"))));
        open();
        selectKit(10);
        const QString saved = dir().filePath(QStringLiteral("declaracao"));
        // The save dialog returns a name without an extension. The check below shows that .xlsx is
        // added to it before the file is opened.
        dialogs.fileNames = {saved};
        page->DeclaracaodeMercadoria->trigger();
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(env->launcher.opened, QStringList{saved + QStringLiteral(".xlsx")});
        // Uses the system Python when it is at the usual path, or the first python3 on PATH
        // otherwise. The reading script needs openpyxl.
        const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        const QString read = toolOutput(
            python,
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl; ws = openpyxl.load_workbook(sys.argv[1]).active; "
                            "print('|'.join(str(ws[c].value) for c in "
                            "('D3','F3','I3','D5','C7','G7','A11','B11','C11','D11','E11','A15',"
                            "'A16','H50')))"),
             saved + QStringLiteral(".xlsx")});
        // Cells are read in the order the script lists them, and an empty cell prints as None. A16
        // being None shows that the item list stops after kit 10's fifth item, in A15. The last
        // cell holds the current year, so the expected text is built at run time.
        QCOMPARE(read.trimmed(),
                 QStringLiteral("2|Norte 2|04-mai-2026|Marta Souza|123.456.789-09|KIT VERAO|"
                                "Anel 01|11|2|Anel 01|7.7|Anel 05|None|%1")
                     .arg(QDate::currentDate().year()));
    }

    void theDeclarationWritesNothingWithoutANameOrTemplate_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("message");
        QTest::newRow("save dialog left empty") << QStringLiteral("teste.xlsx") << QString();
        // With no template in the data directory, the message says it was not found.
        QTest::newRow("no template") << QString() << QStringLiteral("não foi encontrado");
        // A template with only the .xls extension is refused with a message about the old format.
        QTest::newRow("only the old .xls") << QStringLiteral("teste.xls")
                                           << QStringLiteral("formato antigo");
    }
    void theDeclarationWritesNothingWithoutANameOrTemplate()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, message);
        // The "no template" row copies nothing, so the data directory stays as init left it:
        // empty.
        if (!templateName.isEmpty())
            QVERIFY(QFile::copy(qEnvironmentVariable("KAVELOR_SOURCE_DIR") +
                                    QStringLiteral("/config/teste.xlsx"),
                                joinPath(dataDirectory(), templateName)));
        open();
        selectKit(10);
        // An empty file name stands for the save dialog being left without a choice.
        dialogs.fileNames = {QString()};
        page->DeclaracaodeMercadoria->trigger();
        QCOMPARE(env->launcher.opened, QStringList());
        if (message.isEmpty()) {
            QCOMPARE(dialogs.texts(), QStringList());
        } else {
            QCOMPARE(dialogs.texts().size(), 1);
            QVERIFY2(dialogs.texts().first().contains(message), qPrintable(dialogs.texts().first()));
        }
        // In every case no spreadsheet is written to the test folder and nothing is opened.
        QCOMPARE(QDir(dir().path()).entryList({QStringLiteral("*.xlsx")}), QStringList());
    }
};

QTEST_MAIN(TestKitSheets)
#include "tst_kitsheets.moc"
