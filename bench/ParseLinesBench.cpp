// tuvelle-cli parse --jsonl on one line of about 1 MB of each shape a hostile caller could
// send, end to end (process start included): the slowest shape bounds how long any line can
// hold up the lines after it.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QProcess>

namespace {

constexpr qsizetype lineBytes = 1 << 20;

// `unit` repeated to about 1 MB, as the text of one JSON line.
QByteArray textLine(const QByteArray &unit)
{
    return "{\"text\":\"" + unit.repeated(lineBytes / unit.size()) + "\"}\n";
}

QByteArray lineOfShape(int shape)
{
    switch (shape) {
    case 0:
        return textLine("abcdefghij");
    case 1:
        return textLine("0123456789");
    case 2:
        return textLine("明天下午3点 tomorrow at 5pm demain à 15h ");
    case 3:
        return textLine("买牛奶写周报给妈妈打电话");
    default:
        return QByteArray(lineBytes, '[') + "\n";
    }
}

void parseLine(benchmark::State &state)
{
    const QByteArray input = lineOfShape(int(state.range(0)));
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(TUVELLE_CLI), {QStringLiteral("parse"), QStringLiteral("--jsonl"),
                                                    QStringLiteral("--now"), QStringLiteral("2025-06-11T10:00:00"),
                                                    QStringLiteral("--tz"), QStringLiteral("Asia/Shanghai")});
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000) || process.readAllStandardOutput().isEmpty()) {
            state.SkipWithError("tuvelle-cli gave no answer");
            process.kill();
            process.waitForFinished();
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}

} // namespace

BENCHMARK(parseLine)
    ->ArgName("shape")
    ->Arg(0)  // letters
    ->Arg(1)  // digits
    ->Arg(2)  // repeated time words in three languages
    ->Arg(3)  // Chinese
    ->Arg(4)  // nested arrays
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK_MAIN();
