/*
 * Drives the promotions screen through its widgets against a fresh test environment for each test
 * function, seeded with six promotions whose first and last days are offsets from the day the test
 * object was built. The private helpers insert rows, open and show the screen, read the
 * descriptions its query grid lists, and write a JPEG into a temporary folder. File choices are
 * fed to the environment's dialog recorder, and messages are read back from it instead of being
 * shown. Each test checks the screen's widgets, the stored rows and the recorded messages
 * together, and cleanup deletes the screen before resetting the environment it was built from.
 */
#include "app/fieldfactory.h"
#include "core/livetable.h"
#include "core/querygridmodel.h"
#include "core/sql.h"
#include "registries/frmpromocoes.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestPromocoes : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in init and reset in cleanup, so every test function starts from the six rows
    // inserted there; refusedSaveKeepsTheRowBeingTyped counts on exactly six even though
    // newPromotionKeepsItsPeriodAndIsListed runs earlier and inserts one.
    std::unique_ptr<TestEnvironment> env;
    // Guarded pointer: it turns null if the screen is destroyed elsewhere, and the delete in
    // cleanup then does nothing.
    QPointer<TfrmPromocoes> screen;
    QTemporaryDir temp;
    // Set once when the test object is built; every offset in the rows and date filters counts
    // from it, e.g. addPromotion("VERAO", -10, 20) runs from ten days ago to twenty days ahead.
    const QDate today = QDate::currentDate();

    Sql sql() { return Sql(*env->conexao); }
    void open()
    {
        screen = new TfrmPromocoes(env->context());
        screen->resize(1100, 650);
        screen->show();
        // Key presses and typing in the tests need the active window; on a timeout QVERIFY returns
        // from open and the calling test fails.
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    void addPromotion(const QVariant &descricao, int startOffset, int endOffset,
                      const QVariant &image = {})
    {
        // The default image argument is an invalid QVariant, so nome_imagem is stored as null,
        // which the picture tests check with isNull.
        sql().exec("insert into cadpromocoes (descricao, dtinicio, dtfim, nome_imagem) "
                   "values (?, ?, ?, ?)",
                   {descricao, today.addDays(startOffset), today.addDays(endOffset), image});
    }
    QStringList listed()
    {
        QStringList names;
        // Rows are read in the order the screen's query returns them, and the tests compare whole
        // lists in that order.
        for (int r = 0; r < screen->qryPromocoes->rowCount(); ++r)
            names << screen->qryPromocoes->value(r, "descricao").toString();
        return names;
    }
    int rowOf(const QString &descricao)
    {
        return listed().indexOf(descricao);
    }
    QString writeJpeg(const QString &name)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = temp.filePath(name);
        image.save(path, "JPEG");
        return path;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // Relative to today: VERAO −10..20, INVERNO ANTIGO −200..−150, PRIMAVERA 5..40, the
        // unnamed row −3..3, D'AGUA 50% −30..−1 and DIA 50 ANOS −40..−2; the quote and percent
        // sign serve the search cases.
        addPromotion("VERAO", -10, 20);
        addPromotion("INVERNO ANTIGO", -200, -150);
        addPromotion("PRIMAVERA", 5, 40);           // starts in the future
        // A string-typed but null variant, so descricao is stored as null rather than as an empty
        // string.
        addPromotion(QVariant(QMetaType(QMetaType::QString)), -3, 3);  // no description
        addPromotion("D'AGUA 50%", -30, -1);
        addPromotion("DIA 50 ANOS", -40, -2);
        open();
    }
    void cleanup()
    {
        delete screen.data();
        env.reset();
    }

    void opensOnTheLastFourMonthsOfStarts()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Promoções"));
        QCOMPARE(screen->btnSair->text(), QStringLiteral("Sair [ESC]"));
        QCOMPARE(pickedDate(screen->dtPesquisaInicio), today.addDays(-120));
        QCOMPARE(pickedDate(screen->dtPesquisaFim), today);
        QVERIFY(screen->rgFiltroData->button(TfrmPromocoes::FiltroInicio)->isChecked());
        // Only starts inside −120..0 are listed: VERAO (−10), D'AGUA 50% (−30), DIA 50 ANOS (−40);
        // INVERNO ANTIGO (−200) and PRIMAVERA (5) fall outside, and the unnamed row, though it
        // starts at −3, is not listed either.
        QCOMPARE(listed(), (QStringList{"VERAO", "D'AGUA 50%", "DIA 50 ANOS"}));
        // Until Novo is pressed or a row is opened, the details stay read-only and only Novo is
        // offered.
        QVERIFY(!screen->detailArea()->isEnabled());
        QVERIFY(screen->btnNovo->isEnabled() && !screen->btnSalvar->isEnabled());
    }

    void searchCases_data()
    {
        QTest::addColumn<bool>("byEnd");
        QTest::addColumn<int>("firstOffset");
        QTest::addColumn<int>("lastOffset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("contains the text anywhere")
            << false << -120 << 0 << "50" << QStringList{"D'AGUA 50%", "DIA 50 ANOS"};
        QTest::newRow("a quote finds what holds it")
            << false << -120 << 0 << "'" << QStringList{"D'AGUA 50%"};
        // DIA 50 ANOS holds "50" but not "50%", so finding D'AGUA 50% alone shows the % is matched
        // as a character, not as a wildcard.
        QTest::newRow("a percent sign is taken literally")
            << false << -120 << 0 << "50%" << QStringList{"D'AGUA 50%"};
        // Last days inside −5..0: D'AGUA 50% (−1) and DIA 50 ANOS (−2); VERAO ends at 20 and the
        // unnamed row at 3.
        QTest::newRow("by the last day")
            << true << -5 << 0 << "" << QStringList{"D'AGUA 50%", "DIA 50 ANOS"};
        // INVERNO ANTIGO ends exactly at −150 and DIA 50 ANOS exactly at −2, while D'AGUA 50% ends
        // at −1, one day past the range.
        QTest::newRow("by the last day, both ends included")
            << true << -150 << -2 << "" << QStringList{"INVERNO ANTIGO", "DIA 50 ANOS"};
        // A reversed range lists nothing, and searchCases also checks that it raises no message.
        QTest::newRow("first date after the second") << false << 0 << -120 << "" << QStringList{};
    }
    void searchCases()
    {
        QFETCH(bool, byEnd);
        QFETCH(int, firstOffset);
        QFETCH(int, lastOffset);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        screen->rgFiltroData->button(byEnd ? TfrmPromocoes::FiltroFim
                                           : TfrmPromocoes::FiltroInicio)
            ->click();
        screen->dtPesquisaInicio->setDate(today.addDays(firstOffset));
        screen->dtPesquisaFim->setDate(today.addDays(lastOffset));
        // The choice and the dates apply at the next search: typing runs it.
        typeInto(screen->edtPesquisa, text.isEmpty() ? "X" : text);
        // Clearing changes the text again, so the search runs once more with no text; the "X" only
        // serves to start a search when the case's text is empty.
        if (text.isEmpty())
            screen->edtPesquisa->clear();
        QCOMPARE(listed(), expected);
        // No case, the reversed range included, may show a message.
        QVERIFY(env->dialogs.messages.isEmpty());
    }

    void choosingAnotherDateColumnWaitsForTheNextSearch()
    {
        screen->rgFiltroData->button(TfrmPromocoes::FiltroFim)->click();
        QCOMPARE(listed(), (QStringList{"VERAO", "D'AGUA 50%", "DIA 50 ANOS"}));
        // VERAO, INVERNO ANTIGO and PRIMAVERA hold a V, but their last days, 20, −150 and 40, all
        // fall outside −120..0.
        typeInto(screen->edtPesquisa, "V");
        // VERAO ends in the future, so it leaves a list of last days up to today.
        QCOMPARE(listed(), QStringList{});
    }

    void newPromotionKeepsItsPeriodAndIsListed()
    {
        // Novo opens the details tab, enables editing and disables Sair until the row is saved or
        // cancelled.
        screen->btnNovo->click();
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        QVERIFY(screen->detailArea()->isEnabled());
        QVERIFY(!screen->btnSair->isEnabled());
        // Typed in lower case; the row is looked up and listed as NATAL FELIZ, so the description
        // is stored in upper case.
        QTest::keyClicks(screen->edtDescricao, "natal feliz");
        screen->dtInicio->setDate(today.addDays(-1));
        screen->dtFim->setDate(today.addDays(30));
        screen->btnSalvar->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        const auto row = sql().firstRow("select * from cadpromocoes where descricao='NATAL FELIZ'");
        QVERIFY(row);
        QCOMPARE(row->value("dtinicio").toDate(), today.addDays(-1));
        QCOMPARE(row->value("dtfim").toDate(), today.addDays(30));
        // A new promotion is stored with aberta set to S.
        QCOMPARE(row->value("aberta").toString(), QStringLiteral("S"));
        // It starts at −1, inside the default window, so the refreshed list shows it.
        QVERIFY(listed().contains("NATAL FELIZ"));
        QVERIFY(!screen->detailArea()->isEnabled());
        QVERIFY(screen->btnNovo->isEnabled());
    }

    void pictureIsWrittenAsABitmapAndStoredBySalvar()
    {
        // Two levels that do not exist yet, so the screen has to create the folder before writing
        // into it.
        const QString folder = temp.path() + "/novas/fotos/";
        sql().exec("update cadparametos set fotos=?", {folder});
        const QString jpeg = writeJpeg("cartaz.jpg");
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        doubleClickRow(screen->DBGrid1, rowOf("VERAO"));
        screen->btnAlterar->click();
        // The recorded dialog answers the next file request with this JPEG.
        env->dialogs.fileNames = {jpeg};
        screen->btnSelecionarImagem->click();
        // The missing folder is named to the user, then made.
        QCOMPARE(env->dialogs.texts(), QStringList{folder});
        QVERIFY(QDir(folder).exists());
        const QStringList written = QDir(folder).entryList({"*.bmp"}, QDir::Files);
        QCOMPARE(written.size(), 1);
        // One bitmap per chosen picture, named with eight digits, an underscore and six digits.
        QVERIFY(QRegularExpression("^\\d{8}_\\d{6}\\.bmp$").match(written.first()).hasMatch());
        QVERIFY(!QImage(folder + written.first()).isNull());
        QVERIFY(!screen->imgImagem->pixmap().isNull());
        // Not stored until Salvar.
        QVERIFY(sql().scalar("select nome_imagem from cadpromocoes where descricao='VERAO'")
                    .isNull());
        screen->btnSalvar->click();
        // The stored name is the full path: the photo folder from cadparametos followed by the
        // written file name.
        QCOMPARE(sql().scalar("select nome_imagem from cadpromocoes where descricao='VERAO'")
                     .toString(),
                 folder + written.first());
    }

    void pictureThatIsNoJpegChangesNothing()
    {
        // The folder already exists, so the only message expected is the one about the file not
        // being a JPEG.
        sql().exec("update cadparametos set fotos=?", {temp.path() + "/"});
        // Text saved with a .jpg name, so the check must look at the content rather than the
        // extension.
        QFile text(temp.filePath("nota.jpg"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("não é imagem");
        text.close();
        doubleClickRow(screen->DBGrid1, rowOf("VERAO"));
        screen->btnAlterar->click();
        env->dialogs.fileNames = {text.fileName()};
        screen->btnSelecionarImagem->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY(env->dialogs.messages.first().text.contains("JPEG"));
        QVERIFY(QDir(temp.path()).entryList({"*.bmp"}, QDir::Files).isEmpty());
        QVERIFY(screen->table().value("nome_imagem").isNull());
        // Cancelling the file dialog changes nothing either.
        env->dialogs.clear();
        // An empty file name stands for a cancelled file dialog.
        env->dialogs.fileNames = {QString()};
        screen->btnSelecionarImagem->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        QVERIFY(screen->table().value("nome_imagem").isNull());
    }

    void openingFromTheListShowsThePicture_data()
    {
        QTest::addColumn<QString>("image");   // "good", "missing" or empty
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("errors");
        QTest::newRow("picture there") << "good" << true << 0;
        QTest::newRow("picture file gone") << "missing" << false << 1;
        QTest::newRow("no picture") << "" << false << 0;
    }
    void openingFromTheListShowsThePicture()
    {
        QFETCH(QString, image);
        QFETCH(bool, shown);
        QFETCH(int, errors);
        QString path;
        // "good" writes a readable bitmap, "missing" names a path never written, and an empty
        // value leaves nome_imagem null.
        if (image == "good") {
            path = temp.filePath("boa.bmp");
            QImage picture(20, 20, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QVERIFY(picture.save(path, "BMP"));
        } else if (image == "missing") {
            path = temp.filePath("sumiu.bmp");
        }
        sql().exec("update cadpromocoes set nome_imagem=? where descricao='DIA 50 ANOS'",
                   {path.isEmpty() ? QVariant() : QVariant(path)});
        screen->pgcPrincipal->setCurrentWidget(screen->tabListagem);
        doubleClickRow(screen->DBGrid1, rowOf("DIA 50 ANOS"));
        QCOMPARE(screen->pgcPrincipal->currentWidget(), screen->tabDetalhes);
        // Opening from the list only shows the row; editing needs Alterar.
        QVERIFY(!screen->detailArea()->isEnabled());
        QCOMPARE(screen->edtDescricao->text(), QStringLiteral("DIA 50 ANOS"));
        QCOMPARE(!screen->imgImagem->pixmap().isNull(), shown);
        QCOMPARE(env->dialogs.messages.size(), errors);
    }

    void refusedSaveKeepsTheRowBeingTyped()
    {
        // MySQL-style trigger that rejects every insert with a message containing "recusada",
        // which the screen shows as its error.
        sql().exec("create trigger recusa_promocao before insert on cadpromocoes for each row "
                   "signal sqlstate '45000' set message_text = 'promoção recusada'");
        screen->btnNovo->click();
        QTest::keyClicks(screen->edtDescricao, "RECUSADA");
        screen->btnSalvar->click();
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY2(env->dialogs.messages.first().text.contains("recusada"),
                 qPrintable(env->dialogs.messages.first().text));
        // After the refusal the screen stays in editing with the typed text, so the user can retry
        // or cancel.
        QVERIFY(screen->btnSalvar->isEnabled());
        QVERIFY(screen->btnCancelar->isEnabled());
        QVERIFY(!screen->btnSair->isEnabled());
        QVERIFY(screen->detailArea()->isEnabled());
        QCOMPARE(screen->edtDescricao->text(), QStringLiteral("RECUSADA"));
        screen->btnCancelar->click();
        QVERIFY(!screen->detailArea()->isEnabled());
        // Still the six rows from init: neither the refused Salvar nor Cancelar inserted anything.
        QCOMPARE(sql().scalar("select count(*) from cadpromocoes").toInt(), 6);
    }

    void keysRunTheOfferedButtons()
    {
        screen->activateWindow();
        // F1 starts a new row as Novo does.
        press(Qt::Key_F1);
        QVERIFY(screen->table().isEditing());
        QVERIFY(screen->detailArea()->isEnabled());
        // Esc is not offered while a row is typed.
        press(Qt::Key_Escape);
        QVERIFY(screen->isVisible());
        // F4 leaves editing and offers Novo again.
        press(Qt::Key_F4);
        QVERIFY(!screen->table().isEditing());
        QVERIFY(screen->btnNovo->isEnabled());
    }

    void excluirDeletesTheCurrentPromotionAtOnce()
    {
        doubleClickRow(screen->DBGrid1, rowOf("DIA 50 ANOS"));
        screen->btnAlterar->click();
        // Excluir deletes at once, with no confirmation message recorded.
        screen->btnExcluir->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(sql().scalar("select count(*) from cadpromocoes where descricao='DIA 50 ANOS'")
                     .toInt(),
                 0);
        QVERIFY(!listed().contains("DIA 50 ANOS"));
        QVERIFY(screen->btnNovo->isEnabled());
    }
};

QTEST_MAIN(TestPromocoes)
#include "tst_promocoes.moc"
