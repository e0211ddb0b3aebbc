#include "core/conexao.h"
#include "core/errors.h"
#include "core/sql.h"
#include "stores/kitstore.h"
#include "support/otherworkstation.h"
#include "support/testdatabase.h"

#include <QElapsedTimer>
#include <QtTest>
#include <chrono>
#include <thread>

using namespace kav;
using namespace kav::test;

namespace {

// Sets the server's global sql_mode for the sessions opened after it, and puts the old one
// back at the end of the scope.
class GlobalSqlMode
{
public:
    GlobalSqlMode(TConexao &root, const QString &mode)
        : m_sql(root)
        , m_saved(m_sql.scalar(QStringLiteral("select @@global.sql_mode")).toString())
    {
        m_sql.exec(QStringLiteral("set global sql_mode=?"), {mode});
    }
    ~GlobalSqlMode()
    {
        try {
            m_sql.exec(QStringLiteral("set global sql_mode=?"), {m_saved});
        } catch (const DbError &error) {
            qWarning() << "the server's sql_mode was not put back:" << error.message();
        }
    }

private:
    Sql m_sql;
    QString m_saved;
};

QStringList sessionModes(const Sql &sql)
{
    return sql.scalar(QStringLiteral("select @@session.sql_mode")).toString().split(u',');
}

} // namespace

// Every session of the program runs strict, with a short lock wait, whatever the server's
// defaults: nothing is cut silently and nothing waits long on another workstation.
class TestSessionRules : public QObject
{
    Q_OBJECT
private slots:
    void rulesHoldAfterOpenAndAfterReopen_data()
    {
        QTest::addColumn<bool>("dropSession");
        QTest::newRow("opened") << false;
        QTest::newRow("reopened after the server dropped the session") << true;
    }
    void rulesHoldAfterOpenAndAfterReopen()
    {
        QFETCH(bool, dropSession);
        // The driver ignores, with only a warning, an option it does not know.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connect option")));
        TestEnvironment env;
        const GlobalSqlMode lax(*env.conexao, QStringLiteral(""));
        env.conexao->open();  // a session that starts under the empty global mode
        const Sql sql(*env.conexao);
        if (dropSession) {
            const qint64 id = sql.scalar(QStringLiteral("select connection_id()")).toLongLong();
            TConexao killer(env.installation, QStringLiteral("killer"));
            killer.setSettings(env.conexao->settings());
            Sql(killer).exec(QStringLiteral("kill ?"), {id});
            QVERIFY_THROWS_EXCEPTION(DbError, sql.exec(QStringLiteral("select 1")));
            QVERIFY(sql.scalar(QStringLiteral("select connection_id()")).toLongLong() != id);
        }
        const QStringList modes = sessionModes(sql);
        for (const char *mode : {"STRICT_TRANS_TABLES", "STRICT_ALL_TABLES",
                                 "ERROR_FOR_DIVISION_BY_ZERO", "NO_ENGINE_SUBSTITUTION"})
            QVERIFY2(modes.contains(QLatin1String(mode)), qPrintable(modes.join(u',')));
        QCOMPARE(sql.scalar(QStringLiteral("select @@session.innodb_lock_wait_timeout")).toInt(),
                 TConexao::lockWaitSeconds);
    }

    // On a server whose own mode is empty, a value that does not fit is refused with a
    // Portuguese sentence and nothing is stored, where the server would have cut it.
    void unfitValuesAreRefusedNotCut_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sentence");

        QTest::newRow("text longer than its column")
            << "insert into cadbanco (banco) values (?)"
            << QVariantList{QString(51, u'A')} << 1406
            << "O texto do campo \"banco\" é mais longo do que o banco de dados aceita";
        QTest::newRow("number beyond its column")
            << "insert into cadbanco (codbanco, banco) values (?, ?)"
            << QVariantList{qint64(99999999999), QStringLiteral("X")} << 1264
            << "O número do campo \"codbanco\" está fora da faixa";
        QTest::newRow("letters for a number")
            << "insert into cadbanco (codbanco, banco) values (?, ?)"
            << QVariantList{QStringLiteral("abc"), QStringLiteral("X")} << 1366
            << "O valor do campo \"codbanco\" tem caracteres";
        QTest::newRow("division by zero")
            << "insert into cadbanco (banco, numbanco) values ('X', ? / ?)"
            << QVariantList{1, 0} << 1365 << "Division by 0";
    }
    void unfitValuesAreRefusedNotCut()
    {
        QFETCH(QString, statement);
        QFETCH(QVariantList, values);
        QFETCH(int, code);
        QFETCH(QString, sentence);
        TestEnvironment env;
        const GlobalSqlMode lax(*env.conexao, QStringLiteral(""));
        env.conexao->open();
        const Sql sql(*env.conexao);
        QCOMPARE(sql.scalar(QStringLiteral("select @@global.sql_mode")).toString(), QString());
        try {
            sql.insert(statement, values);
            QFAIL("the value was stored");
        } catch (const DbError &error) {
            QCOMPARE(error.serverCode(), code);
            QVERIFY2(error.message().contains(sentence), qPrintable(error.message()));
        }
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 0);
    }

    // Another workstation holds the kit's row in an open transaction. Deleting a line of that
    // kit here gives up within the short wait, says so, and leaves the line and the kit's
    // totals as they were; once the other lets go, the same delete goes through.
    void heldRowGivesUpSoonAndLeavesNothingHalfWritten()
    {
        if (otherWorkstationOnAnotherNode())
            QSKIP("A row lock holds only on its own cluster node; write conflicts between nodes "
                  "are tested in tst_sql.");
        TestEnvironment env;
        env.signInAdministrator();
        const KitStore store(*env.conexao);
        const Sql sql(*env.conexao);
        const qint64 codkit = store.createKit(env.user);
        for (qint64 codprod : {11, 12}) {
            kits::NewLine line;
            line.codkit = codkit;
            line.codprod = codprod;
            line.punit = 10;
            line.qt = 2;
            line.vlliq = 20;
            QCOMPARE(store.insertLine(line, env.user), kits::InsertOutcome::Inserted);
        }
        const qint64 first =
            sql.scalar(QStringLiteral("select coditemkit from itenskit where codkit=? and "
                                      "codprod=11"),
                       {codkit})
                .toLongLong();
        const auto kitState = [&] {
            return sql.firstRow(QStringLiteral("select (select count(*) from itenskit where "
                                               "codkit=k.codkit), vltotal, qtitens from kits k "
                                               "where codkit=?"),
                                {codkit});
        };
        const auto before = kitState();
        QCOMPARE(before->value(0).toInt(), 2);
        QCOMPARE(before->value(1).toDouble(), 40.0);

        qint64 waitedMs = 0;
        {
            RowHolder other(env.conexao->settings(),
                            QStringLiteral("select codkit from kits where codkit=? for update"),
                            {codkit});
            QTRY_VERIFY_WITH_TIMEOUT(other.locked() || other.failed(), 10000);
            QVERIFY(!other.failed());

            QElapsedTimer waited;
            waited.start();
            QVERIFY(!guarded(env.dialogs, [&] { store.deleteLine(first); }));
            waitedMs = waited.elapsed();
        }
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.at(0).text,
                 QStringLiteral("O registro está em uso em outra estação. Tente novamente."));
        // Bounded by the session's wait, not the server's default of 50 s.
        QVERIFY2(waitedMs < 30000, qPrintable(QString::number(waitedMs)));

        const auto after = kitState();
        for (int column = 0; column < 3; ++column)
            QCOMPARE(after->value(column), before->value(column));

        store.deleteLine(first);
        const auto retried = kitState();
        QCOMPARE(retried->value(0).toInt(), 1);
        QCOMPARE(retried->value(1).toDouble(), 20.0);
    }
};

QTEST_MAIN(TestSessionRules)
#include "tst_sessionrules.moc"
