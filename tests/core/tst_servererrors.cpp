/*
 * Checks how DbError turns a server error code and text into what the user sees. Table-driven
 * cases call fromServer directly: common codes must give a Portuguese sentence that leaves out the
 * server text, while keeping the code and the raw text as details. Other codes, including 0, keep
 * the server text as the message and have empty details. A live test then causes a real duplicate
 * key and a real lock wait on the test database, and catches each one through guarded so the
 * dialogs recorder keeps the error box. It needs a second connection to hold the row, so the
 * lock-wait half is skipped when that workstation sits on another cluster node.
 */
#include "core/errors.h"
#include "core/sql.h"
#include "support/otherworkstation.h"
#include "support/testdatabase.h"

#include <QtTest>
#include <chrono>
#include <thread>

using namespace kav;
using namespace kav::test;

// The errors users meet day to day read in Portuguese, with the server's own text kept as the
// box's details; the others show the server's text as it came.
class TestServerErrors : public QObject
{
    Q_OBJECT
private slots:
    void commonErrorsGetASentence_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("serverText");
        QTest::addColumn<QString>("sentence");  // a part of the message that must be there

        QTest::newRow("gone away") << 2006 << "MySQL server has gone away"
                                   << "A conexão com o servidor de banco de dados caiu";
        QTest::newRow("lost connection")
            << 2013 << "Lost connection to server during query"
            << "A conexão com o servidor de banco de dados foi perdida";
        // Codes 2002 and 2003 share one sentence, and only that shared prefix is checked, so the
        // socket path or host in the server text may vary.
        QTest::newRow("no socket")
            << 2002 << "Can't connect to local server through socket '/x/mysqld.sock' (2)"
            << "Não foi possível conectar ao servidor de banco de dados";
        QTest::newRow("no host") << 2003 << "Can't connect to server on 'loja' (111)"
                                 << "Não foi possível conectar ao servidor de banco de dados";
        QTest::newRow("lock wait")
            << 1205 << "Lock wait timeout exceeded; try restarting transaction"
            << "O registro está em uso em outra estação. Tente novamente.";
        // Only the end of the sentence is fixed, so whatever comes before "foi desfeita" is free
        // to vary.
        QTest::newRow("deadlock or certification")
            << 1213 << "Deadlock found when trying to get lock; try restarting transaction"
            << "foi desfeita; nada foi gravado. Tente novamente.";
        QTest::newRow("duplicate key") << 1062 << "Duplicate entry '7' for key 'PRIMARY'"
                                       << "Já existe um registro com este valor";
        QTest::newRow("too long, named column")
            << 1406 << "Data too long for column 'senha' at row 1"
            << "O texto do campo \"senha\" é mais longo do que o banco de dados aceita";
        // The same code 1406 with no quoted column must fall back to a generic sentence that names
        // no field.
        QTest::newRow("too long, no column")
            << 1406 << "Data too long" << "O texto digitado é mais longo";
        // The field named is the last part of a backtick-qualified name, so
        // `beleza`.`cadbanco`.`banco` must come out as "banco".
        QTest::newRow("incorrect string, qualified column")
            << 1366
            << "Incorrect string value: '\\xF0\\x9F\\x98\\x80' for column `beleza`.`cadbanco`."
               "`banco` at row 1"
            << "O valor do campo \"banco\" tem caracteres que o banco de dados não aceita";
        QTest::newRow("out of range") << 1264 << "Out of range value for column 'qt' at row 1"
                                      << "O número do campo \"qt\" está fora da faixa";
        QTest::newRow("no right on schema")
            << 1044 << "Access denied for user 'loja'@'localhost' to database 'beleza'"
            << "não tem permissão para usar este banco de dados";
        QTest::newRow("wrong password")
            << 1045 << "Access denied for user 'loja'@'localhost' (using password: YES)"
            << "recusou o usuário ou a senha";
        // The schema name contains a dot yet must appear whole, unlike the qualified column above.
        QTest::newRow("unknown schema") << 1049 << "Unknown database 'loja.2'"
                                        << "O banco de dados \"loja.2\" não existe no servidor";
    }
    void commonErrorsGetASentence()
    {
        QFETCH(int, code);
        QFETCH(QString, serverText);
        QFETCH(QString, sentence);
        const DbError error = DbError::fromServer(code, serverText);
        QVERIFY2(error.message().contains(sentence), qPrintable(error.message()));
        // The raw server text may appear only in details(), never inside the sentence.
        QVERIFY2(!error.message().contains(serverText), qPrintable(error.message()));
        QCOMPARE(error.serverCode(), code);
        QCOMPARE(error.details(), serverText);
    }

    void otherErrorsKeepTheServersText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("serverText");
        QTest::newRow("unknown table") << 1146 << "Table 'beleza.semtabela' doesn't exist";
        QTest::newRow("division by zero") << 1365 << "Division by 0";
        // Code 0, with no server number at all, still takes the pass-through path.
        QTest::newRow("no number") << 0 << "Driver not loaded";
    }
    void otherErrorsKeepTheServersText()
    {
        QFETCH(int, code);
        QFETCH(QString, serverText);
        const DbError error = DbError::fromServer(code, serverText);
        QCOMPARE(error.message(), serverText);
        // An empty details string means the box has no separate details for these codes.
        QCOMPARE(error.details(), QString());
    }

    // A real duplicate key and a real lock wait, as the standard error box shows them.
    void realErrorsShowTheSentenceWithTheServersTextAsDetails()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // The returned id is used as codbanco, the key the later insert collides with and the
        // holder locks.
        const qint64 code = sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"),
                                       {QStringLiteral("PRIMEIRO")});

        // Inserting the same codbanco again forces error 1062; guarded is expected to return false
        // and record exactly one box.
        QVERIFY(!guarded(env.dialogs, [&] {
            sql.insert(QStringLiteral("insert into cadbanco (codbanco, banco) values (?, ?)"),
                       {code, QStringLiteral("REPETIDO")});
        }));
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.at(0).title, Dialogs::errorBoxTitle());
        QCOMPARE(env.dialogs.messages.at(0).icon, Dialogs::Icon::Critical);
        QVERIFY2(env.dialogs.messages.at(0).text.startsWith(
                     QStringLiteral("Já existe um registro com este valor")),
                 qPrintable(env.dialogs.messages.at(0).text));
        QVERIFY2(env.dialogs.messages.at(0).details.contains(QLatin1String("Duplicate entry")),
                 qPrintable(env.dialogs.messages.at(0).details));

        if (otherWorkstationOnAnotherNode())
            QSKIP("A row lock holds only on its own cluster node; write conflicts between "
                  "nodes are tested in tst_sql.");
        {
            // RowHolder opens its own connection with the same settings and locks the row with
            // select for update; its lock lasts only until it is destroyed at the end of this
            // block.
            RowHolder other(env.conexao->settings(),
                            QStringLiteral("select codbanco from cadbanco where codbanco=? for "
                                           "update"),
                            {code});
            // Waits up to 10000 ms for the holder to report the lock taken or a failure, so the
            // update cannot run before the lock exists.
            QTRY_VERIFY_WITH_TIMEOUT(other.locked() || other.failed(), 10000);
            QVERIFY(!other.failed());

            // Drops the duplicate-key box so the count checked below refers only to the lock wait.
            env.dialogs.clear();
            QVERIFY(!guarded(env.dialogs, [&] {
                sql.execute(QStringLiteral("update cadbanco set banco=? where codbanco=?"),
                            {QStringLiteral("OUTRO"), code});
            }));
        }
        // Checked after the block, once the holder has let go of the row.
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.at(0).text,
                 QStringLiteral("O registro está em uso em outra estação. Tente novamente."));
        QVERIFY2(env.dialogs.messages.at(0).details.contains(QLatin1String("Lock wait timeout")),
                 qPrintable(env.dialogs.messages.at(0).details));
        // The row still reads PRIMEIRO: the refused update wrote nothing, and the duplicate insert
        // did not replace the row.
        QCOMPARE(sql.scalar(QStringLiteral("select banco from cadbanco where codbanco=?"), {code})
                     .toString(),
                 QStringLiteral("PRIMEIRO"));
    }
};

// QTEST_MAIN builds the test application and runs each private slot, with each _data slot
// supplying the rows for its test.
QTEST_MAIN(TestServerErrors)
#include "tst_servererrors.moc"
