/*
 * Tests the Sql helper, DbError, guarded, Transaction, likeContains and PreparedStatement against
 * the live test database from TestEnvironment. Each test builds its own TestEnvironment, and the
 * row counts checked (0, then 1) rely on cadbanco starting empty there. The conflict test runs a
 * second session on its own thread to make the server pick a deadlock loser. The reconnection
 * tests kill this session from a second TConexao and then watch what the next statements and
 * prepared runs do.
 */
#include "core/errors.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace kav;
using namespace kav::test;

class TestSql : public QObject
{
    Q_OBJECT
private slots:
    void boundValuesKeepQuotesAndDecimals()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // Quotes, a semicolon and a comment marker in one value. Bound as a parameter, the value
        // must come back byte for byte, and the later count of 1 shows that none of it ran as
        // extra SQL.
        const QString name = QStringLiteral("D'ÁVILA \"BANCO\"; drop table cadbanco; --");
        // insert returns the key the server generated for the new row.
        const qint64 code = sql.insert(
            QStringLiteral("insert into cadbanco (banco, numbanco, caixa) values (?, ?, ?)"),
            {name, QStringLiteral("001"), QStringLiteral("N")});
        QVERIFY(code > 0);
        QCOMPARE(sql.scalar(QStringLiteral("select banco from cadbanco where codbanco=?"), {code})
                     .toString(),
                 name);
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 1);
    }

    void keysComeFromTheirOwnInsert()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        const qint64 first = sql.insert(
            QStringLiteral("insert into cadbanco (banco) values (?)"), {QStringLiteral("A")});
        const qint64 second = sql.insert(
            QStringLiteral("insert into cadbanco (banco) values (?)"), {QStringLiteral("B")});
        // A cluster steps codes by its node count, so only "its own row" is certain.
        QVERIFY(second != first);
        QCOMPARE(sql.scalar(QStringLiteral("select banco from cadbanco where codbanco=?"),
                            {first}).toString(),
                 QStringLiteral("A"));
        QCOMPARE(sql.scalar(QStringLiteral("select banco from cadbanco where codbanco=?"),
                            {second}).toString(),
                 QStringLiteral("B"));
    }

    void serverErrorCarriesTheServersMessage()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        try {
            // A statement the server rejects makes exec throw DbError instead of returning a
            // status.
            sql.exec(QStringLiteral("select semcoluna from cadbanco"));
            QFAIL("no error raised");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(QLatin1String("semcoluna")),
                     qPrintable(error.message()));
        }
    }

    void guardShowsErrorAndStopsHandler()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        bool reachedEnd = false;
        // guarded catches the DbError, shows it as one Critical dialog and returns false. The
        // throw also leaves the lambda early, so reachedEnd stays false.
        const bool ran = guarded(env.dialogs, [&] {
            sql.exec(QStringLiteral("select * from tabela_que_nao_existe"));
            reachedEnd = true;
        });
        QVERIFY(!ran);
        QVERIFY(!reachedEnd);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.first().icon, Dialogs::Icon::Critical);
        QVERIFY(env.dialogs.messages.first().text.contains(QLatin1String("tabela_que_nao_existe")));

        env.dialogs.clear();
        // abortSilently also makes guarded return false, but no dialog is shown.
        QVERIFY(!guarded(env.dialogs, [] { abortSilently(); }));
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    void transactionRollsBackUnlessCommitted()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        try {
            // The second insert throws before commit. The Transaction is then destroyed
            // uncommitted while the stack unwinds and rolls back, so the first row is gone too and
            // the count is 0.
            Transaction transaction(*env.conexao);
            sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"), {QStringLiteral("A")});
            sql.exec(QStringLiteral("insert into cadbanco (semcoluna) values (1)"));
            transaction.commit();
        } catch (const DbError &) {
        }
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 0);

        {
            // Committed before the end of scope, the row survives the destructor: the count is 1.
            Transaction transaction(*env.conexao);
            sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"), {QStringLiteral("A")});
            transaction.commit();
        }
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 1);
    }

    void likePatternsAreLiteral_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // likeContains escapes the pattern characters. "50%" must not match "DESCONTO 500 OFF",
        // "A_B" must not match "AXB", and "C\\D" must not match "CXD".
        QTest::newRow("percent") << "50%" << QStringList{"DESCONTO 50% OFF"};
        QTest::newRow("underscore") << "A_B" << QStringList{"A_B"};
        QTest::newRow("quote") << "D'A" << QStringList{"D'AVILA"};
        QTest::newRow("backslash") << "C\\D" << QStringList{"C\\D"};
        // "avi" finds "D'AVILA", so the match ignores case as the row expects.
        QTest::newRow("plain, any case") << "avi" << QStringList{"D'AVILA"};
    }
    void likePatternsAreLiteral()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // The names come in pairs: each literal beside a name that its wildcard reading would also
        // match.
        for (const char *name : {"DESCONTO 50% OFF", "DESCONTO 500 OFF", "A_B", "AXB", "D'AVILA",
                                 "C\\D", "CXD"})
            sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"),
                       {QString::fromUtf8(name)});
        QStringList names;
        // The order by clause makes the list comparable to the expected QStringList.
        for (const auto &row : sql.rows(QStringLiteral("select banco from cadbanco where banco "
                                                       "like ? order by banco"),
                                        {likeContains(typed)}))
            names << row.value(0).toString();
        QCOMPARE(names, found);
    }

    // Another workstation holds most of the rows and then reaches for the one this workstation's
    // statement already took: the server picks this (lighter) side as the deadlock's loser. A
    // statement standing alone is run again and lands once the other side commits; one inside a
    // transaction is refused, since the server has thrown away the earlier work with it.
    void writeConflict_data()
    {
        QTest::addColumn<bool>("insideTransaction");
        QTest::newRow("statement alone: run again") << false;
        QTest::newRow("inside a transaction: refused whole") << true;
    }
    void writeConflict()
    {
        QFETCH(bool, insideTransaction);
        TestEnvironment env;
        const Sql sql(*env.conexao);
        const auto bank = [&](const QString &name) {
            return sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"), {name});
        };
        // This row is outside the contested pair. It is renamed only inside the transaction and
        // shows whether earlier work in the unit survives.
        const qint64 earlier = bank(QStringLiteral("ANTES"));
        const qint64 low = bank(QStringLiteral("X"));
        const qint64 high = bank(QStringLiteral("X"));
        // Forty more rows above high, so the other side locks many rows and this side, holding
        // only low, is the lighter one the server sacrifices.
        for (int i = 0; i < 40; ++i)
            bank(QStringLiteral("X"));
        const auto name = [&](qint64 code) {
            return sql.scalar(QStringLiteral("select banco from cadbanco where codbanco=?"), {code})
                .toString();
        };

        // Atomics, because both threads read and write these flags.
        std::atomic<bool> holding = false;
        std::atomic<bool> otherFailed = false;
        std::thread other([&] {
            try {
                // A second session on its own thread, so that both sides really wait on each
                // other. A single connection could never deadlock itself.
                TConexao conexao(serverInstallation(), QStringLiteral("conflict-other"));
                conexao.setSettings(env.conexao->settings());
                conexao.open();
                const Sql theirs(conexao);
                Transaction transaction(conexao);
                // From the higher code up only, so the lower row stays free for this side.
                theirs.execute(QStringLiteral("update cadbanco set banco='OUTRA' "
                                              "where codbanco>=?"),
                               {high});
                // Set only after the locks from high upward are held; the main thread waits for
                // it.
                holding = true;
                // The pause lets this side's statement lock low and start waiting on high before
                // the other side reaches for low.
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                theirs.execute(QStringLiteral("update cadbanco set banco='OUTRA' where codbanco=?"),
                               {low});
                transaction.commit();
            } catch (...) {
                otherFailed = true;
            }
        });
        // The loop also ends on otherFailed, so a failure in the thread cannot leave it spinning
        // forever.
        while (!holding && !otherFailed)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));

        const QString both = QStringLiteral("update cadbanco set banco='ESTA' "
                                            "where codbanco in (?, ?)");
        bool refused = false;
        int touched = -1;
        try {
            if (insideTransaction) {
                Transaction transaction(*env.conexao);
                sql.execute(QStringLiteral("update cadbanco set banco='ESTA' where codbanco=?"),
                            {earlier});
                touched = sql.execute(both, {low, high});
                transaction.commit();
            } else {
                // Alone, the statement is refused as the deadlock loser, then run again by execute
                // and applied after the other side commits: it touches 2 rows.
                touched = sql.execute(both, {low, high});
            }
        } catch (const DbError &) {
            refused = true;
        }
        // join comes before the checks, so the other side's commit has finished when the names are
        // read.
        other.join();
        QVERIFY(!otherFailed);
        QCOMPARE(refused, insideTransaction);
        if (insideTransaction) {
            // Nothing of the unit of work is left: the earlier row kept its name.
            QCOMPARE(name(earlier), QStringLiteral("ANTES"));
            // Inside a transaction the refusal is final. The other side's update stands on both
            // rows, and the earlier rename was rolled back.
            QCOMPARE(name(low), QStringLiteral("OUTRA"));
            QCOMPARE(name(high), QStringLiteral("OUTRA"));
        } else {
            QCOMPARE(touched, 2);
            QCOMPARE(name(low), QStringLiteral("ESTA"));
            QCOMPARE(name(high), QStringLiteral("ESTA"));
        }
    }

    // A session the server dropped is reopened at once, and the user is told to repeat.
    void lostConnectionIsReopenedAndSaid()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        // This session's id, so a second connection can end exactly this session.
        const qint64 id = sql.scalar(QStringLiteral("select connection_id()")).toLongLong();
        TConexao killer(env.installation, QStringLiteral("killer"));
        ConnectionSettings s = env.conexao->settings();
        killer.setSettings(s);
        // The kill comes from a separate connection, since a session is not ended by its own
        // statement here.
        Sql(killer).exec(QStringLiteral("kill ?"), {id});
        try {
            // The first statement after the kill fails even though the session is reopened, so the
            // user is told to repeat it.
            sql.exec(QStringLiteral("select 1"));
            QFAIL("a dropped session went unnoticed");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(QLatin1String("reaberta")),
                     qPrintable(error.message()));
            // Either of two server codes is accepted, whichever way the client notices the lost
            // session.
            QVERIFY2(error.serverCode() == 2006 || error.serverCode() == 2013,
                     qPrintable(QString::number(error.serverCode())));
            QVERIFY2(error.message().startsWith(QStringLiteral("A conexão com o servidor")),
                     qPrintable(error.message()));
            QVERIFY(!error.details().isEmpty());
        }
        // The next statement runs on a new session, as its different connection_id shows.
        QCOMPARE(sql.scalar(QStringLiteral("select 2")).toInt(), 2);
        QVERIFY(sql.scalar(QStringLiteral("select connection_id()")).toLongLong() != id);
    }

    // A kept statement is prepared once, whatever the values of each run.
    void preparedStatementIsPreparedOnce()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        const qint64 a = bankNamed(sql, QStringLiteral("A'S"));
        const qint64 b = bankNamed(sql, QStringLiteral("B"));
        const PreparedStatement byCode(*env.conexao,
                                       QStringLiteral("select banco from cadbanco where codbanco=?"));
        // Counter before: the bankNamed inserts above may already have prepared statements of
        // their own.
        const int before = preparedOnSession(sql);
        // Three runs, one of them repeating a code: the counter must still rise by exactly one.
        for (const auto &[code, name] : {std::pair{a, "A'S"}, {b, "B"}, {a, "A'S"}}) {
            auto result = byCode.exec({code});
            QVERIFY(result->next());
            QCOMPARE(result->value(0).toString(), QString::fromUtf8(name));
            QVERIFY(!result->next());
        }
        QCOMPARE(preparedOnSession(sql) - before, 1);
        const PreparedStatement rename(
            *env.conexao, QStringLiteral("update cadbanco set banco=? where codbanco=?"));
        QCOMPARE(rename.execute({QStringLiteral("C"), a}), 1);
        // An update that matches no row returns 0 and does not throw.
        QCOMPARE(rename.execute({QStringLiteral("C"), qint64(-1)}), 0);
        QCOMPARE(nameOf(sql, a), QStringLiteral("C"));
    }

    // A caller still reading one run's rows keeps them while the statement runs again.
    void preparedResultsAliveAtOnceKeepTheirRows()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        QList<qint64> codes;
        for (const char *name : {"A", "B", "C", "D"})
            codes << bankNamed(sql, QString::fromLatin1(name));
        const PreparedStatement from(*env.conexao,
                                     QStringLiteral("select banco from cadbanco "
                                                    "where codbanco>=? order by codbanco"));
        // Drains whatever rows the result still holds, in order.
        const auto readRest = [](PreparedStatement::Result &result) {
            QString names;
            while (result->next())
                names += result->value(0).toString();
            return names;
        };
        {
            // The first result stays open, positioned on A, while the same statement runs again
            // below.
            auto first = from.exec({codes.at(0)});
            QVERIFY(first->next());
            QCOMPARE(first->value(0).toString(), QStringLiteral("A"));
            {
                // This second run must not disturb the first one's rows: it reads C and D only.
                auto second = from.exec({codes.at(2)});
                QCOMPARE(readRest(second), QStringLiteral("CD"));
            }
            // The first result goes on after A with B, C and D, untouched by the second run.
            QCOMPARE(readRest(first), QStringLiteral("BCD"));
        }
        // Both queries were given back: two results at once again prepare nothing more.
        const int before = preparedOnSession(sql);
        {
            auto one = from.exec({codes.at(3)});
            auto other = from.exec({codes.at(1)});
            // One reads D, the other B, C and D: "D" + "BCD".
            QCOMPARE(readRest(one) + readRest(other), QStringLiteral("DBCD"));
        }
        QCOMPARE(preparedOnSession(sql) - before, 0);
    }

    // A session that ended takes its prepared statements with it: the first run on the new
    // session prepares again. Dropped under the statement itself, the run fails as any other
    // statement does (reopened and said); reopened by anything else, the run just works.
    void preparedStatementOutlivesAReopenedConnection_data()
    {
        QTest::addColumn<QString>("reopenedBy");
        QTest::newRow("its own run") << "own";
        QTest::newRow("another statement") << "other";
        QTest::newRow("a new sign-in") << "open";
    }
    void preparedStatementOutlivesAReopenedConnection()
    {
        QFETCH(QString, reopenedBy);
        TestEnvironment env;
        const Sql sql(*env.conexao);
        const qint64 code = bankNamed(sql, QStringLiteral("ITAU"));
        const PreparedStatement byCode(*env.conexao,
                                       QStringLiteral("select banco, connection_id() from cadbanco "
                                                      "where codbanco=?"));
        // Held in an optional so the result can be given back at a chosen moment, after the
        // reopening.
        std::optional<PreparedStatement::Result> held = byCode.exec({code});
        QVERIFY((*held)->next());
        const qint64 session = (*held)->value(1).toLongLong();
        {
            // Given back at the end of this scope, so the statement keeps an idle query from the
            // old session.
            auto released = byCode.exec({code});   // an idle query of the old session too
        }
        if (reopenedBy == QLatin1String("open")) {
            // Opening again replaces the session without any statement failing.
            env.conexao->open();
        } else {
            killSession(env, session);
            try {
                // The dropped session is found by the prepared run itself, which fails like any
                // plain statement.
                if (reopenedBy == QLatin1String("own"))
                    byCode.exec({code});
                else
                    sql.exec(QStringLiteral("select 1"));
                QFAIL("a dropped session went unnoticed");
            } catch (const DbError &error) {
                QVERIFY2(error.message().contains(QLatin1String("reaberta")),
                         qPrintable(error.message()));
            }
        }
        held.reset();   // given back after the reopening: must not be run again
        // Two runs: the first prepares again on the new session, the second reuses that
        // preparation. Both must report a session other than the old one.
        for (int run = 0; run < 2; ++run) {
            auto result = byCode.exec({code});
            QVERIFY(result->next());
            QCOMPARE(result->value(0).toString(), QStringLiteral("ITAU"));
            QVERIFY(result->value(1).toLongLong() != session);
        }
    }

    void preparedStatementErrorCarriesTheServersMessage()
    {
        TestEnvironment env;
        const PreparedStatement wrong(*env.conexao,
                                      QStringLiteral("select semcoluna from cadbanco where codbanco=?"));
        // Run twice: the failed preparation must raise the server's message again and not leave
        // something broken behind.
        for (int run = 0; run < 2; ++run) {
            try {
                wrong.exec({1});
                QFAIL("no error raised");
            } catch (const DbError &error) {
                QVERIFY2(error.message().contains(QLatin1String("semcoluna")),
                         qPrintable(error.message()));
            }
        }
    }

private:
    static qint64 bankNamed(const Sql &sql, const QString &name)
    {
        return sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"), {name});
    }
    static QString nameOf(const Sql &sql, qint64 code)
    {
        return sql.scalar(QStringLiteral("select banco from cadbanco where codbanco=?"), {code})
            .toString();
    }
    // Statements this session has prepared on the server; asked without preparing one.
    static int preparedOnSession(const Sql &sql)
    {
        const auto row = sql.firstRow(QStringLiteral("show session status like 'Com_stmt_prepare'"));
        // In the status row, column 1 holds the value. Without a row the result is -1, which makes
        // the difference checks fail.
        return row ? row->value(1).toInt() : -1;
    }
    // Ends the given session from a separate connection with the same settings.
    static void killSession(TestEnvironment &env, qint64 session)
    {
        TConexao killer(env.installation, QStringLiteral("killer"));
        killer.setSettings(env.conexao->settings());
        Sql(killer).exec(QStringLiteral("kill ?"), {session});
    }
};

QTEST_MAIN(TestSql)
#include "tst_sql.moc"
