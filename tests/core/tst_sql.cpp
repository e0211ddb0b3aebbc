#include "core/errors.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QtTest>
#include <atomic>
#include <chrono>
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
        const QString name = QStringLiteral("D'ÁVILA \"BANCO\"; drop table cadbanco; --");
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
        QVERIFY(!guarded(env.dialogs, [] { abortSilently(); }));
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    void transactionRollsBackUnlessCommitted()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        try {
            Transaction transaction(*env.conexao);
            sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"), {QStringLiteral("A")});
            sql.exec(QStringLiteral("insert into cadbanco (semcoluna) values (1)"));
            transaction.commit();
        } catch (const DbError &) {
        }
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 0);

        {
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
        QTest::newRow("percent") << "50%" << QStringList{"DESCONTO 50% OFF"};
        QTest::newRow("underscore") << "A_B" << QStringList{"A_B"};
        QTest::newRow("quote") << "D'A" << QStringList{"D'AVILA"};
        QTest::newRow("backslash") << "C\\D" << QStringList{"C\\D"};
        QTest::newRow("plain, any case") << "avi" << QStringList{"D'AVILA"};
    }
    void likePatternsAreLiteral()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestEnvironment env;
        const Sql sql(*env.conexao);
        for (const char *name : {"DESCONTO 50% OFF", "DESCONTO 500 OFF", "A_B", "AXB", "D'AVILA",
                                 "C\\D", "CXD"})
            sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"),
                       {QString::fromUtf8(name)});
        QStringList names;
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
        const qint64 earlier = bank(QStringLiteral("ANTES"));
        const qint64 low = bank(QStringLiteral("X"));
        const qint64 high = bank(QStringLiteral("X"));
        for (int i = 0; i < 40; ++i)
            bank(QStringLiteral("X"));
        const auto name = [&](qint64 code) {
            return sql.scalar(QStringLiteral("select banco from cadbanco where codbanco=?"), {code})
                .toString();
        };

        std::atomic<bool> holding = false;
        std::atomic<bool> otherFailed = false;
        std::thread other([&] {
            try {
                TConexao conexao(serverInstallation(), QStringLiteral("conflict-other"));
                conexao.setSettings(env.conexao->settings());
                conexao.open();
                const Sql theirs(conexao);
                Transaction transaction(conexao);
                // From the higher code up only, so the lower row stays free for this side.
                theirs.execute(QStringLiteral("update cadbanco set banco='OUTRA' "
                                              "where codbanco>=?"),
                               {high});
                holding = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                theirs.execute(QStringLiteral("update cadbanco set banco='OUTRA' where codbanco=?"),
                               {low});
                transaction.commit();
            } catch (...) {
                otherFailed = true;
            }
        });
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
                touched = sql.execute(both, {low, high});
            }
        } catch (const DbError &) {
            refused = true;
        }
        other.join();
        QVERIFY(!otherFailed);
        QCOMPARE(refused, insideTransaction);
        if (insideTransaction) {
            // Nothing of the unit of work is left: the earlier row kept its name.
            QCOMPARE(name(earlier), QStringLiteral("ANTES"));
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
        const qint64 id = sql.scalar(QStringLiteral("select connection_id()")).toLongLong();
        TConexao killer(env.installation, QStringLiteral("killer"));
        ConnectionSettings s = env.conexao->settings();
        killer.setSettings(s);
        Sql(killer).exec(QStringLiteral("kill ?"), {id});
        try {
            sql.exec(QStringLiteral("select 1"));
            QFAIL("a dropped session went unnoticed");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(QLatin1String("reaberta")),
                     qPrintable(error.message()));
            QVERIFY2(error.serverCode() == 2006 || error.serverCode() == 2013,
                     qPrintable(QString::number(error.serverCode())));
            QVERIFY2(error.message().startsWith(QStringLiteral("A conexão com o servidor")),
                     qPrintable(error.message()));
            QVERIFY(!error.details().isEmpty());
        }
        QCOMPARE(sql.scalar(QStringLiteral("select 2")).toInt(), 2);
        QVERIFY(sql.scalar(QStringLiteral("select connection_id()")).toLongLong() != id);
    }
};

QTEST_MAIN(TestSql)
#include "tst_sql.moc"
