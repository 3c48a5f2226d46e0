#include "SampleTasks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>

// Time from starting a process to its first frame on screen, and its resident memory at
// that moment: tuvelle over files of 1,000 and 10,000 tasks (Latin, Chinese and Korean
// texts) beside a bare Qt Quick window that shows Latin and CJK text too. Run with
// --benchmark_enable_random_interleaving=true so a change in the machine's load falls on
// every program alike.
namespace {

void firstFrame(benchmark::State &state, const char *program)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PLUMLET_DATA_DIR"), sampleDataDirectory(int(state.range(0))));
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
        rssKb += fields.value(1).toDouble();
        cpuMs += fields.value(3).toDouble();
    }
    state.counters["rss_MB"] = benchmark::Counter(rssKb / 1024, benchmark::Counter::kAvgIterations);
    // Processor time is what the program itself spends; wall time also counts other load.
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void startUp(benchmark::internal::Benchmark *bench)
{
    bench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK_CAPTURE(firstFrame, bare_quick_window, "BareFirstFrame")->Arg(0)->Apply(startUp);
BENCHMARK_CAPTURE(firstFrame, tuvelle, "AppFirstFrame")->Arg(1000)->Arg(10000)->Apply(startUp);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
