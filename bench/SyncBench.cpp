// Sync against a local Radicale with 1,000 and 10,000 tasks: the first upload, a sync with
// nothing changed, after one change and after one move. Besides time, each reports the
// requests sent and the tasks written, which should not grow with the number of tasks.
// Radicale looks through the whole calendar for every new item, so a first upload costs it
// time growing with the square of the count: for 10,000 the calendar is filled in Radicale's
// storage directly (the same items tuvelle would write) and matched by one untimed sync.
#include "RadicaleServer.h"
#include "RemoteUid.h"
#include "SortKeys.h"
#include "Storage/Archive.h"
#include "Storage/AtomicFile.h"
#include "SyncRun.h"
#include "SyncSetup.h"
#include "TaskVTodo.h"
#include "TodoStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

RadicaleServer &server()
{
    static RadicaleServer instance;
    static const bool started = instance.start();
    if (!started)
        qFatal("Radicale doesn't start");
    return instance;
}

QTemporaryDir &root()
{
    static QTemporaryDir folder;
    return folder;
}

// Above this, the calendar is filled in the server's storage rather than uploaded.
constexpr int largestUpload = 1000;

SyncOptions options()
{
    SyncOptions options;
    options.password = QString::fromLatin1(RadicaleServer::password);
    options.timeoutMs = 600000;
    return options;
}

// Puts every task into the calendar's folder as the item tuvelle's first upload would make,
// then syncs once so both sides know they agree.
void fillCalendar(const QString &directory, const Archive &archive, const QUrl &calendar)
{
    const QString folder = server().storageFolder() + QStringLiteral("/collection-root") + calendar.path(QUrl::FullyDecoded);
    QList<QUuid> order;
    for (const TodoItem &task : archive.items)
        order.append(task.id);
    const QHash<QUuid, qint64> keys = SortKeys::assign(order, {});
    for (const TodoItem &task : archive.items) {
        const QString uid = RemoteUid::forTask(task.id);
        QFile item(folder + uid + QStringLiteral(".ics"));
        if (!item.open(QIODevice::WriteOnly)
            || item.write(TaskVTodo::write(SyncedTask{task, keys.value(task.id)}, uid, {}, currentInstant())) < 0)
            qFatal("can't fill the calendar in %s", qPrintable(folder));
    }
    TodoStore store(directory);
    const SyncReport report = SyncRun::run(store, options());
    if (report.up != 0)
        qFatal("the filled calendar doesn't match: %d written", report.up);
}

// One data directory per size, set up with a calendar of its own.
QString directoryFor(int count)
{
    static std::map<int, QString> made;
    if (const auto found = made.find(count); found != made.end())
        return found->second;
    const QString directory = root().filePath(QStringLiteral("tasks%1").arg(count));
    QDir().mkpath(directory);
    Archive archive;
    for (int i = 0; i < count; ++i)
        archive.items.append(TodoItem{QUuid::createUuid(), QStringLiteral("Task number %1").arg(i), TodoPriority::normal,
                                      instantFromSeconds(1765000000 + i), std::nullopt, std::nullopt});
    AtomicFile::write(directory + QStringLiteral("/todos.json"), archive.encode());
    SyncAccount account;
    account.server = QUrl(server().url());
    account.user = QString::fromLatin1(RadicaleServer::user);
    const SyncSetup::Result setup = SyncSetup::run(directory + QStringLiteral("/todos.json"), account,
                                                   QStringLiteral("bench-%1").arg(count),
                                                   QString::fromLatin1(RadicaleServer::password), 120000);
    if (count > largestUpload)
        fillCalendar(directory, archive, setup.account.calendar);
    made[count] = directory;
    return directory;
}

void runSync(benchmark::State &state, const std::function<void(TodoStore &)> &change)
{
    const QString directory = directoryFor(int(state.range(0)));
    SyncReport report;
    for (auto _ : state) {
        state.PauseTiming();
        TodoStore store(directory);
        change(store);
        state.ResumeTiming();
        report = SyncRun::run(store, options());
    }
    state.counters["requests"] = report.requests;
    state.counters["written"] = report.up;
}

void FirstUpload(benchmark::State &state)
{
    runSync(state, [](TodoStore &) {});
}

void NothingChanged(benchmark::State &state)
{
    runSync(state, [](TodoStore &) {});
}

void OneChange(benchmark::State &state)
{
    runSync(state, [](TodoStore &store) {
        const TodoItem task = store.pendingItems().at(store.pendingItems().size() / 2);
        store.update(task.id, task.text + QStringLiteral("!"), task.priority, task.dueAt);
    });
}

void OneMove(benchmark::State &state)
{
    runSync(state, [](TodoStore &store) {
        const QList<TodoItem> &board = store.pendingItems();
        store.movePending(board.last().id, board.at(board.size() / 3).id, false);
    });
}

} // namespace

BENCHMARK(FirstUpload)->Arg(largestUpload)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NothingChanged)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneChange)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneMove)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server().stop();
    return 0;
}
