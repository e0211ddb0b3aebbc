/*
 * Tests LiveTable, an editor over one table keyed by one column, against a real schema. It covers
 * navigation, insert, edit, cancel, delete and post, each checked by reading the server back
 * through Sql. A second TConexao on the same schema plays another workstation that changes or
 * deletes the row between this one's read and its post. The post must then throw
 * RowChangedElsewhere, write nothing, show the reread row with the typing kept, and stay editing.
 * Data-driven tests share one environment per test function through sampleEnv, which init drops
 * when the function changes.
 */
#include "core/errors.h"
#include "core/livetable.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kav;
using namespace kav::test;

class TestLiveTable : public QObject
{
    Q_OBJECT
private:
    // The tests expect the table to present these rows in the order they are inserted here.
    static void addBanks(const Sql &sql, const QStringList &names)
    {
        for (const QString &name : names)
            sql.insert(QStringLiteral("insert into cadbanco (banco) values (?)"), {name});
    }

    // A second workstation: its own connection to the same schema.
    static std::unique_ptr<TConexao> otherWorkstation(TestEnvironment &env)
    {
        // Its own TConexao with the same settings, so its writes reach the server through a
        // separate session.
        auto other = std::make_unique<TConexao>(env.installation, QStringLiteral("other"));
        other->setSettings(env.conexao->settings());
        other->open();
        return other;
    }

    // The rows of one data-driven test share a schema, each with a sample row of its own; a
    // schema is the test program's one, so the next test function starts a new one.
    std::unique_ptr<TestEnvironment> m_sampleEnv;
    // Name of the test function that built m_sampleEnv; init compares it with the running
    // function.
    QByteArray m_sampleFunction;
    TestEnvironment &sampleEnv()
    {
        // Built on the first row of a data-driven function; later rows reuse it, so amostra is
        // created once per schema.
        if (!m_sampleEnv) {
            m_sampleEnv = std::make_unique<TestEnvironment>();
            m_sampleFunction = QTest::currentTestFunction();
            // One column per kind of value edited, with cod as the auto-increment key LiveTable is
            // given.
            Sql(*m_sampleEnv->conexao)
                .exec(QStringLiteral(
                    "create table amostra (cod int not null auto_increment primary key, "
                    "nome varchar(40), valor float, taxa double, preco decimal(12,2), dia date, "
                    "hora time, sigla char(3), obs text, email varchar(60))"));
        }
        return *m_sampleEnv;
    }

    // A row holding a value of each kind of column a registry edits, as they come back from
    // the server (a float and a double that do not round-trip through short text, a decimal,
    // a date, a time, a CHAR, a null). The live table stands on it, editing.
    static qint64 addSampleRow(const Sql &sql, LiveTable &table)
    {
        // The float 1.1 and the double sum of 0.1 and 0.2, which lands just above 0.3, have no
        // short exact text form.
        const qint64 cod = sql.insert(QStringLiteral(
            "insert into amostra (nome, valor, taxa, preco, dia, hora, sigla, obs, email) "
            "values ('Maria', 1.1, 1e-1 + 2e-1, 1234.50, '2024-02-29', '08:30:00', 'AB', "
            "'linha', null)"));
        // open reads the table, locate moves to the new row and edit leaves it editing. The throw
        // stops the test if locate fails, since QVERIFY cannot be used in a function that returns
        // a value.
        table.open();
        if (!table.locate(cod))
            throw DbError(QStringLiteral("sample row not found"));
        table.edit();
        return cod;
    }

private slots:
    void init()
    {
        // A new test function gets a fresh schema, while rows of the same function keep theirs.
        if (m_sampleFunction != QTest::currentTestFunction())
            m_sampleEnv.reset();
    }
    // Releases the last shared environment when the test program ends.
    void cleanupTestCase() { m_sampleEnv.reset(); }

    void insertPostTakesTheNewKey()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("PRIMEIRO")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("PRIMEIRO"));

        table.insert();
        QCOMPARE(table.state(), LiveTable::State::Insert);
        // A row being inserted has no key until it is posted.
        QVERIFY(table.key().isNull());
        // The apostrophe checks that values reach the server as data and not as SQL text.
        table.setValue("banco", QStringLiteral("CAIXA O'BRIEN"));
        table.setValue("caixa", QStringLiteral("S"));
        table.post();
        QCOMPARE(table.state(), LiveTable::State::Browse);
        // After the post the table holds the key the server generated, the highest codbanco.
        QCOMPARE(table.key().toLongLong(),
                 sql.scalar(QStringLiteral("select max(codbanco) from cadbanco")).toLongLong());
        QCOMPARE(table.value("banco").toString(), QStringLiteral("CAIXA O'BRIEN"));
    }

    void editPostWritesOnlyThatRow()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("A"), QStringLiteral("B")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        // open stands on the first row, so only that row is edited; the count of 1 shows the other
        // row was left alone.
        table.edit();
        table.setValue("agencia", QStringLiteral("0001"));
        table.post();
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco where agencia='0001'"))
                     .toInt(),
                 1);
        QCOMPARE(table.value("agencia").toString(), QStringLiteral("0001"));
    }

    void cancelRestoresTheRow()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("A")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        const QVariant key = table.key();
        table.edit();
        table.setValue("banco", QStringLiteral("MUDADO"));
        // cancel returns an edited row to its read values.
        table.cancel();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("A"));
        table.insert();
        // Cancelling an insert goes back to the row that was current before it.
        table.cancel();
        QCOMPARE(table.key(), key);
        QCOMPARE(sql.scalar(QStringLiteral("select banco from cadbanco")).toString(),
                 QStringLiteral("A"));
    }

    void refusedPostStaysEditing()
    {
        TestEnvironment env;
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        table.insert();
        table.setValue("caixa", QStringLiteral("SS"));  // longer than the column
        // The refused post throws and keeps the insert with its typing, so correcting the value
        // and posting again succeeds.
        QVERIFY_THROWS_EXCEPTION(DbError, table.post());
        QCOMPARE(table.state(), LiveTable::State::Insert);
        table.setValue("caixa", QStringLiteral("S"));
        table.post();
        QCOMPARE(table.state(), LiveTable::State::Browse);
    }

    void deleteMovesToTheNextRow()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        QVERIFY(table.next());
        QCOMPARE(table.value("banco").toString(), QStringLiteral("B"));
        // Deleting moves to the next row, or to the one before when the last row goes. B gives way
        // to C, and C, now last, to A. After A the table is empty, and both remove and edit throw.
        table.remove();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("C"));
        table.remove();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("A"));
        table.remove();
        QVERIFY(table.isEmpty());
        QVERIFY_THROWS_EXCEPTION(DbError, table.remove());
        QVERIFY_THROWS_EXCEPTION(DbError, table.edit());
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 0);
    }

    void deleteDuringInsertDropsOnlyTheNewRow()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("A")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        table.insert();
        table.setValue("banco", QStringLiteral("NOVO"));
        // remove during an insert drops only the unsaved row and returns to the row current
        // before; the server still holds its one row.
        table.remove();
        QCOMPARE(table.value("banco").toString(), QStringLiteral("A"));
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 1);
    }

    void navigation()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("CAIXA"), QStringLiteral("BRADESCO"), QStringLiteral("ITAU")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        // The spy is attached before open, so any move open makes is counted too.
        QSignalSpy moved(&table, &LiveTable::currentChanged);
        table.open();
        QVERIFY(table.last());
        QCOMPARE(table.value("banco").toString(), QStringLiteral("ITAU"));
        QVERIFY(!table.next());
        QVERIFY(table.prior());
        QCOMPARE(table.value("banco").toString(), QStringLiteral("BRADESCO"));
        // findNearest goes to the first value not below the text, ignoring case. "c" reaches the
        // name starting with C, and "D", which no name starts with, reaches the next name in
        // order, the one starting with I.
        QVERIFY(table.findNearest("banco", QStringLiteral("c")));
        QCOMPARE(table.value("banco").toString(), QStringLiteral("CAIXA"));
        QVERIFY(table.findNearest("banco", QStringLiteral("D")));
        QCOMPARE(table.value("banco").toString(), QStringLiteral("ITAU"));
        // A failed locate returns false and leaves the current row where it was.
        QVERIFY(!table.locate(9999));
        QCOMPARE(table.value("banco").toString(), QStringLiteral("ITAU"));
        QVERIFY(moved.count() >= 5);
    }

    // The save of the row as it was read: whatever the column's kind, the value as read matches
    // the server's, so nothing is taken for a change elsewhere.
    void editOfEachKindOfColumnSaves_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QString>("stored");
        // stored is the column cast to char as the server prints it, so a decimal keeps its two
        // places: 99.9 is stored as 99.90.
        QTest::newRow("float") << "valor" << QVariant(2.5) << "2.5";
        QTest::newRow("double") << "taxa" << QVariant(0.5) << "0.5";
        QTest::newRow("decimal") << "preco" << QVariant(99.9) << "99.90";
        QTest::newRow("date") << "dia" << QVariant(QDate(2025, 1, 31)) << "2025-01-31";
        QTest::newRow("time") << "hora" << QVariant(QStringLiteral("17:45:00")) << "17:45:00";
        QTest::newRow("char") << "sigla" << QVariant(QStringLiteral("XY")) << "XY";
        QTest::newRow("text") << "obs" << QVariant(QStringLiteral("outra")) << "outra";
        QTest::newRow("null as read") << "email" << QVariant(QStringLiteral("m@x.com"))
                                      << "m@x.com";
        // A QVariant of QString type with no value is null; the check's coalesce turns the stored
        // null into empty text.
        QTest::newRow("to null") << "nome" << QVariant(QMetaType(QMetaType::QString)) << "";
    }

    void editOfEachKindOfColumnSaves()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, typed);
        QFETCH(QString, stored);
        TestEnvironment &env = sampleEnv();
        const Sql sql(*env.conexao);
        LiveTable table(*env.conexao, QStringLiteral("amostra"), QStringLiteral("cod"));
        const qint64 cod = addSampleRow(sql, table);
        // Only one column is changed, and the post must still go through to Browse.
        table.setValue(column, typed);
        table.post();
        QCOMPARE(table.state(), LiveTable::State::Browse);
        // cast to char gives the server's own text for every kind, and coalesce maps null to the
        // empty text that the "to null" row expects.
        QCOMPARE(sql.scalar(QStringLiteral("select coalesce(cast(%1 as char), '') from amostra "
                                           "where cod=?")
                                .arg(column),
                            {cod})
                     .toString(),
                 stored);
    }

    // Another workstation saves between this one's read and its Salvar.
    void saveAfterAnotherWorkstationsSave_data()
    {
        // The post is expected to be refused whenever the other station wrote to our column. That
        // includes a change of case or accent only, a null filled, a value emptied, and even the
        // same value we typed. Only a write to a different column lets it through.
        QTest::addColumn<QString>("theirColumn");
        QTest::addColumn<QVariant>("theirValue");
        QTest::addColumn<QString>("ourColumn");
        QTest::addColumn<QVariant>("ourValue");
        QTest::addColumn<bool>("refused");
        // Builds QString variants from UTF-8 so the accented letters survive.
        const auto text = [](const char *t) { return QVariant(QString::fromUtf8(t)); };
        QTest::newRow("same column") << "nome" << text("Maria José") << "nome" << text("Mariana")
                                     << true;
        QTest::newRow("only the case changed") << "nome" << text("MARIA") << "nome"
                                               << text("Mariana") << true;
        QTest::newRow("an accent added") << "obs" << text("línha") << "obs" << text("nova")
                                         << true;
        QTest::newRow("null as read, filled elsewhere") << "email" << text("a@b.com") << "email"
                                                        << text("m@x.com") << true;
        QTest::newRow("emptied elsewhere") << "nome" << QVariant(QMetaType(QMetaType::QString))
                                           << "nome" << text("Mariana") << true;
        QTest::newRow("float changed elsewhere") << "valor" << QVariant(1.2) << "valor"
                                                 << QVariant(3.0) << true;
        QTest::newRow("double changed elsewhere") << "taxa" << QVariant(0.3) << "taxa"
                                                  << QVariant(0.7) << true;
        QTest::newRow("different columns") << "nome" << text("Maria José") << "email"
                                           << text("m@x.com") << false;
        // Refused although both sides wrote the same text, so equality with what is being saved
        // does not excuse the change.
        QTest::newRow("same value written elsewhere")
            << "nome" << text("Mariana") << "nome" << text("Mariana") << true;
    }

    void saveAfterAnotherWorkstationsSave()
    {
        QFETCH(QString, theirColumn);
        QFETCH(QVariant, theirValue);
        QFETCH(QString, ourColumn);
        QFETCH(QVariant, ourValue);
        QFETCH(bool, refused);
        TestEnvironment &env = sampleEnv();
        const Sql sql(*env.conexao);
        LiveTable table(*env.conexao, QStringLiteral("amostra"), QStringLiteral("cod"));
        const qint64 cod = addSampleRow(sql, table);
        // The typing comes before the other station's write, as when a user types while someone
        // else saves.
        table.setValue(ourColumn, ourValue);

        auto other = otherWorkstation(env);
        // The other station's update must touch exactly the one sample row.
        QCOMPARE(Sql(*other).execute(
                     QStringLiteral("update amostra set %1=? where cod=?").arg(theirColumn),
                     {theirValue, cod}),
                 1);
        const auto storedAt = [&](const QString &column) {
            return sql.scalar(QStringLiteral("select %1 from amostra where cod=?").arg(column),
                              {cod});
        };

        if (!refused) {
            // The change to another column is merged: both values are stored, and after the post
            // the table shows the other station's value too.
            table.post();
            QCOMPARE(storedAt(ourColumn), ourValue);
            QCOMPARE(storedAt(theirColumn), theirValue);
            QCOMPARE(table.value(theirColumn), theirValue);
            return;
        }
        // Counts the reload of the row that the refused post makes.
        QSignalSpy reloaded(&table, &LiveTable::currentChanged);
        try {
            table.post();
            QFAIL("the save overwrote another workstation's");
        } catch (const RowChangedElsewhere &e) {
            QVERIFY(!e.deleted());
            QVERIFY(e.message().startsWith(
                QStringLiteral("Este registro foi alterado em outra estação")));
        }
        // Nothing written; the fresh row is shown with the typing on top, still editing.
        QCOMPARE(storedAt(theirColumn), theirValue);
        // Still editing, with our value on top of the reread row; the next post is checked against
        // that reread row and succeeds.
        QCOMPARE(table.state(), LiveTable::State::Edit);
        QCOMPARE(table.value(ourColumn), ourValue);
        QVERIFY(reloaded.count() >= 1);

        table.post();
        QCOMPARE(table.state(), LiveTable::State::Browse);
        QCOMPARE(storedAt(ourColumn), ourValue);
    }

    void cancelAfterARefusedSaveShowsTheRowAsItIsNow()
    {
        TestEnvironment &env = sampleEnv();
        const Sql sql(*env.conexao);
        LiveTable table(*env.conexao, QStringLiteral("amostra"), QStringLiteral("cod"));
        const qint64 cod = addSampleRow(sql, table);
        table.setValue("nome", QStringLiteral("Mariana"));
        auto other = otherWorkstation(env);
        Sql(*other).execute(QStringLiteral("update amostra set nome='Marta', sigla='ZZ' "
                                           "where cod=?"),
                            {cod});
        // The refused post rereads the row, so the other station's sigla is already visible.
        QVERIFY_THROWS_EXCEPTION(RowChangedElsewhere, table.post());
        QCOMPARE(table.value("sigla").toString(), QStringLiteral("ZZ"));
        table.cancel();
        // cancel drops our typing and shows the other station's nome.
        QCOMPARE(table.value("nome").toString(), QStringLiteral("Marta"));
        // A later edit is checked against the row as reread, not as first read.
        table.edit();
        table.setValue("nome", QStringLiteral("Mariana"));
        table.post();
        QCOMPARE(sql.scalar(QStringLiteral("select nome from amostra where cod=?"), {cod})
                     .toString(),
                 QStringLiteral("Mariana"));
    }

    void saveOfARowDeletedElsewhere()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        addBanks(sql, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        QVERIFY(table.next());
        const QVariant b = table.key();
        table.edit();
        table.setValue("agencia", QStringLiteral("0001"));
        auto other = otherWorkstation(env);
        Sql(*other).execute(QStringLiteral("delete from cadbanco where codbanco=?"), {b});
        try {
            table.post();
            QFAIL("a deleted row was taken as saved");
        } catch (const RowChangedElsewhere &e) {
            QVERIFY(e.deleted());
            QVERIFY(e.message().contains(QStringLiteral("excluído em outra estação")));
        }
        // With its row gone, the table is back in Browse on the following row; the count of 2
        // shows the post did not put the deleted row back.
        QCOMPARE(table.state(), LiveTable::State::Browse);
        QCOMPARE(table.value("banco").toString(), QStringLiteral("C"));
        QCOMPARE(sql.scalar(QStringLiteral("select count(*) from cadbanco")).toInt(), 2);
    }

    // The server reports no row touched when the values do not change: that is a save, not a
    // change elsewhere.
    void saveOfUnchangedValues()
    {
        TestEnvironment &env = sampleEnv();
        const Sql sql(*env.conexao);
        LiveTable table(*env.conexao, QStringLiteral("amostra"), QStringLiteral("cod"));
        const qint64 cod = addSampleRow(sql, table);
        // Keeping the value as read lets valor be set back exactly, float included.
        const QVariant valor = table.value("valor");
        table.setValue("nome", QStringLiteral("Outra"));
        table.setValue("nome", QStringLiteral("Maria"));
        table.setValue("valor", 7.0);
        table.setValue("valor", valor);
        table.post();
        QCOMPARE(table.state(), LiveTable::State::Browse);
        // An edit posted with no change at all also returns to Browse.
        table.edit();
        table.post();
        QCOMPARE(table.state(), LiveTable::State::Browse);
        QCOMPARE(sql.scalar(QStringLiteral("select nome from amostra where cod=?"), {cod})
                     .toString(),
                 QStringLiteral("Maria"));
    }

    void unknownColumnIsAnError()
    {
        TestEnvironment env;
        LiveTable table(*env.conexao, QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
        table.open();
        table.insert();
        // Setting a column the table lacks throws, even while inserting.
        QVERIFY_THROWS_EXCEPTION(DbError, table.setValue("naoexiste", 1));
        LiveTable missing(*env.conexao, QStringLiteral("naoexiste"), QStringLiteral("cod"));
        // A table that does not exist fails at open, not at construction.
        QVERIFY_THROWS_EXCEPTION(DbError, missing.open());
    }
};

QTEST_MAIN(TestLiveTable)
#include "tst_livetable.moc"
