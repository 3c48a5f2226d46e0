// What one change costs against the least any safe whole-file rewrite must cost.
//
// BM_AddVersusFloor times, in each iteration, `TodoStore::add` on a file of N tasks and the
// floor: reading the same file's bytes, writing them to a temporary file, fsync, rename, fsync
// of the directory. Both run back to back on the same file so disk conditions match; the
// counters give their times and the ratio. The other benchmarks split the change into parts.
//
// On a shared machine a thread also waits for a CPU, which inflates the change's CPU-bound
// part far more than the floor's disk waits. Linux counts that wait per thread; the
// "_unloaded" counters leave it out, approximating the same run on an idle machine.
#include "Storage/Archive.h"
#include "Storage/DataFileLock.h"
#include "TodoStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// N tasks with texts of 20 to 60 characters; a third with deadlines, a third completed.
Archive sampleArchive(int count)
{
    static const QStringList words{"buy",   "milk",  "call", "mom",    "book",   "flight", "to",     "Lisbon",
                                   "pay",   "rent",  "fix",  "bike",   "review", "draft",  "report", "for",
                                   "Monday", "water", "the", "plants", "send",   "invoice", "Ana",   "明天",
                                   "会议",   "수요일", "rendez-vous", "dentista", "pick up", "parcel"};
    std::mt19937 random(42);
    Archive archive;
    archive.items.reserve(count);
    const double now = 1765000000;
    for (int i = 0; i < count; ++i) {
        const int length = std::uniform_int_distribution<int>(20, 60)(random);
        QString text;
        while (text.size() < length)
            text += words[std::uniform_int_distribution<qsizetype>(0, words.size() - 1)(random)] + u' ';
        TodoItem task{QUuid::createUuid(), text.left(length).trimmed(), Priority::allCases[i % 3],
                      instantFromSeconds(now - i * 3600.123), std::nullopt, std::nullopt};
        if (i % 3 == 0)
            task.dueAt = instantFromSeconds(now + i * 600);
        else if (i % 3 == 1)
            task.completedAt = instantFromSeconds(now - i * 1800.5);
        archive.items.append(task);
    }
    return archive;
}

QString benchDirectory()
{
    const QString base = qEnvironmentVariable("TUVELLE_BENCH_DIR", QDir::tempPath());
    return base + QStringLiteral("/tuvelle-bench-XXXXXX");
}

void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void check(bool ok, const char *what)
{
    if (!ok)
        qFatal("floor: %s failed", what);
}

// The least a safe rewrite of the file does: read it, write a copy, fsync, rename, fsync the directory.
void floorRewrite(const QString &path, const QString &directory)
{
    const QByteArray native = QFile::encodeName(path);
    const QByteArray temporary = native + ".floor";
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    check(fd >= 0, "open");
    QByteArray bytes(static_cast<qsizetype>(::lseek(fd, 0, SEEK_END)), Qt::Uninitialized);
    check(::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0) == bytes.size(), "read");
    ::close(fd);
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0 && ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size(), "write");
    check(::fdatasync(fd) == 0, "fsync");
    ::close(fd);
    check(::rename(temporary.constData(), native.constData()) == 0, "rename");
    fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(fd >= 0 && ::fsync(fd) == 0, "directory fsync");
    ::close(fd);
}

double millisecondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// How long this thread has waited, ready to run, for a CPU (milliseconds; 0 if unknown).
double runQueueWait()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() >= 2 ? fields[1].toDouble() / 1e6 : 0;
}

// Wall time of `work` in milliseconds, and the same without the wait for a CPU.
template <typename Work>
std::pair<double, double> timed(Work work)
{
    const double waitBefore = runQueueWait();
    const auto start = SteadyClock::now();
    work();
    const double wall = millisecondsSince(start);
    return {wall, wall - (runQueueWait() - waitBefore)};
}

// range(0): tasks in the file. range(1): 1 when another process rewrites the file before
// every add (the store must decode it again), 0 when the file stays as the store left it.
void BM_AddVersusFloor(benchmark::State &state)
{
    const bool changedElsewhere = state.range(1) != 0;
    QTemporaryDir directory(benchDirectory());
    const QString path = directory.filePath(QStringLiteral("todos.json"));
    Archive archive = sampleArchive(static_cast<int>(state.range(0)));
    const QByteArray original = archive.encode();
    writePlain(path, original);
    TodoStore store(directory.path());
    if (store.loadIssue())
        qFatal("sample file unreadable");

    double addTotal = 0, addUnloaded = 0, floorTotal = 0, floorUnloaded = 0;
    for (auto _ : state) {
        if (changedElsewhere)
            writePlain(path, original);
        const auto [floor, floorBusy] = timed([&] { floorRewrite(path, directory.path()); });
        const auto [add, addBusy] = timed([&] {
            store.add(QStringLiteral("water the plants before Friday"), TodoPriority::normal, std::nullopt);
        });
        floorTotal += floor;
        floorUnloaded += floorBusy;
        addTotal += add;
        addUnloaded += addBusy;
        state.SetIterationTime(add / 1000.0);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["add_ms"] = addTotal / iterations;
    state.counters["floor_ms"] = floorTotal / iterations;
    state.counters["ratio"] = addTotal / floorTotal;
    state.counters["add_ms_unloaded"] = addUnloaded / iterations;
    state.counters["floor_ms_unloaded"] = floorUnloaded / iterations;
    state.counters["ratio_unloaded"] = addUnloaded / floorUnloaded;
    state.counters["file_kB"] = original.size() / 1024.0;
}
BENCHMARK(BM_AddVersusFloor)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"tasks", "changedElsewhere"})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State &state)
{
    Archive archive = sampleArchive(static_cast<int>(state.range(0)));
    const QByteArray bytes = archive.encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(Archive::decode(bytes));
}
BENCHMARK(BM_Decode)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State &state)
{
    Archive archive = sampleArchive(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(archive.encode());
}
BENCHMARK(BM_Encode)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Lock(benchmark::State &state)
{
    QTemporaryDir directory(benchDirectory());
    const QString path = directory.filePath(QStringLiteral("todos.json"));
    for (auto _ : state)
        DataFileLock lock(path);
}
BENCHMARK(BM_Lock)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
