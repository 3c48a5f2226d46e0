#include "TodoStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Time from starting a process to its first frame on screen, and its resident memory at
// that moment: tuvelle over a file of 1,000 tasks beside a bare Qt Quick window.
namespace {

QTemporaryDir &dataDirectory()
{
    static QTemporaryDir dir;
    static const bool filled = [] {
        TodoStore store(dir.path());
        for (int i = 0; i < 1000; ++i) {
            const std::optional<Instant> due = i % 3 ? std::optional<Instant>(currentInstant() + Seconds(3600.0 * i))
                                                     : std::nullopt;
            const TodoItem item = store.add(QStringLiteral("task number %1 with some words").arg(i),
                                            i % 7 ? TodoPriority::normal : TodoPriority::high, due);
            if (i % 4 == 0)
                store.setCompleted(item.id, true);
        }
        return true;
    }();
    Q_UNUSED(filled);
    return dir;
}

void firstFrame(benchmark::State &state, const char *program)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PLUMLET_DATA_DIR"), dataDirectory().path());
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           environment.contains(QStringLiteral("DISPLAY")) ? QStringLiteral("xcb")
                                                                           : QStringLiteral("offscreen"));
    double rssKb = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        process.start(path, {});
        QByteArray line;
        while (!line.startsWith("rss-kb") && process.waitForReadyRead(20000))
            line = process.readLine();
        const double seconds = clock.nsecsElapsed() / 1e9;
        process.waitForFinished(5000);
        if (!line.startsWith("rss-kb")) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(seconds);
        const QList<QByteArray> fields = line.trimmed().split(' ');
        rssKb = fields.value(1).toDouble();
        cpuMs += fields.value(3).toDouble();
    }
    state.counters["rss_MB"] = rssKb / 1024;
    // Processor time is what the program itself spends; wall time also counts other load.
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(firstFrame, bare_quick_window, "BareFirstFrame")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(firstFrame, tuvelle_1000_tasks, "AppFirstFrame")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
