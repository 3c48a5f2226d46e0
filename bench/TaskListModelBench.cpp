#include "SampleTasks.h"
#include "board/TaskListModel.h"

#include <benchmark/benchmark.h>

// What the list's model does with a change, over boards of 100 to 10,000 open tasks: one
// task added on top, and the switch to every task of the history (the completed ones
// interleaved) and back. The view's own work on the model's signals comes on top.
namespace {

QList<TodoItem> openOnes(const QList<TodoItem> &tasks)
{
    QList<TodoItem> open;
    for (const TodoItem &task : tasks) {
        if (!task.isCompleted())
            open.append(task);
    }
    return open;
}

void oneAddedOnTop(benchmark::State &state)
{
    const QList<TodoItem> board = openOnes(sampleTasks(int(state.range(0))));
    QList<TodoItem> added = board;
    added.prepend(sampleTasks(1).first());
    TaskListModel model;
    for (auto _ : state) {
        model.setItems(board);
        model.setItems(added);
    }
}

void toTheHistoryAndBack(benchmark::State &state)
{
    const QList<TodoItem> history = sampleTasks(int(state.range(0)));
    const QList<TodoItem> board = openOnes(history);
    TaskListModel model;
    for (auto _ : state) {
        model.setItems(history);
        model.setItems(board);
    }
}

} // namespace

BENCHMARK(oneAddedOnTop)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(toTheHistoryAndBack)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
