// Narrowing the history as the user types: each keystroke filters 10,000 tasks with the
// search typed so far. The folded texts are remembered between keystrokes, as in the app,
// so the first pass (which folds every text) is kept out of the timing.
#include "Search/TaskSearch.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <random>

namespace {

QList<TodoItem> sampleTasks(int count)
{
    static const QStringList words{"buy",    "milk",     "call",   "mom",     "book",       "flight",  "to",
                                   "Lisbon", "pay",      "rent",   "Café",    "réunion",    "report",  "for",
                                   "Monday", "ｒｅｐｏｒｔ", "明天",  "會議",     "会议",        "수요일",   "회의",
                                   "rendez-vous", "dentista", "amanhã", "parcel", "予定", "Zoé"};
    std::mt19937 random(42);
    QList<TodoItem> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int length = std::uniform_int_distribution<int>(20, 60)(random);
        QString text;
        while (text.size() < length)
            text += words[std::uniform_int_distribution<qsizetype>(0, words.size() - 1)(random)] + u' ';
        tasks.append(TodoItem{QUuid::createUuid(), text.left(length).trimmed(), TodoPriority::normal,
                              instantFromSeconds(1765000000 - i), std::nullopt, std::nullopt});
    }
    return tasks;
}

void BM_NarrowPerKeystroke(benchmark::State &state, const QString &typed)
{
    const QList<TodoItem> tasks = sampleTasks(10000);
    TaskSearch search;
    search.filter(tasks, QStringLiteral("x"));
    qsizetype keystroke = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        keystroke = keystroke % typed.size() + 1;
        const QList<TodoItem> narrowed = search.filter(tasks, typed.left(keystroke));
        found = narrowed.size();
        benchmark::DoNotOptimize(narrowed.constData());
    }
    state.counters["matches at the last keystroke"] = double(found);
}

} // namespace

BENCHMARK_CAPTURE(BM_NarrowPerKeystroke, latin, QStringLiteral("reunion"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NarrowPerKeystroke, chinese, QStringLiteral("會議"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NarrowPerKeystroke, korean, QStringLiteral("수요일"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
