/*
 * Exercises the profile checks profileAllows and refusalForScreen against a test database.
 * initTestCase builds a single environment, signs in the administrator and adds profiles 2 and 3
 * next to the seeded profile 1, and every later case reads those rows. The data-driven slots pair
 * a profile code and an action name with the expected verdict or refusal text, and userWithProfile
 * stores a user row so that refusalForScreen sees the profile exactly as written. The last case
 * builds a separate schema with a dropped flag column to show that database errors reach the
 * caller as DbError.
 */
#include "core/accessrights.h"
#include "core/actioncatalogue.h"
#include "core/errors.h"
#include "core/sql.h"
#include "support/testdatabase.h"

#include <QtTest>

using namespace kav;
using namespace kav::test;

namespace {

// These refusal texts are compared whole with QCOMPARE, so any change to their wording or
// punctuation fails the screen cases.
const QString refusedClients = QStringLiteral(
    "Seu perfil não tem permissão para abrir esta tela (005 - Clientes). "
    "Solicite a liberação ao administrador do sistema.");
const QString refusedCompanyFlag = QStringLiteral(
    "Seu perfil não tem permissão para abrir esta tela (001 - Cadastro da Empresa). "
    "Solicite a liberação ao administrador do sistema.");
// This is the expected text when a screen is reserved for administrators and the stored profile is
// not exactly "1".
const QString administratorsOnly = QStringLiteral(
    "Somente usuários do perfil 1 (administrador) podem abrir o Cadastro da Empresa.");

// Profile 1 comes seeded with every flag S. Profile 2 may open the company registry and the
// products, but not the clients; profile 3 has a lower-case flag and one never set.
void addProfiles(const Sql &sql)
{
    // Every other flag column of profile 2 keeps its default, and the "flag left at its default"
    // row expects RelAniversariantes to be refused.
    sql.exec(QStringLiteral(
        "insert into cadperfil (codperfil, perfil, cadempresa, cadproduto, cadclient) "
        "values (2, 'BALCAO', 'S', 'S', 'N')"));
    // Profile 3 leaves cadempresa unset, so the CadEmpresa rows can test a flag that was never
    // written.
    sql.exec(QStringLiteral(
        "insert into cadperfil (codperfil, perfil, cadproduto, cadclient, cadfuncionario) "
        "values (3, 'CAIXA', 's', null, 'X')"));
}

// A user row as the sign-in would have read it, with its profile written as given.
SignedInUser userWithProfile(const Sql &sql, const QString &profile)
{
    // The login is "U" plus the length of the profile code, so "1" gives "U1" and "abc" gives
    // "U3".
    const qint64 code = sql.insert(
        QStringLiteral("insert into cadusuario (login, senha, perfil, status) values (?,?,?,?)"),
        {QStringLiteral("U%1").arg(profile.size()), QStringLiteral("x"), profile,
         QStringLiteral("S")});
    SignedInUser user;
    user.code = QString::number(code);
    user.login = QStringLiteral("U");
    user.profile = profile;
    // The row is read back by its generated key, so user.row holds the columns as stored, defaults
    // included; the dereference assumes the insert produced a row.
    user.row = *sql.firstRow(QStringLiteral("select * from cadusuario where codusur=?"), {code});
    return user;
}

// Gives a snapshot of every cadperfil row in first-column order, one comma-joined line per row, so
// a before/after comparison catches any change to any flag.
QString profileFlags(const Sql &sql)
{
    QStringList rows;
    for (const QSqlRecord &row : sql.rows(QStringLiteral("select * from cadperfil order by 1"))) {
        QStringList values;
        for (int i = 0; i < row.count(); ++i)
            values << row.value(i).toString();
        rows << values.join(u',');
    }
    return rows.join(u'\n');
}

} // namespace

// The checks only read, so one schema serves every case; the cases that change the profiles do
// it inside a transaction that is never committed.
class TestAccessRights : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;

    TConexao &conexao() { return *m_env->conexao; }

private slots:
    void initTestCase()
    {
        // One environment serves the whole class, and signInAdministrator fills m_env->user, which
        // the administrator checks use.
        m_env = std::make_unique<TestEnvironment>();
        m_env->signInAdministrator();
        // The profiles are added once here rather than per case, and every case below depends on
        // them.
        addProfiles(Sql(conexao()));
    }

    void cleanupTestCase() { m_env.reset(); }

    void administratorProfileOpensEveryAction()
    {
        // Each action must pass for profile "1", and only CadEmpresa is checked as reserved to
        // administrators.
        for (const CatalogueAction &action : actionCatalogue()) {
            QVERIFY2(profileAllows(conexao(), QStringLiteral("1"), action.name),
                     qPrintable(action.name));
            const auto refusal = refusalForScreen(conexao(), m_env->user, action.name,
                                                  action.name == QLatin1String("CadEmpresa"));
            QVERIFY2(!refusal, qPrintable(action.name + u' ' + refusal.value_or(QString())));
        }
    }

    void profileFlagDecides_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("allowed");
        // Of the flag values, only S and lower-case s allow; N, null, another letter and the
        // column default all refuse.
        QTest::newRow("flag N") << "2" << "CadCliente" << false;
        QTest::newRow("flag S") << "2" << "CadProduto" << true;
        QTest::newRow("flag left at its default") << "2" << "RelAniversariantes" << false;
        QTest::newRow("lower-case s") << "3" << "CadProduto" << true;
        QTest::newRow("null flag") << "3" << "CadCliente" << false;
        QTest::newRow("other letter") << "3" << "CadFuncionario" << false;
        // An action with no permission column is allowed whatever the profile, even code 999,
        // which has no row.
        QTest::newRow("no column: sales") << "2" << "OpVendas" << true;
        QTest::newRow("no column: currencies 010") << "2" << "CadMoedas" << true;
        QTest::newRow("no column: users 018") << "3" << "CadUsuario" << true;
        QTest::newRow("no row") << "999" << "CadProduto" << false;
        QTest::newRow("no row, no column") << "999" << "OpVendas" << true;
        // Codes that are not an existing code written exactly are refused, even " 2", "02", "+2"
        // and "2.0", which would read as 2 if converted to a number.
        QTest::newRow("zero") << "0" << "CadProduto" << false;
        QTest::newRow("empty") << "" << "CadProduto" << false;
        QTest::newRow("letters") << "abc" << "CadProduto" << false;
        QTest::newRow("leading blank") << " 2" << "CadProduto" << false;
        QTest::newRow("trailing blank") << "2 " << "CadProduto" << false;
        QTest::newRow("leading zero") << "02" << "CadProduto" << false;
        QTest::newRow("sign") << "+2" << "CadProduto" << false;
        QTest::newRow("decimal") << "2.0" << "CadProduto" << false;
        QTest::newRow("beyond int") << "99999999999" << "CadProduto" << false;
        // A code carrying SQL text must not widen access; profile 2 is refused clients either way.
        QTest::newRow("quote") << "2' or '1'='1" << "CadCliente" << false;
        QTest::newRow("expression") << "2 or 1=1" << "CadCliente" << false;
    }

    void profileFlagDecides()
    {
        QFETCH(QString, profile);
        QFETCH(QString, action);
        QFETCH(bool, allowed);
        QCOMPARE(profileAllows(conexao(), profile, action), allowed);
    }

    void screenRefusals_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("administratorsOnly");
        QTest::addColumn<QString>("refusal");
        const QString none;
        // An empty refusal means the check must return no value at all.
        QTest::newRow("admin, company") << "1" << "CadEmpresa" << true << none;
        QTest::newRow("admin, clients") << "1" << "CadCliente" << false << none;
        QTest::newRow("2, clients refused") << "2" << "CadCliente" << false << refusedClients;
        QTest::newRow("2, products") << "2" << "CadProduto" << false << none;
        QTest::newRow("2, no column") << "2" << "OpVendas" << false << none;
        // When the screen is reserved, the flag alone is not enough: profile 2 has cadempresa S
        // and is still refused.
        QTest::newRow("2, company flag S but not admin")
            << "2" << "CadEmpresa" << true << administratorsOnly;
        QTest::newRow("2, company when not reserved") << "2" << "CadEmpresa" << false << none;
        // Profile 3 gets the administrators-only text when the screen is reserved and the
        // company-flag text when it is not, so the reservation is checked before the flag.
        QTest::newRow("3, company flag not set, reserved")
            << "3" << "CadEmpresa" << true << administratorsOnly;
        QTest::newRow("3, company flag not set") << "3" << "CadEmpresa" << false
                                                 << refusedCompanyFlag;
        // " 1" and "01" are not taken as the administrator profile.
        QTest::newRow("leading blank, company") << " 1" << "CadEmpresa" << true
                                                << administratorsOnly;
        QTest::newRow("leading zero, company") << "01" << "CadEmpresa" << true
                                               << administratorsOnly;
        QTest::newRow("letters, company") << "abc" << "CadEmpresa" << true << administratorsOnly;
        QTest::newRow("no row, company") << "999" << "CadEmpresa" << true << administratorsOnly;
        QTest::newRow("empty, company") << "" << "CadEmpresa" << true << administratorsOnly;
        QTest::newRow("leading blank, clients") << " 1" << "CadCliente" << false
                                                << refusedClients;
        QTest::newRow("no row, clients") << "999" << "CadCliente" << false << refusedClients;
        // An action without a column is open even to a code with no profile row.
        QTest::newRow("letters, no column") << "abc" << "OpVendas" << false << none;
        QTest::newRow("quote, company") << "1' or '1'='1" << "CadEmpresa" << true
                                        << administratorsOnly;
        QTest::newRow("quote, clients") << "1' or '1'='1" << "CadCliente" << false
                                        << refusedClients;
    }

    void screenRefusals()
    {
        QFETCH(QString, profile);
        QFETCH(QString, action);
        QFETCH(bool, administratorsOnly);
        QFETCH(QString, refusal);
        // A fresh user row is stored for each data row, with the profile text exactly as given.
        const SignedInUser user = userWithProfile(Sql(conexao()), profile);
        const std::optional<QString> got =
            refusalForScreen(conexao(), user, action, administratorsOnly);
        // Both comparisons are needed, because value_or cannot tell an empty refusal from no
        // refusal, and has_value can.
        QCOMPARE(got.value_or(QString()), refusal);
        QCOMPARE(got.has_value(), !refusal.isEmpty());
    }

    void administratorStillNeedsTheCompanyFlag()
    {
        {
            // The transaction is never committed, so the update is undone when the block ends; the
            // check after the block relies on that.
            const Transaction neverCommitted(conexao());
            // A lower-case n refuses just as N does.
            Sql(conexao()).execute(
                QStringLiteral("update cadperfil set cadempresa='n' where codperfil=1"));
            // Profile 1 does not bypass its own flag; with cadempresa cleared, the administrator
            // gets the company-flag refusal.
            QCOMPARE(refusalForScreen(conexao(), m_env->user, QStringLiteral("CadEmpresa"), true)
                         .value_or(QString()),
                     refusedCompanyFlag);
            // Clearing one flag leaves the other screens of profile 1 open.
            QVERIFY(
                !refusalForScreen(conexao(), m_env->user, QStringLiteral("CadCliente"), false));
        }
        QVERIFY(!refusalForScreen(conexao(), m_env->user, QStringLiteral("CadEmpresa"), true));
    }

    void hostileProfileCodesChangeNothing_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::newRow("quote") << "2' or codperfil='1";
        QTest::newRow("statement") << "2; update cadperfil set cadclient='S'";
        QTest::newRow("quoted statement") << "2'; update cadperfil set cadclient='S'; -- ";
        QTest::newRow("comment") << "2 -- ";
    }

    void hostileProfileCodesChangeNothing()
    {
        QFETCH(QString, profile);
        const Sql sql(conexao());
        // The snapshot is taken before the user row is stored and compared afterwards, so any
        // statement carried by the code would show as a changed flag.
        const QString before = profileFlags(sql);
        const SignedInUser user = userWithProfile(sql, profile);
        QVERIFY(!profileAllows(conexao(), profile, QStringLiteral("CadCliente")));
        QCOMPARE(refusalForScreen(conexao(), user, QStringLiteral("CadCliente"), false)
                     .value_or(QString()),
                 refusedClients);
        QCOMPARE(profileFlags(sql), before);
        // Afterwards, profile 2 is still refused clients, so no row gained the flag.
        QVERIFY(!profileAllows(conexao(), QStringLiteral("2"), QStringLiteral("CadCliente")));
    }

    void dataLayerErrorsReachTheCaller()
    {
        // A schema of its own, so the shared one keeps its table whole.
        TConexao broken(m_env->installation, QStringLiteral("broken"));
        // The name is derived from the shared schema's name, so each test run gets its own broken
        // copy.
        const QString schema = testSchemaName() + QStringLiteral("_broken");
        freshSchema(broken, schema);
        const Sql sql(broken);
        // With cadclient gone, the CadCliente lookup has no column to read and must fail.
        sql.exec(QStringLiteral("alter table cadperfil drop column cadclient"));
        QVERIFY_THROWS_EXCEPTION(
            DbError, profileAllows(broken, QStringLiteral("1"), QStringLiteral("CadCliente")));
        QVERIFY_THROWS_EXCEPTION(
            DbError, refusalForScreen(broken, m_env->user, QStringLiteral("CadCliente"), false));
        // Actions without a column never reach the table.
        QVERIFY(profileAllows(broken, QStringLiteral("1"), QStringLiteral("OpVendas")));
        // The broken schema is dropped only after all of the checks above have passed.
        sql.exec(QStringLiteral("drop database %1").arg(quoteIdentifier(schema)));
    }
};

QTEST_MAIN(TestAccessRights)
#include "tst_accessrights.moc"
