/*
 * Drives the company registration screen and its CNPJ check through a live test database. The
 * checkCnpj rows run on their own, while the screen tests click buttons, type into fields and read
 * back both the widgets and the cadempresa table. init builds a fresh TestEnvironment before each
 * test, empties cadempresa and points the photos folder at the temporary directory, then opens the
 * screen. cleanup deletes the screen before the environment and removes the photos folder.
 * Messages and file choices go through env->dialogs, so tests queue file names there and read back
 * the recorded messages.
 */
#include "core/livetable.h"
#include "core/sql.h"
#include "registries/cnpj.h"
#include "registries/frmcadastroempresa.h"
#include "support/screendriver.h"
#include "support/testdatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kav;
using namespace kav::test;

// Registering CnpjCheck lets it serve as a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(kav::CnpjCheck)

class TestCadastroEmpresa : public QObject
{
    Q_OBJECT
private:
    // Rebuilt in init and reset in cleanup, so no connection or recorded dialog carries over
    // between tests.
    std::unique_ptr<TestEnvironment> env;
    // QPointer turns null if the widget is destroyed elsewhere, so deleting screen.data() is
    // harmless when no screen is open.
    QPointer<TfrmCadastroEmpresa> screen;
    // Lives as long as the test object, so the bitmaps written here stay on disk across tests;
    // cleanup clears only the fotos subfolder.
    QTemporaryDir temp;

    // Wraps the environment's connection anew on each call, so it always reflects the current env.
    Sql sql() { return Sql(*env->conexao); }
    void open()
    {
        // Only one screen exists at a time; reopening reloads the stored row, which tests use to
        // prove a save reached the database.
        delete screen.data();
        screen = new TfrmCadastroEmpresa(env->context());
        screen->resize(1100, 650);
        screen->show();
        // Waiting for activation lets later focus and key events reach the screen.
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }
    QString writeBitmap(const QString &name, Qt::GlobalColor colour)
    {
        // A 30x30 solid-colour image; the colour lets a test tell afterwards which of two
        // same-named files ended up stored.
        QImage image(30, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = temp.filePath(name);
        image.save(path, "BMP");
        return path;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // With no row, the first Alterar has to insert rather than edit.
        sql().exec("delete from cadempresa");
        // The trailing slash matters if the screen joins this folder directly with a file name.
        sql().exec("update cadparametos set fotos=?", {temp.path() + "/fotos/"});
        open();
    }
    void cleanup()
    {
        // The screen is deleted before the environment whose context it was built with.
        delete screen.data();
        env.reset();
        // Without this, a logo stored by one test would trigger "already exists" in the next.
        QDir(temp.path() + "/fotos").removeRecursively();
    }

    void cnpjCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<CnpjCheck>("expected");
        // Masked and bare-digit forms must both pass. Blanks anywhere in the base or the check
        // digits make the number Invalid, and only an empty string or an all-blank mask counts as
        // Empty.
        QTest::newRow("valid, masked") << "11.222.333/0001-81" << CnpjCheck::Valid;
        QTest::newRow("valid, digits only") << "11222333000181" << CnpjCheck::Valid;
        QTest::newRow("first digit computed as 10 is 0") << "79.190.007/9190-02"
                                                          << CnpjCheck::Valid;
        QTest::newRow("first digit computed as 11 is 0") << "00.000.083/7832-02"
                                                          << CnpjCheck::Valid;
        QTest::newRow("wrong first check digit") << "11.222.333/0001-71" << CnpjCheck::Invalid;
        QTest::newRow("wrong second check digit") << "11.222.333/0001-80" << CnpjCheck::Invalid;
        QTest::newRow("check digits left blank") << "11.222.333/0001-  " << CnpjCheck::Invalid;
        QTest::newRow("a base digit missing") << "11.222.33 /0001-81" << CnpjCheck::Invalid;
        QTest::newRow("nothing typed") << "  .   .   /    -  " << CnpjCheck::Empty;
        QTest::newRow("empty") << "" << CnpjCheck::Empty;
    }
    void cnpjCheck()
    {
        QFETCH(QString, typed);
        QFETCH(CnpjCheck, expected);
        QCOMPARE(checkCnpj(typed), expected);
    }

    void opensViewingWithEveryFieldLocked()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro da Empresa"));
        QVERIFY(screen->btnAlterar->isEnabled() && screen->btnSair->isEnabled());
        QVERIFY(!screen->btnSalvar->isEnabled() && !screen->btnCancelar->isEnabled());
        QVERIFY(!screen->btnProcurarImagem->isEnabled());
        for (QWidget *field : screen->fields())
            QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
    }

    // Because init emptied the table, the first Alterar enters Insert and the second enters Edit
    // on the same row.
    void firstEditarCreatesTheRowAndTheNextEditsIt()
    {
        screen->btnAlterar->click();
        QVERIFY(screen->table().state() == LiveTable::State::Insert);
        for (QWidget *field : screen->fields())
            QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
        QVERIFY(screen->btnProcurarImagem->isEnabled());
        QVERIFY(!screen->btnSair->isEnabled());
        typeInto(screen->edtRazaoSocial, "bijuterias modelo ltda");
        typeInto(screen->edtEmail, "Contato@Modelo.COM");
        screen->chkAliqEspecifica->setChecked(true);
        screen->btnSalvar->click();
        // An empty message list means the save went through without warnings or errors.
        QVERIFY(env->dialogs.messages.isEmpty());
        QCOMPARE(sql().scalar("select count(*) from cadempresa").toInt(), 1);
        auto row = sql().firstRow("select * from cadempresa");
        // Saving upper-cases the company name and lower-cases the e-mail; a checked box is stored
        // as "S".
        QCOMPARE(row->value("razaosocial").toString(), QStringLiteral("BIJUTERIAS MODELO LTDA"));
        QCOMPARE(row->value("email").toString(), QStringLiteral("contato@modelo.com"));
        QCOMPARE(row->value("AliqEspecifica").toString(), QStringLiteral("S"));
        // After a successful save the screen returns to viewing, with fields and the image button
        // locked again.
        QVERIFY(!screen->edtEmail->isEnabled());
        QVERIFY(!screen->btnProcurarImagem->isEnabled());

        screen->btnAlterar->click();
        QVERIFY(screen->table().state() == LiveTable::State::Edit);
        typeInto(screen->edtFantasia, "modelo");
        screen->btnSalvar->click();
        // Editing must update the existing row rather than add a second one.
        QCOMPARE(sql().scalar("select count(*) from cadempresa").toInt(), 1);
        row = sql().firstRow("select * from cadempresa");
        QCOMPARE(row->value("fantasia").toString(), QStringLiteral("MODELO"));
        QCOMPARE(row->value("razaosocial").toString(), QStringLiteral("BIJUTERIAS MODELO LTDA"));

        // A fresh screen shows the stored row.
        open();
        QCOMPARE(screen->edtFantasia->text(), QStringLiteral("MODELO"));
    }

    void cancelarDropsTheChanges()
    {
        // Inserted before open so the screen loads it as the current row.
        sql().exec("insert into cadempresa (razaosocial) values ('ANTIGA')");
        open();
        screen->btnAlterar->click();
        typeInto(screen->edtRazaoSocial, "NOVA");
        screen->btnCancelar->click();
        // Cancel restores the loaded value on screen and writes nothing to the table.
        QCOMPARE(screen->edtRazaoSocial->text(), QStringLiteral("ANTIGA"));
        QCOMPARE(sql().scalar("select razaosocial from cadempresa").toString(),
                 QStringLiteral("ANTIGA"));
        QVERIFY(!screen->edtRazaoSocial->isEnabled());
    }

    void leavingCnpjChecksIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("warned");
        QTest::newRow("valid") << "11222333000181" << false;
        QTest::newRow("wrong") << "11222333000182" << true;
        QTest::newRow("left empty") << "" << false;
    }
    void leavingCnpjChecksIt()
    {
        QFETCH(QString, typed);
        QFETCH(bool, warned);
        screen->btnAlterar->click();
        screen->edtCnpj->setFocus();
        QTRY_VERIFY(screen->edtCnpj->hasFocus());
        // Starting at position 0 makes the typed characters fill the field from its first place.
        screen->edtCnpj->setCursorPosition(0);
        if (!typed.isEmpty())
            QTest::keyClicks(screen->edtCnpj, typed);
        // Confirms the typing reached the field: any input leaves it non-Empty, and no input
        // leaves it Empty.
        QCOMPARE(checkCnpj(screen->edtCnpj->text()) == CnpjCheck::Empty, typed.isEmpty());
        // Leaving the field by Tab is what triggers the check.
        QTest::keyClick(screen->edtCnpj, Qt::Key_Tab);
        if (warned) {
            QCOMPARE(env->dialogs.texts(), QStringList{"Existe um erro do CNPJ informado"});
            // After the warning, focus is pulled back to CNPJ; with no warning it moves on to
            // edtIe.
            QTRY_VERIFY(screen->edtCnpj->hasFocus());
        } else {
            QVERIFY(env->dialogs.messages.isEmpty());
            QTRY_VERIFY(screen->edtIe->hasFocus());
        }
        // A wrong number may still be saved; the check only tells.
        screen->btnSalvar->click();
        // Holds for all three rows because each test starts with an empty table.
        QCOMPARE(sql().scalar("select count(*) from cadempresa").toInt(), 1);
    }

    void logoIsCopiedUnderItsNameAndNeverOverwritten()
    {
        const QString first = writeBitmap("logo.bmp", Qt::blue);
        screen->btnAlterar->click();
        // The next file chooser will return this path.
        env->dialogs.fileNames = {first};
        screen->btnProcurarImagem->click();
        QVERIFY(env->dialogs.messages.isEmpty());
        // The file is copied into fotos under its own name, and the table keeps only the name.
        const QString stored = temp.path() + "/fotos/logo.bmp";
        QVERIFY(QFile::exists(stored));
        QCOMPARE(screen->table().value("logotipo").toString(), QStringLiteral("logo.bmp"));
        QVERIFY(!screen->imgLogo->pixmap().isNull());
        screen->btnSalvar->click();
        QCOMPARE(sql().scalar("select logotipo from cadempresa").toString(),
                 QStringLiteral("logo.bmp"));

        // Another file of the same name: told, and the one there is kept and used.
        QDir(temp.path()).mkdir("outra");
        const QString second = writeBitmap("outra/logo.bmp", Qt::red);
        screen->btnAlterar->click();
        env->dialogs.fileNames = {second};
        screen->btnProcurarImagem->click();
        QCOMPARE(env->dialogs.texts(), QStringList{"Esta foto já existe."});
        QCOMPARE(env->dialogs.messages.first().title, QStringLiteral("Atenção!"));
        QCOMPARE(env->dialogs.messages.first().icon, Dialogs::Icon::Critical);
        // Still blue, so the red second file did not replace the stored one.
        QCOMPARE(QImage(stored).pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(screen->table().value("logotipo").toString(), QStringLiteral("logo.bmp"));
        screen->btnSalvar->click();

        // The stored logo shows when the screen opens.
        open();
        QVERIFY(!screen->imgLogo->pixmap().isNull());
    }

    void refusedSaveKeepsEditing()
    {
        sql().exec("insert into cadempresa (razaosocial) values ('ANTIGA')");
        // The trigger makes every update on cadempresa fail with this message text, while the
        // earlier insert still succeeds.
        sql().exec("create trigger recusa_empresa before update on cadempresa for each row "
                   "signal sqlstate '45000' set message_text = 'empresa recusada'");
        open();
        screen->btnAlterar->click();
        typeInto(screen->edtRazaoSocial, "NOVA");
        screen->btnSalvar->click();
        // Exactly one message appears, carrying the database's error text.
        QCOMPARE(env->dialogs.messages.size(), 1);
        QVERIFY2(env->dialogs.messages.first().text.contains("recusada"),
                 qPrintable(env->dialogs.messages.first().text));
        // A refused save leaves the screen in editing mode, with Sair locked and the typed value
        // kept.
        QVERIFY(screen->btnSalvar->isEnabled() && screen->btnCancelar->isEnabled());
        QVERIFY(!screen->btnSair->isEnabled());
        QVERIFY(screen->edtRazaoSocial->isEnabled());
        QCOMPARE(screen->edtRazaoSocial->text(), QStringLiteral("NOVA"));
    }

    void altLettersPressTheButtons()
    {
        screen->activateWindow();
        screen->btnAlterar->setFocus();
        QTRY_VERIFY(screen->btnAlterar->hasFocus());
        // A mnemonic presses its button as a short animated click.
        press(Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(screen->btnSalvar->isEnabled());
        // Alt+C presses Cancelar, which must leave the table out of editing.
        press(Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(screen->btnAlterar->isEnabled());
        QVERIFY(!screen->table().isEditing());
    }
};

// Creates the application and runs each private slot as a test; the moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestCadastroEmpresa)
#include "tst_cadastroempresa.moc"
