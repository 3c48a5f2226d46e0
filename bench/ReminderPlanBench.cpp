#include "SampleTasks.h"
#include "reminders/ReminderPlan.h"

#include <benchmark/benchmark.h>

// The look for due reminders that follows every change to the tasks: which are due now and
// which shown reminders still mean something, over boards of 100 to 10,000 tasks; with no
// reminder shown yet, and with a record of 200 shown ones.
namespace {

void lookAfterAChange(benchmark::State &state)
{
    const QList<TodoItem> tasks = sampleTasks(int(state.range(0)));
    QList<TodoItem> pending;
    QSet<QString> shown;
    for (const TodoItem &task : tasks) {
        if (!task.isCompleted())
            pending.append(task);
        if (task.dueAt && shown.size() < state.range(1))
            shown.insert(ReminderPlan::key(task, false));
    }
    const Instant now = currentInstant();
    for (auto _ : state) {
        const ReminderPlan::Outcome outcome = ReminderPlan::check(pending, now, Seconds(900), shown);
        benchmark::DoNotOptimize(ReminderPlan::stillLive(shown | outcome.handled, tasks));
    }
}

} // namespace

BENCHMARK(lookAfterAChange)->ArgsProduct({{100, 1000, 10000}, {0, 200}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
