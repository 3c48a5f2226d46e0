// How much one recognition costs while the user types, and how it grows with the text.
#include "DeadlineParser/DeadlineParser.h"

#include <benchmark/benchmark.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

const icu::Calendar &calendar()
{
    static const std::unique_ptr<icu::Calendar> shanghai = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone("Asia/Shanghai"), status);
    }();
    return *shanghai;
}

// Wednesday 11 June 2025, 10:00 in Shanghai.
const Instant now = instantFromSeconds(1749607200);

const char16_t *const typedLines[] = {
    u"明天下午3点和设计组开会",
    u"call mom tomorrow at 5pm",
    u"rendez-vous demain à 15h",
    u"내일 오후 3시 회의",
    u"明後日の午後3時に会議",
};

// Every prefix of one line, one infer call each, as while typing it character by
// character. Reports the cost per keystroke (the whole line's time over its prefixes),
// the median and the slowest call; the iteration time is the whole line.
void keystrokes(benchmark::State &state)
{
    const QString line = QString::fromUtf16(typedLines[state.range(0)]);
    std::vector<QString> prefixes;
    for (qsizetype length = 1; length <= line.size(); ++length)
        prefixes.push_back(line.left(length));

    std::vector<double> samples;
    for (auto _ : state) {
        for (const QString &prefix : prefixes) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(DeadlineParser::infer(prefix, now, calendar()));
            samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["max_us"] = *std::max_element(samples.begin(), samples.end());
    state.counters["per_keystroke"] = benchmark::Counter(
        double(prefixes.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * qint64(prefixes.size()));
    state.SetLabel(line.toStdString());
}
BENCHMARK(keystrokes)->DenseRange(0, 4);

// One call on the first character of a line (the first keystroke), and on the whole line.
void firstCharacter(benchmark::State &state)
{
    const QString line = QString::fromUtf16(typedLines[state.range(0)]).left(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(DeadlineParser::infer(line, now, calendar()));
    state.SetLabel(line.toStdString());
}
BENCHMARK(firstCharacter)->DenseRange(0, 4);

void wholeLine(benchmark::State &state)
{
    const QString line = QString::fromUtf16(typedLines[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(DeadlineParser::infer(line, now, calendar()));
    state.SetLabel(line.toStdString());
}
BENCHMARK(wholeLine)->DenseRange(0, 4);

// One call on a line of the given length: mixed languages, the deadline at the end.
void longLine(benchmark::State &state)
{
    const QString filler = QString::fromUtf16(u"记得把报告发给设计组, call the printer, réunion avec l'équipe, 회의실 예약; ");
    QString text;
    const qsizetype length = state.range(0);
    while (text.size() < length)
        text += filler;
    text.truncate(length - 6);
    text += QString::fromUtf16(u"明天下午3点");
    for (auto _ : state)
        benchmark::DoNotOptimize(DeadlineParser::infer(text, now, calendar()));
    state.SetComplexityN(length);
}
BENCHMARK(longLine)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
