// What a redraw of the board costs in wording: a catalogue lookup, a formatted date and a
// deadline label per row. Run by hand: build/bench/LanguageBench
#include "Language/Deadline.h"
#include "Language/Localization.h"
#include "Language/NoteLanguage.h"

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const Instant now = instantFromSeconds(1'741'563'000);

void lookup(benchmark::State &state)
{
    const QString key = QStringLiteral("识别到截止时间：%@");
    for (auto _ : state)
        benchmark::DoNotOptimize(Localization::text(key, LanguageChoice::fr));
}
BENCHMARK(lookup);

void dateWithTime(benchmark::State &state)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    NoteLanguage language(settings, [] { return QStringList{QStringLiteral("fr-CA")}; });
    double offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(language.date(now + Seconds(offset), true));
        offset += 61;
    }
}
BENCHMARK(dateWithTime);

void deadlineLabel(benchmark::State &state)
{
    double offset = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Deadline::label(now + Seconds(offset), now, LanguageChoice::pt));
        offset += 97;
    }
}
BENCHMARK(deadlineLabel);

} // namespace

BENCHMARK_MAIN();
