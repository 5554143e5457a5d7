/*
 * Times a piece of work, reads the peak memory of the process, runs SQL scripts through the
 * sqlite3 shell and prints the results. The functions share no state: a benchmark takes seconds
 * from one and hands them to another, and a ratio goes through report() like any other figure.
 * Trouble with the status file or the shell is thrown as Failure, whereas a missed target only
 * prints "short".
 */
#include "bench/bench.h"

#include "platform/failure.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace kt410::bench {

double seconds(const std::function<void()>& work, int runs, const std::function<void()>& prepare)
{
    // Infinity loses to any measured time; with `runs` at 0 it is also what the caller gets.
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

qint64 peakResidentBytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Failure(status.fileName(), status.errorString());
    // "VmHWM:     12345 kB"
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        // In the sample line above, "12345 kB" is left after the six characters of the label,
        // which gives 12345 * 1024 = 12,641,280 bytes.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    throw Failure(status.fileName(), "no VmHWM line");
}

void runSqliteShell(const QString& databasePath, const QString& scriptPath)
{
    QProcess shell;
    shell.setStandardInputFile(scriptPath);
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start("sqlite3", {"-bail", databasePath});
    // With -1 there is no time limit; a shell that could not be started ends up here too.
    if (!shell.waitForFinished(-1))
        throw Failure("sqlite3", shell.errorString());
    if (shell.exitCode() != 0)
        throw Failure("sqlite3", QString::fromUtf8(shell.readAllStandardError()));
}

void report(const QString& name, double measured, double target, const QString& unit, const QString& detail)
{
    std::printf("%-58s %-26s %7.2f %-3s  target %6.2f %-3s  %s\n", qPrintable(name), qPrintable(detail), measured,
                qPrintable(unit), target, qPrintable(unit), measured <= target ? "ok" : "short");
    std::fflush(stdout);
}

void reportRatio(const QString& name, double measured, double yardstick, double target)
{
    report(name, measured / yardstick, target, "x",
           QString::asprintf("%.2f / %.2f ms", measured * 1e3, yardstick * 1e3));
}

} // namespace kt410::bench
