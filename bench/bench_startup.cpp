// Measures start-up: the time from starting the program to its sign-in window shown, against a
// bare Qt Widgets program built the same way that shows one window. Both are started with
// KAVELOR_EXIT_WHEN_SHOWN set, print a marker once the window has painted and stop; the time
// runs from the process start to the marker. Each program runs once untimed first (the
// program's first run of the day also makes its daily copy), then they alternate. The bare
// program runs twice: an empty window, and the same window with a label and a line edit, which
// shows how much of the difference is the first text any Qt window shows.
//
//   bench_startup KAVELOR BARE_WINDOW [ROUNDS]
//
// The program reads its settings as usual (KAVELOR_HOME), so it signs in to the bench's server.

#include "app/shownprobe.h"
#include "benchsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <optional>
#include <vector>

using kav::bench::median;

namespace {

// Milliseconds from start to the marker line, or nothing if the program failed to show it.
std::optional<double> timeToShown(const QString &program, const QStringList &arguments = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(kav::kExitWhenShownVariable), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);

    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray output;
    std::optional<double> elapsed;
    while (process.waitForReadyRead(30000)) {
        output += process.readAllStandardOutput();
        if (output.contains(kav::kShownMarker)) {
            elapsed = timer.nsecsElapsed() / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(30000))
        process.kill();
    if (!elapsed) {
        QTextStream(stderr) << program << ": no marker; stderr:\n"
                            << process.readAllStandardError() << "\n";
    }
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        QTextStream(stderr) << "usage: bench_startup KAVELOR BARE_WINDOW [ROUNDS]\n";
        return 2;
    }
    const QString kavelor = arguments.at(1);
    const QString bare = arguments.at(2);
    const int rounds = std::max(1, arguments.value(3, QStringLiteral("9")).toInt());

    QTextStream out(stdout);
    const QStringList withText{QStringLiteral("--text")};
    if (!timeToShown(kavelor) || !timeToShown(bare) || !timeToShown(bare, withText))
        return 1;
    std::vector<double> kavelorTimes;
    std::vector<double> bareTimes;
    std::vector<double> textTimes;
    for (int round = 0; round < rounds; ++round) {
        const auto k = timeToShown(kavelor);
        const auto b = timeToShown(bare);
        const auto t = timeToShown(bare, withText);
        if (!k || !b || !t)
            return 1;
        kavelorTimes.push_back(*k);
        bareTimes.push_back(*b);
        textTimes.push_back(*t);
    }
    const double k = median(kavelorTimes);
    const double b = median(bareTimes);
    const double t = median(textTimes);
    out << QStringLiteral("start-up to the window shown, median of %1 rounds (ms):\n").arg(rounds)
        << QStringLiteral("  sign-in window      %1  (min %2)\n")
               .arg(k, 0, 'f', 1)
               .arg(*std::min_element(kavelorTimes.begin(), kavelorTimes.end()), 0, 'f', 1)
        << QStringLiteral("  bare Qt window      %1  (min %2)\n")
               .arg(b, 0, 'f', 1)
               .arg(*std::min_element(bareTimes.begin(), bareTimes.end()), 0, 'f', 1)
        << QStringLiteral("  bare, with text     %1  (min %2)\n")
               .arg(t, 0, 'f', 1)
               .arg(*std::min_element(textTimes.begin(), textTimes.end()), 0, 'f', 1)
        << QStringLiteral("  ratio               %1x  (goal 1.5x)\n").arg(k / b, 0, 'f', 2)
        << QStringLiteral("  ratio to the bare window with text  %1x\n").arg(k / t, 0, 'f', 2);
    return 0;
}
