// Measures the registry lists on a large database: each keystroke of a typed search, opening
// each screen, scrolling its list to the last row, and the program's memory. Every keystroke is
// compared with the same statements sent through the MariaDB C client library directly.
//
//   bench_lists SOCKET SCHEMA [TEXT]
//
// The schema must already hold the data (kavelor --scale N).

#include "app/pagedquerymodel.h"
#include "app/screencatalog.h"
#include "core/conexao.h"
#include "core/dialogs.h"
#include "core/programlauncher.h"
#include "core/settings.h"
#include "core/signedinuser.h"
#include "core/sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <mysql.h>
#include <sys/resource.h>

using namespace kav;

namespace {

QTextStream out(stdout);

class QuietDialogs : public Dialogs
{
public:
    Button message(const QString &title, const QString &text, Icon, Buttons, Button def) override
    {
        out << "  [mensagem] " << title << ": " << text << "\n";
        return def == NoButton ? Ok : def;
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

class NoLauncher : public ProgramLauncher
{
public:
    bool startDetached(const QString &, const QStringList &) override { return false; }
    bool openWithDesktop(const QString &) override { return false; }
    bool isInstalled(const QString &) const override { return false; }
};

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The baseline: statements as text through the C library, every row stored and read.
class CClient
{
public:
    CClient(const QString &socket, const QString &schema)
    {
        m_mysql = mysql_init(nullptr);
        if (!mysql_real_connect(m_mysql, "localhost", "root", nullptr,
                                schema.toUtf8().constData(), 0, socket.toUtf8().constData(), 0))
            qFatal("C client cannot connect: %s", mysql_error(m_mysql));
        mysql_set_character_set(m_mysql, "utf8mb4");
    }
    ~CClient() { mysql_close(m_mysql); }

    // Replaces each ? with the escaped value, as a program without bound values would.
    QByteArray inline_(const QString &statement, const QVariantList &values)
    {
        QByteArray text;
        qsizetype next = 0;
        for (const QChar c : statement) {
            if (c == u'?' && next < values.size()) {
                const QByteArray raw = values.at(next++).toString().toUtf8();
                QByteArray escaped(raw.size() * 2 + 1, '\0');
                const unsigned long n = mysql_real_escape_string(m_mysql, escaped.data(),
                                                                 raw.constData(), raw.size());
                escaped.resize(qsizetype(n));
                text += '\'' + escaped + '\'';
            } else {
                text += QString(c).toUtf8();
            }
        }
        return text;
    }

    qint64 run(const QByteArray &statement)
    {
        if (mysql_real_query(m_mysql, statement.constData(), statement.size()) != 0)
            qFatal("C client: %s in %s", mysql_error(m_mysql), statement.constData());
        MYSQL_RES *result = mysql_store_result(m_mysql);
        qint64 rows = 0;
        if (result) {
            const unsigned fields = mysql_num_fields(result);
            volatile size_t bytes = 0;
            while (MYSQL_ROW row = mysql_fetch_row(result)) {
                const unsigned long *lengths = mysql_fetch_lengths(result);
                for (unsigned i = 0; i < fields; ++i)
                    bytes = bytes + (row[i] ? lengths[i] : 0);
                ++rows;
            }
            mysql_free_result(result);
        }
        return rows;
    }

private:
    MYSQL *m_mysql;
};

void settle(QTableView *grid)
{
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
}

void measureScreen(const ScreenKind &kind, AppContext context, CClient &client,
                   const QString &typed)
{
    out << "\n== " << kind.caption << " (" << kind.className << ")\n";
    QElapsedTimer timer;
    timer.start();
    QWidget *screen = kind.create(context);
    screen->resize(1400, 800);
    screen->show();
    auto *grid = screen->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    auto *search = screen->findChild<QLineEdit *>(QStringLiteral("edtBusca"));
    if (grid)
        settle(grid);
    const double openMs = timer.nsecsElapsed() / 1e6;
    out << QStringLiteral("  abrir a tela: %1 ms\n").arg(openMs, 0, 'f', 1);
    auto *model = grid ? qobject_cast<PagedQueryModel *>(grid->model()) : nullptr;
    if (!grid || !search || !model) {
        out << "  (sem edtBusca/DBGrid1 paginado: busca não medida)\n";
        delete screen;
        return;
    }
    // Whatever tab holds the list, bring it forward so it paints.
    for (QWidget *w = grid; w && w != screen; w = w->parentWidget())
        w->show();
    grid->setFocus();

    std::vector<double> ratios;
    out << "  tecla   linhas    tela(ms)  C-lib(ms)  razão\n";
    search->clear();
    settle(grid);
    for (qsizetype i = 0; i < typed.size(); ++i) {
        timer.restart();
        QTest::keyClick(search, typed.at(i).toLatin1());
        settle(grid);
        const double screenMs = timer.nsecsElapsed() / 1e6;
        // A screen may swap its model for another order.
        model = qobject_cast<PagedQueryModel *>(grid->model());
        const int visible = std::min(model->rowCount(), PagedQueryModel::pageSize);
        timer.restart();
        client.run(client.inline_(model->countStatement(), model->values()));
        client.run(client.inline_(model->pageStatement(0, visible), model->values()));
        const double baseMs = timer.nsecsElapsed() / 1e6;
        const double ratio = baseMs > 0 ? screenMs / baseMs : 0;
        ratios.push_back(ratio);
        out << QStringLiteral("  %1 %2 %3 %4 %5\n")
                   .arg(typed.left(i + 1), -7)
                   .arg(model->rowCount(), 7)
                   .arg(screenMs, 10, 'f', 2)
                   .arg(baseMs, 10, 'f', 2)
                   .arg(ratio, 6, 'f', 2);
    }
    out << QStringLiteral("  mediana da razão tela/C-lib: %1 (meta: até 1,5)\n")
               .arg(median(ratios), 0, 'f', 2);
    // What painting the visible rows costs by itself, with their pages already read.
    std::vector<double> paints;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        grid->viewport()->repaint();
        paints.push_back(timer.nsecsElapsed() / 1e6);
    }
    out << QStringLiteral("  pintar a lista visível, sem consulta: %1 ms\n")
               .arg(median(paints), 0, 'f', 2);

    search->clear();
    settle(grid);
    model = qobject_cast<PagedQueryModel *>(grid->model());
    const long before = residentKb();
    timer.restart();
    grid->scrollToBottom();
    settle(grid);
    const double scrollMs = timer.nsecsElapsed() / 1e6;
    out << QStringLiteral("  rolar até a última de %1 linhas: %2 ms (meta: < 100 ms)\n")
               .arg(model->rowCount())
               .arg(scrollMs, 0, 'f', 1);
    // Walk the whole list page by page: memory must stay flat.
    for (int row = 0; row < model->rowCount(); row += PagedQueryModel::pageSize * 50)
        model->value(row, model->columns().first().column);
    out << QStringLiteral("  memória residente antes/depois de percorrer a lista: %1 / %2 KiB\n")
               .arg(before)
               .arg(residentKb());
    delete screen;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        out << "uso: bench_lists SOCKET ESQUEMA [TEXTO]\n";
        return 2;
    }
    const QString socket = args.at(1);
    const QString schema = args.at(2);
    const QString typed = args.value(3, QStringLiteral("MARIA"));

    InstallationSettings installation;
    installation.user = QStringLiteral("root");
    installation.socket = socket;
    TConexao conexao(installation);
    ConnectionSettings settings = installation.builtInConnection();
    settings.schema = schema;
    conexao.setSettings(settings);
    QuietDialogs dialogs;
    NoLauncher launcher;
    SignedInUser user;
    user.code = QStringLiteral("1");
    user.login = QStringLiteral("ADMIN");
    user.profile = QStringLiteral("1");
    AppContext context{conexao, dialogs, user, installation, launcher};
    CClient client(socket, schema);

    const Sql sql(conexao);
    out << "clientes: " << sql.scalar(QStringLiteral("select count(*) from cadcliente")).toInt()
        << ", produtos: " << sql.scalar(QStringLiteral("select count(*) from cadprod")).toInt()
        << "\n";
    out << "memória ao iniciar: " << residentKb() << " KiB\n";
    for (const char *name : {"TfrmCadClientes", "TfrmCadProdutos"}) {
        const ScreenKind *kind = screenKind(QString::fromLatin1(name));
        if (!kind) {
            out << "\n== " << name << ": tela ainda não disponível\n";
            continue;
        }
        measureScreen(*kind, context, client, typed);
    }
    out << "\npico de memória do programa: " << peakKb() << " KiB\n";
    return 0;
}
