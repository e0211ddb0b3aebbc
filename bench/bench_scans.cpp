// Measures settling a 40-item client kit by 40 scans in "Prestação de Contas": for each scan,
// from the Enter key's arrival in the scan box to the grids and totals showing the piece,
// against the same statements sent through the MariaDB C client library in this process: as
// text with the values escaped in, and as statements prepared once and run with bound values.
//
//   bench_scans SOCKET SCHEMA [ROUNDS]
//
// The bench adds its own block, kit, client and 40 products to the schema.

#include "app/scanbox.h"
#include "app/appstyle.h"
#include "benchsupport.h"
#include "blocks/frmprestacaodecontas.h"
#include "core/appcontext.h"
#include "core/dialogs.h"
#include "core/programlauncher.h"
#include "core/querygridmodel.h"
#include "core/signedinuser.h"
#include "core/sql.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTextStream>
#include <QtTest>

#include <array>
#include <ctime>
#include <mysql.h>

using namespace kav;
using kav::bench::BenchConnection;
using kav::bench::CClient;
using kav::bench::NoLauncher;
using kav::bench::QuietDialogs;
using kav::bench::median;

namespace {

QTextStream out(stdout);
constexpr int kScans = 40;

// The baseline's statements: ClientKitStore's returnScanned and addReturned
// (src/stores/clientkitstore.cpp), word for word, or the comparison means nothing. The lock
// reads the whole client kit, which is all the screen needs: it reads nothing after the update.
namespace store {
const QString returned =
    QStringLiteral("itensclientekit.devolvida='S' and itensclientekit.dtdevolucao is not null");
const QString linesOfKit = QStringLiteral(
    "select itensclientekit.coditemclientekit, itensclientekit.codprod, "
    "cadprod.descricao, itensclientekit.vltotal as punit, itensclientekit.qt, "
    "itensclientekit.qtdevolvido, "
    "(itensclientekit.vltotal*itensclientekit.qt) as total, (")
    + returned
    + QStringLiteral(") as devolvidaok, (cadprod.ean13=?) as lido "
                     "from itensclientekit "
                     "left join cadprod on cadprod.codprod=itensclientekit.codprod "
                     "where itensclientekit.codclientekit=? "
                     "order by itensclientekit.coditemclientekit for update");
const QString addReturned = QStringLiteral(
    "update itensclientekit set devolvida='S', "
    "dtdevolucao=current_date, "
    "qtdevolvido=coalesce(qtdevolvido,0)+? where coditemclientekit=?");
} // namespace store

struct Fixture
{
    qint64 codclientekit = 0;
    QStringList codes;
    std::vector<qint64> items;   // the line of each code, in the same order
};

// A block with one loaded kit handed to one client, 40 products of one piece each.
Fixture makeFixture(const Sql &sql)
{
    Fixture made;
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const qint64 bloco = sql.insert(QStringLiteral("insert into cadbloco (descricao, dtmontagem, "
                                                   "ativo) values (?, current_date, 'S')"),
                                    {QStringLiteral("BENCH SCAN %1").arg(stamp)});
    const qint64 codkit =
        sql.scalar(QStringLiteral("select coalesce(max(codkit),0)+1 from kits")).toLongLong();
    sql.exec(QStringLiteral("insert into kits (codkit, descricaokit) values (?, ?)"),
             {codkit, QStringLiteral("KIT BENCH")});
    const qint64 kitbloco = sql.insert(
        QStringLiteral("insert into kitbloco (qtd, vlrunitario, vltotal, dtinsercao, codbloco, "
                       "codkit, descricao) values (1, 100, 100, current_date, ?, ?, ?)"),
        {bloco, codkit, QStringLiteral("KIT BENCH")});
    const qint64 cliente = sql.insert(
        QStringLiteral("insert into cadcliente (cliente) values (?)"), {QStringLiteral("BENCH")});
    made.codclientekit = sql.insert(
        QStringLiteral("insert into clientekit (codbloco, codkitbloco, codkit, codcli, vlkit, "
                       "numficha) values (?, ?, ?, ?, 100, 1)"),
        {bloco, kitbloco, codkit, cliente});
    const qint64 firstProduct =
        sql.scalar(QStringLiteral("select coalesce(max(codprod),0)+1 from cadprod")).toLongLong();
    for (int i = 0; i < kScans; ++i) {
        const QString code = QStringLiteral("B%1-%2").arg(stamp).arg(i, 2, 10, QChar(u'0'));
        sql.exec(QStringLiteral("insert into cadprod (codprod, descricao, ean13) "
                                "values (?, ?, ?)"),
                 {firstProduct + i, QStringLiteral("PECA %1").arg(i + 1), code});
        made.items.push_back(sql.insert(
            QStringLiteral("insert into itensclientekit (codprod, codclientekit, codcli, "
                           "vltotal, qt, codbloco, codkit, devolvida, qtdevolvido) "
                           "values (?, ?, ?, 2.5, 1, ?, ?, 'N', 0)"),
            {firstProduct + i, made.codclientekit, cliente, bloco, codkit}));
        made.codes << code;
    }
    return made;
}

void putBack(const Sql &sql, qint64 codclientekit)
{
    sql.exec(QStringLiteral("update itensclientekit set devolvida='N', dtdevolucao=null, "
                            "qtdevolvido=0 where codclientekit=?"),
             {codclientekit});
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject
{
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

struct Times
{
    std::vector<double> ms;
    std::vector<double> handledMs;   // the program only: Enter handled, before painting
    // The program only: the processor time its own thread spent, painting included. On a
    // loaded machine the elapsed times grow with the wait for a processor; this does not.
    std::vector<double> cpuMs;
    double median() const { return bench::median(ms); }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// The program: the codes typed into the open dialog's scan box, Enter timed until the dialog
// has handled it and painted.
Times programScans(AppContext context, const Fixture &fixture)
{
    Times times;
    TfrmPrestacaoDeContas dialog(context, fixture.codclientekit);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        qFatal("dialog not shown");
    QLineEdit *box = dialog.edtCodigoBarras;
    box->setFocus();
    PaintCounter painted(dialog.DBGrid1->viewport());
    for (const QString &code : fixture.codes) {
        QTest::keyClicks(box, code);
        QCoreApplication::processEvents();
        painted.count = 0;
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        QTest::keyClick(box, Qt::Key_Return);
        times.handledMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // What the scan changed is painted as a frame would paint it: only the parts marked
        // dirty, not the whole dialog.
        QCoreApplication::processEvents();
        times.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        times.cpuMs.push_back(threadCpuMs() - cpuStart);
        if (painted.count == 0)
            qFatal("the items grid was not painted after a scan");
    }
    // The dialog painted piece by piece over the scans must be what painting it whole draws:
    // a region left out of a repaint would make the times look better than they are.
    const QImage onScreen = dialog.screen()->grabWindow(dialog.winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
    const QImage whole = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (onScreen != whole)
        qFatal("the dialog as painted after the scans differs from a full repaint");
    // Every piece must show as returned, or the times measured something else.
    const QString shown = dialog.lblQtDevolvidos->text();
    if (!shown.contains(QString::number(kScans)))
        qFatal("returned count shown: %s", qPrintable(shown));
    dialog.hide();
    return times;
}

Times baselineScans(CClient &client, const Fixture &fixture)
{
    Times times;
    const QVariant kit = fixture.codclientekit;
    for (size_t i = 0; i < fixture.items.size(); ++i) {
        QElapsedTimer timer;
        timer.start();
        client.run("start transaction");
        // Each product stands on one line, so the line taking the piece is the fixture's.
        if (client.run(client.inline_(store::linesOfKit, {fixture.codes[qsizetype(i)], kit}))
            != kScans)
            qFatal("C client: the kit's lines are not found");
        client.run(client.inline_(store::addReturned, {1, fixture.items[i]}));
        if (client.affectedRows() != 1)
            qFatal("C client: the piece was not written");
        client.run("commit");
        times.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

// The same statements through the C library's prepared statements, each prepared once and run
// again with new values, as the program now keeps them: the binary protocol both ways, and
// every column of every row bound and fetched.
class CPrepared
{
public:
    CPrepared(MYSQL *mysql, const QString &statement)
        : m_stmt(mysql_stmt_init(mysql))
    {
        const QByteArray text = statement.toUtf8();
        if (mysql_stmt_prepare(m_stmt, text.constData(), text.size()) != 0)
            qFatal("C client: %s", mysql_stmt_error(m_stmt));
    }
    ~CPrepared() { mysql_stmt_close(m_stmt); }
    CPrepared(const CPrepared &) = delete;
    CPrepared &operator=(const CPrepared &) = delete;

    // Runs with text or integer values; the number of rows read.
    qint64 run(const QVariantList &values)
    {
        std::vector<MYSQL_BIND> params(size_t(values.size()));
        std::vector<QByteArray> texts(size_t(values.size()));
        std::vector<long long> numbers(size_t(values.size()));
        std::vector<unsigned long> lengths(size_t(values.size()));
        for (size_t i = 0; i < params.size(); ++i) {
            MYSQL_BIND &bind = params[i];
            bind = MYSQL_BIND{};
            const QVariant &value = values.at(qsizetype(i));
            if (value.typeId() == QMetaType::QString) {
                texts[i] = value.toString().toUtf8();
                lengths[i] = (unsigned long)texts[i].size();
                bind.buffer_type = MYSQL_TYPE_STRING;
                bind.buffer = texts[i].data();
                bind.buffer_length = lengths[i];
                bind.length = &lengths[i];
            } else {
                numbers[i] = value.toLongLong();
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = &numbers[i];
            }
        }
        if ((!params.empty() && mysql_stmt_bind_param(m_stmt, params.data()) != 0)
            || mysql_stmt_execute(m_stmt) != 0)
            qFatal("C client: %s", mysql_stmt_error(m_stmt));
        const unsigned fields = mysql_stmt_field_count(m_stmt);
        if (fields == 0)
            return 0;
        std::vector<MYSQL_BIND> columns(fields);
        std::vector<std::array<char, 256>> buffers(fields);
        std::vector<unsigned long> sizes(fields);
        std::vector<my_bool> nulls(fields);
        for (unsigned i = 0; i < fields; ++i) {
            columns[i] = MYSQL_BIND{};
            columns[i].buffer_type = MYSQL_TYPE_STRING;
            columns[i].buffer = buffers[i].data();
            columns[i].buffer_length = buffers[i].size();
            columns[i].length = &sizes[i];
            columns[i].is_null = &nulls[i];
        }
        if (mysql_stmt_bind_result(m_stmt, columns.data()) != 0
            || mysql_stmt_store_result(m_stmt) != 0)
            qFatal("C client: %s", mysql_stmt_error(m_stmt));
        qint64 rows = 0;
        volatile size_t bytes = 0;
        while (mysql_stmt_fetch(m_stmt) == 0) {
            for (unsigned i = 0; i < fields; ++i)
                bytes = bytes + (nulls[i] ? 0 : sizes[i]);
            ++rows;
        }
        mysql_stmt_free_result(m_stmt);
        return rows;
    }
    qint64 affectedRows() { return qint64(mysql_stmt_affected_rows(m_stmt)); }

private:
    MYSQL_STMT *m_stmt;
};

Times preparedBaselineScans(const QString &socket, const QString &schema, const Fixture &fixture)
{
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql_real_connect(mysql, "localhost", "root", nullptr, schema.toUtf8().constData(), 0,
                            socket.toUtf8().constData(), 0))
        qFatal("C client cannot connect: %s", mysql_error(mysql));
    mysql_set_character_set(mysql, "utf8mb4");
    Times times;
    {
        CPrepared lines(mysql, store::linesOfKit);
        CPrepared add(mysql, store::addReturned);
        const auto run = [mysql](const char *text) {
            if (mysql_query(mysql, text) != 0)
                qFatal("C client: %s", mysql_error(mysql));
        };
        for (size_t i = 0; i < fixture.items.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            run("start transaction");
            if (lines.run({fixture.codes[qsizetype(i)], fixture.codclientekit}) != kScans)
                qFatal("C client: the kit's lines are not found");
            add.run({1, fixture.items[i]});
            if (add.affectedRows() != 1)
                qFatal("C client: the piece was not written");
            run("commit");
            times.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    mysql_close(mysql);
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's own style, as it runs.
    kav::useAppStyle();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        out << "uso: bench_scans SOCKET ESQUEMA [RODADAS]\n";
        return 2;
    }
    const QString socket = args.at(1);
    const QString schema = args.at(2);
    const int rounds = std::max(1, args.value(3, QStringLiteral("3")).toInt());

    BenchConnection connection(socket, schema);
    QuietDialogs dialogs;
    NoLauncher launcher;
    SignedInUser user;
    user.code = QStringLiteral("1");
    user.login = QStringLiteral("ADMIN");
    user.profile = QStringLiteral("1");
    AppContext context{connection.conexao, dialogs, user, connection.installation, launcher};
    CClient client(socket, schema);
    const Sql sql(connection.conexao);
    const Fixture fixture = makeFixture(sql);

    Times program;
    Times baseline;
    Times prepared;
    for (int r = 0; r < rounds; ++r) {
        putBack(sql, fixture.codclientekit);
        const Times p = programScans(context, fixture);
        program.ms.insert(program.ms.end(), p.ms.begin(), p.ms.end());
        program.handledMs.insert(program.handledMs.end(), p.handledMs.begin(), p.handledMs.end());
        program.cpuMs.insert(program.cpuMs.end(), p.cpuMs.begin(), p.cpuMs.end());
        putBack(sql, fixture.codclientekit);
        const Times b = baselineScans(client, fixture);
        baseline.ms.insert(baseline.ms.end(), b.ms.begin(), b.ms.end());
        putBack(sql, fixture.codclientekit);
        const Times c = preparedBaselineScans(socket, schema, fixture);
        prepared.ms.insert(prepared.ms.end(), c.ms.begin(), c.ms.end());
    }
    out << "Prestação de Contas, " << kScans << " leituras x " << rounds << " rodadas\n";
    out << QStringLiteral("  programa: mediana %1 ms, pior %2 ms\n")
               .arg(program.median(), 0, 'f', 2)
               .arg(program.worst(), 0, 'f', 2);
    out << QStringLiteral("  programa sem pintar: mediana %1 ms\n")
               .arg(median(program.handledMs), 0, 'f', 2);
    out << QStringLiteral("  programa, processador da sua linha: mediana %1 ms, pior %2 ms\n")
               .arg(median(program.cpuMs), 0, 'f', 2)
               .arg(program.cpuMs.empty() ? 0 : *std::max_element(program.cpuMs.begin(),
                                                                  program.cpuMs.end()),
                    0, 'f', 2);
    out << QStringLiteral("  cliente C: mediana %1 ms, pior %2 ms\n")
               .arg(baseline.median(), 0, 'f', 2)
               .arg(baseline.worst(), 0, 'f', 2);
    out << QStringLiteral("  cliente C, comandos preparados uma vez: mediana %1 ms, pior %2 ms\n")
               .arg(prepared.median(), 0, 'f', 2)
               .arg(prepared.worst(), 0, 'f', 2);
    out << QStringLiteral("  razão das medianas: %1 (%2 contra os comandos preparados)\n")
               .arg(program.median() / std::max(1e-9, baseline.median()), 0, 'f', 2)
               .arg(program.median() / std::max(1e-9, prepared.median()), 0, 'f', 2);
    return 0;
}
