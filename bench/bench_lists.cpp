// Measures the registry lists on a large database: each keystroke of a typed search, opening
// each screen, scrolling its list to the last row, and the program's memory. Every keystroke is
// compared with two baselines sent through the MariaDB C client library directly: the statements
// the list itself sends (the count and the first page), and the search's whole result in the
// list's order, every row read, as a grid without paging would ask for it.
//
//   bench_lists SOCKET SCHEMA [TEXT [ROUNDS]]
//
// The schema must already hold the data (kavelor --scale N).

#include "core/pagedquerymodel.h"
#include "app/appstyle.h"
#include "benchsupport.h"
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
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <sys/resource.h>

using namespace kav;
using kav::bench::BenchConnection;
using kav::bench::CClient;
using kav::bench::NoLauncher;
using kav::bench::QuietDialogs;
using kav::bench::median;

namespace {

QTextStream out(stdout);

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

// Notes the moment the list's rows are on screen: the first event delivered after the grid's
// viewport has painted (its paint pass is flushed before anything else runs).
class ListShownClock : public QObject
{
public:
    explicit ListShownClock(QWidget *viewport) : m_viewport(viewport) {}

    void arm(const QElapsedTimer &timer)
    {
        m_timer = &timer;
        m_painted = false;
        m_shownMs = -1;
    }
    // The time the list was shown, or `fallback` when nothing followed its painting.
    double shownMs(double fallback) const { return m_shownMs >= 0 ? m_shownMs : fallback; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_timer || m_shownMs >= 0)
            return false;
        if (m_painted) {
            m_shownMs = m_timer->nsecsElapsed() / 1e6;
        } else if (watched == m_viewport && event->type() == QEvent::Paint) {
            m_painted = true;
        }
        return false;
    }

private:
    QWidget *m_viewport;
    const QElapsedTimer *m_timer = nullptr;
    bool m_painted = false;
    double m_shownMs = -1;
};

// Runs what is pending, painting included, as the event loop would before the next key.
void settle()
{
    QCoreApplication::processEvents();
}

// One keystroke's figures over the rounds, and the search it ran, kept for the whole-result
// baseline.
struct KeyTimes
{
    QString typed;
    int rows = 0;
    std::vector<double> shown, settled, base, whole;
    QByteArray wholeStatement;
};

struct ScreenTimes
{
    QString caption;
    std::vector<KeyTimes> keys;
};

// Prints the keystroke table of a screen, once both baselines have run.
void printKeystrokes(const ScreenTimes &screen, int rounds)
{
    out << "\n== " << screen.caption << ": teclas\n";
    // Ratios of the medians, key by key; the goal is read on their median over the sequence.
    std::vector<double> shownRatios, settledRatios, wholeRatios;
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    out << QStringLiteral("  medianas de %1 rodadas; C-lib págs: contagem e 1ª página; "
                          "C-lib tudo: o resultado inteiro, toda linha lida\n")
               .arg(rounds);
    out << "  tecla    linhas  lista(ms) tela(ms) C-lib págs  C-lib tudo  lista/págs  "
           "tela/págs  lista/tudo\n";
    for (const KeyTimes &key : screen.keys) {
        const double shownMs = median(key.shown);
        const double settledMs = median(key.settled);
        const double baseMs = median(key.base);
        const double wholeMs = median(key.whole);
        shownRatios.push_back(ratio(shownMs, baseMs));
        settledRatios.push_back(ratio(settledMs, baseMs));
        wholeRatios.push_back(ratio(shownMs, wholeMs));
        out << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                   .arg(key.typed, -7)
                   .arg(key.rows, 7)
                   .arg(shownMs, 9, 'f', 2)
                   .arg(settledMs, 8, 'f', 2)
                   .arg(baseMs, 11, 'f', 2)
                   .arg(wholeMs, 11, 'f', 2)
                   .arg(shownRatios.back(), 11, 'f', 2)
                   .arg(settledRatios.back(), 10, 'f', 2)
                   .arg(wholeRatios.back(), 11, 'f', 2);
    }
    out << QStringLiteral("  mediana das razões (meta: até 1,5): lista/págs %1; tela/págs %2; "
                          "lista/tudo %3\n")
               .arg(median(shownRatios), 0, 'f', 2)
               .arg(median(settledRatios), 0, 'f', 2)
               .arg(median(wholeRatios), 0, 'f', 2);
}

// Jumps across the whole list, as dragging the thumb and letting it go lands them: from the
// list shown to the rows painted at 0 (the first page), 25, 50, 75 and 100 %, with no page read
// before; against the same page statements, as the model sends them, through the C library.
// `rested`: after the list has rested and placed its signposts; otherwise freshly counted.
void measureJumps(QTableView *grid, PagedQueryModel *model, CClient &client, int rounds,
                  bool rested)
{
    const int rows = model->rowCount();
    if (rows == 0)
        return;
    const int rowHeight = std::max(1, grid->verticalHeader()->defaultSectionSize());
    const int visible = std::max(1, grid->viewport()->height() / rowHeight);
    const std::vector<int> percents{0, 25, 50, 75, 100};
    std::vector<std::vector<double>> shown(percents.size()), base(percents.size());
    std::vector<int> reads(percents.size()), skipped(percents.size());
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < percents.size(); ++i) {
            const int top = std::min(rows - 1, int(qint64(rows) * percents[i] / 100));
            if (!rested)
                model->refresh();   // no signpost but the first page's
            model->forgetPages();
            // The statements the model is about to send, measured through the C library after.
            // A jump to the end shows the last screenful, not the last row alone at the top.
            const int firstShown = std::max(0, std::min(top, rows - visible));
            const int lastShown = std::min(rows - 1, firstShown + visible - 1);
            std::vector<PagedQueryModel::PageRead> pageReads;
            for (int page = firstShown / PagedQueryModel::pageSize;
                 page <= lastShown / PagedQueryModel::pageSize; ++page)
                pageReads.push_back(model->pageRead(page * PagedQueryModel::pageSize));
            skipped[i] = pageReads.front().skipped;
            const int readsBefore = model->pageReads();
            timer.restart();
            grid->scrollTo(model->index(top, 0), QAbstractItemView::PositionAtTop);
            grid->viewport()->repaint();
            settle();
            shown[i].push_back(timer.nsecsElapsed() / 1e6);
            reads[i] = model->pageReads() - readsBefore;
            timer.restart();
            for (const PagedQueryModel::PageRead &read : pageReads)
                client.run(client.inline_(read.statement, read.values));
            base[i].push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    const double firstMs = median(shown[0]);
    out << QStringLiteral("  saltos na lista de %1 linhas, %2 (medianas de %3 rodadas; "
                          "meta: até 2× a primeira página)\n")
               .arg(rows)
               .arg(rested ? QStringLiteral("após repousar, com marcos a cada %1 linhas")
                                 .arg(model->signpostSpacing())
                           : QStringLiteral("recém-contada, sem marcos"))
               .arg(rounds);
    out << "  posição  lista(ms)  leituras  saltadas  C-lib(ms)  lista/C-lib  lista/1ª página\n";
    for (size_t i = 0; i < percents.size(); ++i) {
        const double ms = median(shown[i]);
        const double baseMs = median(base[i]);
        out << QStringLiteral("  %1 % %2 %3 %4 %5 %6 %7\n")
                   .arg(percents[i], 5)
                   .arg(ms, 10, 'f', 2)
                   .arg(reads[i], 9)
                   .arg(skipped[i], 9)
                   .arg(baseMs, 10, 'f', 2)
                   .arg(baseMs > 0 ? ms / baseMs : 0, 12, 'f', 2)
                   .arg(firstMs > 0 ? ms / firstMs : 0, 16, 'f', 2);
    }
    model->forgetPages();
    grid->scrollToTop();
    settle();
}

// Lets the list rest, as a user's hand reaching for the scroll bar does, until it has placed
// its signposts; says how long that took and how much of it the statements were.
void restUntilSignposted(PagedQueryModel *model)
{
    QElapsedTimer timer;
    timer.start();
    while (!model->signpostsPlaced() && timer.elapsed() < 30000)
        QTest::qWait(20);
    const double restedMs = timer.nsecsElapsed() / 1e6;
    // The same statements once more, timed alone, from a freshly counted list.
    model->refresh();
    timer.restart();
    model->placeSignposts();
    out << QStringLiteral("  marcos: %1 em %2 ms de repouso; as leituras somam %3 ms\n")
               .arg(model->signpostCount())
               .arg(restedMs, 0, 'f', 0)
               .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 1);
}

ScreenTimes measureScreen(const ScreenKind &kind, AppContext context, CClient &client,
                          const QString &typed, int rounds)
{
    ScreenTimes times;
    times.caption = kind.caption;
    out << "\n== " << kind.caption << " (" << kind.className << ")\n";
    QElapsedTimer timer;
    timer.start();
    QWidget *screen = kind.create(context);
    screen->resize(1400, 800);
    screen->show();
    auto *grid = screen->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    auto *search = screen->findChild<QLineEdit *>(QStringLiteral("edtBusca"));
    if (grid)
        settle();
    const double openMs = timer.nsecsElapsed() / 1e6;
    out << QStringLiteral("  abrir a tela: %1 ms\n").arg(openMs, 0, 'f', 1);
    auto *model = grid ? qobject_cast<PagedQueryModel *>(grid->model()) : nullptr;
    if (!grid || !search || !model) {
        out << "  (sem edtBusca/DBGrid1 paginado: busca não medida)\n";
        delete screen;
        return times;
    }
    // Bring the tab that holds the list forward, as the user does, so the list paints.
    for (QWidget *w = grid; w && w != screen; w = w->parentWidget()) {
        QWidget *stack = w->parentWidget();
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
    search->setFocus();
    settle();

    // Each round types the text anew from an empty box; each keystroke's figures are the medians
    // over the rounds, so one slow moment of the machine does not decide them.
    const qsizetype keys = typed.size();
    times.keys.resize(static_cast<size_t>(keys));
    ListShownClock clock(grid->viewport());
    qApp->installEventFilter(&clock);
    for (int round = 0; round < rounds; ++round) {
        search->clear();
        settle();
        for (qsizetype i = 0; i < keys; ++i) {
            KeyTimes &key = times.keys[size_t(i)];
            timer.restart();
            clock.arm(timer);
            QTest::keyClick(search, typed.at(i).toLatin1());
            settle();
            const double settledMs = timer.nsecsElapsed() / 1e6;
            key.shown.push_back(clock.shownMs(settledMs));
            key.settled.push_back(settledMs);
            // A screen may swap its model for another order.
            model = qobject_cast<PagedQueryModel *>(grid->model());
            const int visible = std::min(model->rowCount(), PagedQueryModel::pageSize);
            key.typed = typed.left(i + 1);
            key.rows = model->rowCount();
            key.wholeStatement = client.inline_(model->wholeStatement(), model->values());
            timer.restart();
            client.run(client.inline_(model->countStatement(), model->values()));
            if (visible > 0)
                client.run(client.inline_(model->pageStatement(0, visible), model->values()));
            key.base.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    qApp->removeEventFilter(&clock);

    search->clear();
    settle();
    model = qobject_cast<PagedQueryModel *>(grid->model());
    // What painting the visible rows costs by itself, with their pages already read
    // and their texts laid out.
    std::vector<double> paints;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        grid->viewport()->repaint();
        paints.push_back(timer.nsecsElapsed() / 1e6);
    }
    out << QStringLiteral("  pintar a lista visível, sem consulta: %1 ms\n")
               .arg(median(paints), 0, 'f', 2);

    measureJumps(grid, model, client, rounds, false);
    restUntilSignposted(model);
    measureJumps(grid, model, client, rounds, true);

    const long before = residentKb();
    timer.restart();
    grid->scrollToBottom();
    settle();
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
    return times;
}

// The whole results hold every matching row in this process: they run only after the
// program's own peak memory has been read.
void measureWholeResults(ScreenTimes &times, CClient &client, int rounds)
{
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        for (KeyTimes &key : times.keys) {
            timer.restart();
            client.run(key.wholeStatement);
            key.whole.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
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
        out << "uso: bench_lists SOCKET ESQUEMA [TEXTO [RODADAS [TELA]]]\n";
        return 2;
    }
    const QString socket = args.at(1);
    const QString schema = args.at(2);
    const QString typed = args.value(3, QStringLiteral("MARIA"));
    const int rounds = std::max(1, args.value(4, QStringLiteral("9")).toInt());
    // One screen alone (its class name), for profiling it.
    const QString only = args.value(5);

    BenchConnection connection(socket, schema);
    TConexao &conexao = connection.conexao;
    const InstallationSettings &installation = connection.installation;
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
    std::vector<ScreenTimes> screens;
    for (const char *name : {"TfrmCadClientes", "TfrmCadProdutos"}) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        const ScreenKind *kind = screenKind(QString::fromLatin1(name));
        if (!kind) {
            out << "\n== " << name << ": tela ainda não disponível\n";
            continue;
        }
        screens.push_back(measureScreen(*kind, context, client, typed, rounds));
    }
    out << "\npico de memória do programa: " << peakKb() << " KiB\n";
    for (ScreenTimes &times : screens) {
        measureWholeResults(times, client, rounds);
        printKeystrokes(times, rounds);
    }
    return 0;
}
