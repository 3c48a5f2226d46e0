// Kills a writer with SIGKILL at random moments, again and again, and after every kill checks
// that the data file parses and holds exactly the state before or after the change in flight,
// that no temporary file takes the data file's name or outlives the next change, and that
// the next writer gets the lock at once.
//
//   CrashTest [--kills N] [--seed S] [--max-delay MS] [--keep]
//
// Exit code 0 when every kill was survived; the last line sums up what was seen.
#include "Change.h"
#include "FileOracle.h"
#include "TodoStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <random>

namespace {

// Longest acceptable time for the next change after a kill: a busy disk's fsyncs fit in it,
// a stale lock's wait (seconds, or the store's 8 s limit) does not.
constexpr qint64 longestLockWaitMs = 3000;

// The data file, and the lock file beside it (which may stay: it holds no data).
// The data file, its lock and the folder of its daily copies: what belongs beside the data.
bool isDataOrLock(const QString &name)
{
    return name == QLatin1String("todos.json") || name == QLatin1String("todos.json.lock")
        || name == QLatin1String("backups");
}

struct Journal {
    QList<Change> finished;
    std::optional<Change> inFlight;
    QString failure;
};

Journal readJournal(const QString &path, bool ready)
{
    QFile file(path);
    Journal journal;
    if (!file.open(QIODevice::ReadOnly))
        return journal;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("B "))) {
            journal.inFlight = Change::fromLine(line.mid(2));
        } else if (line == QLatin1String("E") && journal.inFlight) {
            journal.finished.append(*journal.inFlight);
            journal.inFlight.reset();
        } else if (line.startsWith(QLatin1String("X ")) || line.startsWith(QLatin1String("LOST "))) {
            journal.failure = line;
        }
    }
    if (!ready && journal.failure.isEmpty())
        journal.failure = QStringLiteral("the writer never got ready");
    return journal;
}

bool waitUntilReady(const QString &journalPath, QProcess &writer)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        QFile file(journalPath);
        if (file.open(QIODevice::ReadOnly) && file.readLine().startsWith("READY"))
            return true;
        if (writer.state() == QProcess::NotRunning)
            return false;
        QThread::usleep(500);
    }
    return false;
}

struct Tally {
    int survived = 0;
    int midChange = 0;
    int committed = 0;
    int rolledBack = 0;
    int leftovers = 0;
    int leftoversKept = 0;
    qint64 longestWaitMs = 0;
    int changes = 0;
};

class CrashRun {
public:
    CrashRun(const QString &directory, quint32 seed, int maxDelayMs, QTextStream &out)
        : m_directory(directory), m_random(seed), m_seed(seed), m_maxDelayMs(maxDelayMs), m_out(out)
    {
    }

    // False, after saying why, at the first kill that wasn't survived.
    bool killOnce(int index)
    {
        const QString data = m_directory + QStringLiteral("/data");
        const QString journalPath = m_directory + QStringLiteral("/journal-%1").arg(index);
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedChannels);
        writer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/DurabilityWriter"),
                     {QStringLiteral("--dir"), data, QStringLiteral("--journal"), journalPath, QStringLiteral("--name"),
                      QStringLiteral("r%1").arg(index), QStringLiteral("--seed"), QString::number(m_seed + index)});
        const bool ready = waitUntilReady(journalPath, writer);
        if (ready)
            QThread::usleep(std::uniform_int_distribution<unsigned>(0, unsigned(m_maxDelayMs) * 1000)(m_random));
        const bool diedByItself = writer.state() == QProcess::NotRunning;
        writer.kill();
        writer.waitForFinished(-1);
        const Journal journal = readJournal(journalPath, ready);
        if (!journal.failure.isEmpty())
            return fail(index, QStringLiteral("the writer failed: ") + journal.failure);
        if (diedByItself)
            return fail(index, QStringLiteral("the writer ended before it was killed"));

        for (const Change &change : journal.finished)
            change.applyTo(m_board);
        m_tally.changes += int(journal.finished.size());
        if (!checkFile(index, journal.inFlight))
            return false;
        checkDirectory(data);
        if (!nextWriterGetsIn(index, data) || !leftoversCleared(index, data))
            return false;
        ++m_tally.survived;
        return true;
    }

    const Tally &tally() const { return m_tally; }

private:
    bool checkFile(int index, const std::optional<Change> &inFlight)
    {
        QFile file(m_directory + QStringLiteral("/data/todos.json"));
        if (!file.exists()) {
            // Nothing was ever committed: the first writer died before its first rename.
            if (m_board.isEmpty())
                return true;
            return fail(index, QStringLiteral("the data file is gone"));
        }
        if (!file.open(QIODevice::ReadOnly))
            return fail(index, QStringLiteral("the data file can't be opened"));
        const FileOracle::View view = FileOracle::inspect(file.readAll());
        if (!view.problem.isEmpty())
            return fail(index, QStringLiteral("the data file is damaged: ") + view.problem);
        const QString found = FileOracle::describe(view.board);
        if (found == FileOracle::describe(m_board)) {
            if (inFlight) {
                ++m_tally.midChange;
                ++m_tally.rolledBack;
            }
            return true;
        }
        if (inFlight) {
            QList<FileOracle::Task> after = m_board;
            inFlight->applyTo(after);
            if (found == FileOracle::describe(after)) {
                m_board = after;
                ++m_tally.midChange;
                ++m_tally.committed;
                ++m_tally.changes;
                return true;
            }
        }
        return fail(index, QStringLiteral("the file holds neither the state before nor after \"%1\"\n  file:   %2\n  before: %3")
                               .arg(inFlight ? inFlight->line() : QStringLiteral("(none)"), found,
                                    FileOracle::describe(m_board)));
    }

    void checkDirectory(const QString &data)
    {
        const QFileInfoList entries = QDir(data).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            if (isDataOrLock(entry.fileName()))
                continue;
            ++m_tally.leftovers;
        }
    }

    // What a kill left beside the data file must be gone after the next change.
    bool leftoversCleared(int index, const QString &data)
    {
        const QStringList names = QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (std::all_of(names.cbegin(), names.cend(), isDataOrLock))
            return true;
        ++m_tally.leftoversKept;
        return fail(index, QStringLiteral("after the next change the directory still holds ") + names.join(QLatin1String(", ")));
    }

    // The next writer must not wait for the dead writer's lock.
    bool nextWriterGetsIn(int index, const QString &data)
    {
        const Change change{Change::Kind::add, QStringLiteral("k%1").arg(index), {}, false};
        QElapsedTimer timer;
        timer.start();
        try {
            TodoStore store(data);
            if (store.loadIssue())
                return fail(index, QStringLiteral("the next writer can't read the file: ") + store.loadIssue()->payload());
            store.add(change.text, TodoPriority::low, std::nullopt);
        } catch (const StorageError &error) {
            return fail(index, QStringLiteral("the next writer failed: ") + error.payload());
        }
        const qint64 waited = timer.elapsed();
        m_tally.longestWaitMs = std::max(m_tally.longestWaitMs, waited);
        change.applyTo(m_board);
        ++m_tally.changes;
        if (waited > longestLockWaitMs)
            return fail(index, QStringLiteral("the next writer waited %1 ms for the lock").arg(waited));
        return true;
    }

    bool fail(int index, const QString &why)
    {
        m_out << "kill " << index + 1 << ": " << why << "\n";
        m_out.flush();
        return false;
    }

    QString m_directory;
    std::mt19937 m_random;
    quint32 m_seed;
    int m_maxDelayMs;
    QTextStream &m_out;
    QList<FileOracle::Task> m_board;
    Tally m_tally;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("kills"), QStringLiteral("how many kills"), QStringLiteral("n"), QStringLiteral("100")},
                       {QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n"), QStringLiteral("1")},
                       {QStringLiteral("max-delay"), QStringLiteral("longest time a writer runs, ms"), QStringLiteral("ms"),
                        QStringLiteral("25")},
                       {QStringLiteral("keep"), QStringLiteral("keep the data directory")}});
    parser.process(app);
    QTextStream out(stdout);

    QTemporaryDir directory;
    directory.setAutoRemove(!parser.isSet(QStringLiteral("keep")));
    CrashRun run(directory.path(), parser.value(QStringLiteral("seed")).toUInt(),
                 parser.value(QStringLiteral("max-delay")).toInt(), out);
    const int kills = parser.value(QStringLiteral("kills")).toInt();
    bool survived = true;
    for (int i = 0; i < kills && survived; ++i)
        survived = run.killOnce(i);

    const Tally &tally = run.tally();
    out << (survived ? "PASS" : "FAIL") << ": kills survived " << tally.survived << "/"
        << kills << ", killed mid-change " << tally.midChange << " (committed " << tally.committed
        << ", rolled back " << tally.rolledBack << "), changes checked " << tally.changes << ", longest wait for the lock "
        << tally.longestWaitMs << " ms, temporary files a kill left " << tally.leftovers << " (still there after the next change "
        << tally.leftoversKept << ")";
    if (parser.isSet(QStringLiteral("keep")))
        out << ", data in " << directory.path();
    out << "\n";
    return survived ? 0 : 1;
}
