#include "core/sql.h"
#include "db/scaledata.h"
#include "support/testdatabase.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

bool validCpf(const QString &masked)
{
    QString d = masked;
    d.remove(u'.').remove(u'-');
    if (d.size() != 11)
        return false;
    for (int check = 9; check <= 10; ++check) {
        int sum = 0;
        for (int i = 0; i < check; ++i)
            sum += d.at(i).digitValue() * (check + 1 - i);
        const int digit = (sum * 10) % 11 % 10;
        if (digit != d.at(check).digitValue())
            return false;
    }
    return true;
}

} // namespace

class TestScaleData : public QObject
{
    Q_OBJECT
private slots:
    void topsUpToTheTargetOnce()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        sql.exec("insert into cadcliente (cliente) values ('JA EXISTIA')");
        loadScaleData(*env.conexao, 1);
        QCOMPARE(sql.scalar("select count(*) from cadcliente").toInt(), 10000);
        QCOMPARE(sql.scalar("select count(*) from cadprod").toInt(), 5000);
        loadScaleData(*env.conexao, 1);
        QCOMPARE(sql.scalar("select count(*) from cadcliente").toInt(), 10000);
        QCOMPARE(sql.scalar("select count(*) from cadprod").toInt(), 5000);
    }

    void rowsLookReal()
    {
        TestEnvironment env;
        const Sql sql(*env.conexao);
        loadScaleData(*env.conexao, 1);
        const QRegularExpression phone(QStringLiteral("^\\(\\d{2}\\)\\d{4}-\\d{4}$"));
        const QRegularExpression cep(QStringLiteral("^\\d{5}-\\d{3}$"));
        for (const auto &row : sql.rows("select CPF, tel1, cep, cliente, cidade from cadcliente "
                                        "order by rand() limit 300")) {
            QVERIFY2(validCpf(row.value(0).toString()), qPrintable(row.value(0).toString()));
            QVERIFY(phone.match(row.value(1).toString()).hasMatch());
            QVERIFY(cep.match(row.value(2).toString()).hasMatch());
            QVERIFY(!row.value(3).toString().isEmpty());
            QVERIFY(!row.value(4).toString().isEmpty());
        }
        // Enough variety for searches to mean something.
        QVERIFY(sql.scalar("select count(distinct cliente) from cadcliente").toInt() > 5000);
        QVERIFY(sql.scalar("select count(distinct CPF) from cadcliente").toInt() > 9900);
        QCOMPARE(sql.scalar("select count(*) from cadprod where psugestao <= 0 or punit <= 0 "
                            "or descricao is null").toInt(),
                 0);
    }
};

QTEST_MAIN(TestScaleData)
#include "tst_scaledata.moc"
