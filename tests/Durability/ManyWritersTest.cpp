// Several writer processes change one file at once while another process reads it in a
// loop. Nothing may be lost: every task added is in the final file, each with the completion
// state and text of the last change its writer made to it, and every read saw a valid file.
//
//   ManyWritersTest [--writers N] [--changes C] [--seed S]
#include "Change.h"
#include "FileOracle.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

namespace {

// Built by expectedFrom from one journal. main adds up the counts and looks up each text in the
// final file.
struct Expected {
    // The text is the key here and in main's map of the final file, so tasks sharing a text would
    // fall together; the size check near the end of main is what notices them.
    QHash<QString, bool> completedByText; // each own task's final text and state
    int changes = 0;
    int adds = 0;
    // Counts refused attempts, which are reported in the summary and are no failure.
    int refused = 0;
    QString failure;
};

// What one writer's journal says its own tasks must look like at the end.
Expected expectedFrom(const QString &journalPath)
{
    // The journal is replayed in order. "B " opens a change and "E" closes it, and the expectation
    // moves only at "E", so a change that was begun but not finished never counts as made.
    Expected expected;
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly)) {
        expected.failure = QStringLiteral("no journal");
        return expected;
    }
    // Holds the change between its "B " and its "E". An "E" with nothing open matches no branch
    // and is ignored.
    std::optional<Change> inFlight;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("B "))) {
            inFlight = Change::fromLine(line.mid(2));
        } else if (line == QLatin1String("E") && inFlight) {
            ++expected.changes;
            switch (inFlight->kind) {
            case Change::Kind::add:
                ++expected.adds;
                expected.completedByText.insert(inFlight->text, false);
                break;
            case Change::Kind::done:
            case Change::Kind::reopen:
                // Done stores true and reopen stores false, so the last of them in the journal
                // decides.
                expected.completedByText[inFlight->text] = inFlight->kind == Change::Kind::done;
                break;
            case Change::Kind::edit:
                // The state moves with the task to its new text: with "a" done, an edit from "a"
                // to "b" removes "a" and leaves "b" done. The old text is no longer looked for
                // afterwards.
                expected.completedByText.insert(inFlight->other, expected.completedByText.take(inFlight->text));
                break;
            // A move changes neither text nor state, so it counts as a change but adds nothing to
            // check; the order of the board isn't compared.
            case Change::Kind::move:
                break;
            }
            inFlight.reset();
        } else if (line.startsWith(QLatin1String("R "))) {
            // The open change stays in flight here, so a later "E" still completes it, however
            // many refusals came between.
            ++expected.refused;
        } else if (line.startsWith(QLatin1String("X ")) || line.startsWith(QLatin1String("LOST "))) {
            // A later line of this kind replaces an earlier one, so the last is reported.
            expected.failure = line;
        }
    }
    // A failure the writer reported itself says more than the change left open, so it is kept.
    if (inFlight && expected.failure.isEmpty())
        expected.failure = QStringLiteral("a change never finished: ") + inFlight->line();
    return expected;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("writers"), QStringLiteral("writer processes"), QStringLiteral("n"), QStringLiteral("4")},
                       {QStringLiteral("changes"), QStringLiteral("changes per writer"), QStringLiteral("n"), QStringLiteral("500")},
                       {QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n"), QStringLiteral("1")}});
    parser.process(app);
    const int writerCount = parser.value(QStringLiteral("writers")).toInt();
    const QString changes = parser.value(QStringLiteral("changes"));
    const uint seed = parser.value(QStringLiteral("seed")).toUInt();
    QTextStream out(stdout);

    // Declared before the processes and so destroyed after them: the directory outlives each
    // process that uses it.
    QTemporaryDir directory;
    const QString data = directory.filePath(QStringLiteral("data"));
    const QString stop = directory.filePath(QStringLiteral("stop"));
    const QString helpers = QCoreApplication::applicationDirPath();
    QElapsedTimer timer;
    timer.start();

    QProcess reader;
    // The reader starts first, to overlap the writers from their first change. Until the data file
    // can be opened it tries again without counting a read. Its output isn't forwarded, because it
    // is collected below.
    reader.start(helpers + QStringLiteral("/LoopReader"), {data + QStringLiteral("/todos.json"), stop});
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < writerCount; ++i) {
        auto writer = std::make_unique<QProcess>();
        writer->setProcessChannelMode(QProcess::ForwardedChannels);
        // Each writer gets its own journal, name and seed: with the default seed 1, writers 0 to 3
        // get 100 to 103. The journals are replayed separately, so the final check holds only
        // while no writer changes another's tasks.
        writer->start(helpers + QStringLiteral("/DurabilityWriter"),
                      {QStringLiteral("--dir"), data, QStringLiteral("--journal"), directory.filePath(QStringLiteral("journal-%1").arg(i)),
                       QStringLiteral("--name"), QStringLiteral("w%1").arg(i), QStringLiteral("--seed"), QString::number(seed * 100 + i),
                       QStringLiteral("--changes"), changes, QStringLiteral("--own-only")});
        writers.push_back(std::move(writer));
    }
    QStringList failures;
    for (int i = 0; i < writerCount; ++i) {
        // All writers are already running, so waiting for them in turn doesn't serialize them.
        // There is no time limit.
        writers[size_t(i)]->waitForFinished(-1);
        if (writers[size_t(i)]->exitStatus() != QProcess::NormalExit || writers[size_t(i)]->exitCode() != 0)
            failures << QStringLiteral("writer %1 exited with %2").arg(i).arg(writers[size_t(i)]->exitCode());
    }
    // Opening the file creates it, which is the signal. It must come after the last writer has
    // ended, so that the reader's one further read sees the final file.
    QFile(stop).open(QIODevice::WriteOnly);
    reader.waitForFinished(-1);
    // Either "reads N" or the problem that ended the reader; the summary prints it in both cases.
    const QString readerSaid = QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
    if (reader.exitCode() != 0)
        failures << QStringLiteral("the reader saw: ") + readerSaid;

    QFile file(data + QStringLiteral("/todos.json"));
    file.open(QIODevice::ReadOnly);
    const FileOracle::View view = FileOracle::inspect(file.readAll());
    if (!view.problem.isEmpty())
        failures << QStringLiteral("the final file: ") + view.problem;
    QHash<QString, bool> final;
    for (const FileOracle::Task &task : view.board)
        final.insert(task.text, task.completed);

    int made = 0;
    int adds = 0;
    int refused = 0;
    for (int i = 0; i < writerCount; ++i) {
        const Expected expected = expectedFrom(directory.filePath(QStringLiteral("journal-%1").arg(i)));
        if (!expected.failure.isEmpty())
            failures << QStringLiteral("writer %1: %2").arg(i).arg(expected.failure);
        made += expected.changes;
        adds += expected.adds;
        refused += expected.refused;
        // A missing text is tested first, because value() gives false for it and would pass it off
        // as an open task.
        for (auto task = expected.completedByText.cbegin(); task != expected.completedByText.cend(); ++task) {
            if (!final.contains(task.key()))
                failures << QStringLiteral("lost: %1").arg(task.key());
            else if (final.value(task.key()) != task.value())
                failures << QStringLiteral("%1 should be %2").arg(task.key(), task.value() ? "done" : "open");
        }
    }
    // None of the change kinds removes a task, so the file must hold one per add. This catches
    // what the lookups above can't: a task stored twice, or one that no journal accounts for.
    if (view.board.size() != adds)
        failures << QStringLiteral("the file holds %1 tasks for %2 adds").arg(view.board.size()).arg(adds);

    // One fault can produce hundreds of lines, so the first 20 are shown; the summary still gives
    // the full number.
    const QStringList shown = failures.mid(0, 20);
    for (const QString &failure : shown)
        out << failure << "\n";
    out << (failures.isEmpty() ? "PASS" : "FAIL") << ": " << writerCount << " writers made " << made << " changes ("
        << adds << " adds) in " << timer.elapsed() << " ms; the file holds " << view.board.size()
        << " tasks; changes refused for a busy lock and made again " << refused << "; the reader checked " << readerSaid << "; problems " << failures.size() << "\n";
    return failures.isEmpty() ? 0 : 1;
}
