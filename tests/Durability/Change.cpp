/*
 * Turns a change into one journal line and back, and replays it on a list of tasks. Writing and
 * reading share one word table and separate fields by spaces, so a text that contains a space
 * doesn't survive the round trip. Replaying finds tasks by text and leaves the board as it is when
 * a task it needs can't be found.
 */
#include "Change.h"

#include <QStringList>
#include <array>

namespace {

// Indexed by the value of Kind in both directions, so the order must match the enum's.
constexpr std::array<const char *, 5> kindNames{"add", "done", "reopen", "edit", "move"};

qsizetype positionOf(const QList<FileOracle::Task> &board, const QString &text, bool openOnly)
{
    for (qsizetype i = 0; i < board.size(); ++i) {
        if (board[i].text == text && !(openOnly && board[i].completed))
            return i;
    }
    return -1;
}

} // namespace

QString Change::line() const
{
    QString line = QLatin1String(kindNames[size_t(kind)]) + QLatin1Char(' ') + text;
    if (kind == Kind::edit || kind == Kind::move)
        line += QLatin1Char(' ') + other;
    if (kind == Kind::move)
        line += after ? QLatin1String(" 1") : QLatin1String(" 0");
    return line;
}

std::optional<Change> Change::fromLine(const QString &line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    for (size_t k = 0; k < kindNames.size(); ++k) {
        if (words[0] != QLatin1String(kindNames[k]))
            continue;
        Change change;
        change.kind = Kind(k);
        change.text = words[1];
        // A line with too few or too many words is refused whole: "move a7 b3" has 3 words, not 4.
        const qsizetype expected = change.kind == Kind::move ? 4 : change.kind == Kind::edit ? 3 : 2;
        if (words.size() != expected)
            return std::nullopt;
        if (expected >= 3)
            change.other = words[2];
        if (change.kind == Kind::move)
            change.after = words[3] == QLatin1String("1");
        return change;
    }
    return std::nullopt;
}

void Change::applyTo(QList<FileOracle::Task> &board) const
{
    switch (kind) {
    case Kind::add:
        board.prepend({QString(), text, false});
        return;
    case Kind::done:
    case Kind::reopen:
    case Kind::edit: {
        const qsizetype at = positionOf(board, text, false);
        if (at < 0)
            return;
        if (kind == Kind::edit)
            board[at].text = other;
        else
            board[at].completed = kind == Kind::done;
        return;
    }
    case Kind::move: {
        // Without this, moving a task after itself would push it one place down.
        if (text == other)
            return;
        const qsizetype from = positionOf(board, text, true);
        const qsizetype target = positionOf(board, other, true);
        if (from < 0 || target < 0)
            return;
        const FileOracle::Task moved = board.takeAt(from);
        // Taking the task out shifts those below it up by one: in a b c, moving a after c inserts
        // at 2 + 1 - 1 = 2, giving b c a.
        board.insert(target + (after ? 1 : 0) - (from < target ? 1 : 0), moved);
        return;
    }
    }
}
