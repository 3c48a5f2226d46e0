/*
 * Checks the raw bytes of a data file against a strict format and rebuilds the board they
 * describe. The checks go from the JSON itself to the top-level keys, then each task, then the
 * board's order, and stop at the first problem, which is returned as text with an empty board.
 * Later checks read values without testing their type again, so their order matters. A board can
 * then be flattened to one line, so that two boards compare as plain strings.
 */
#include "FileOracle.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <rapidjson/document.h>

namespace FileOracle {

namespace {

using Value = rapidjson::Value;

// The type is tested first because GetString() may only be called on a string. Lower-case hex
// digits don't match.
bool isUpperCaseUuid(const Value &value)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return value.IsString() && pattern.match(QString::fromUtf8(value.GetString(), value.GetStringLength())).hasMatch();
}

// Whole numbers pass as well as fractions, since GetDouble() converts either.
bool isInstant(const Value &value)
{
    return value.IsNumber() && std::isfinite(value.GetDouble());
}

// The caller must know the value is a string. Passing the length keeps a text with an embedded NUL
// whole.
QString text(const Value &value)
{
    return QString::fromUtf8(value.GetString(), value.GetStringLength());
}

// The problem with one task object, or an empty text.
QString taskProblem(const Value &task)
{
    static const QSet<QString> known{QStringLiteral("completedAt"), QStringLiteral("createdAt"),
                                     QStringLiteral("dueAt"),       QStringLiteral("id"),
                                     QStringLiteral("priority"),    QStringLiteral("text")};
    if (!task.IsObject())
        return QStringLiteral("a task is not an object");
    // A key outside the known set fails the file, so a new field in the format has to be added
    // there too.
    for (auto member = task.MemberBegin(); member != task.MemberEnd(); ++member) {
        if (!known.contains(text(member->name)))
            return QStringLiteral("a task has the unknown key %1").arg(text(member->name));
    }
    // HasMember() comes first here and below because looking up an absent key with [] is an error
    // in RapidJSON.
    if (!task.HasMember("id") || !isUpperCaseUuid(task["id"]))
        return QStringLiteral("a task's id is missing or not an upper-case UUID");
    if (!task.HasMember("text") || !task["text"].IsString())
        return QStringLiteral("a task's text is missing or not a string");
    if (!task.HasMember("priority") || !task["priority"].IsString())
        return QStringLiteral("a task's priority is missing");
    const QString priority = text(task["priority"]);
    if (priority != QLatin1String("low") && priority != QLatin1String("normal") && priority != QLatin1String("high"))
        return QStringLiteral("a task's priority is %1").arg(priority);
    if (!task.HasMember("createdAt") || !isInstant(task["createdAt"]))
        return QStringLiteral("a task's createdAt is missing or not a finite number");
    // These two may be absent, but a key that is written must hold a number: null is refused.
    for (const char *key : {"dueAt", "completedAt"}) {
        if (task.HasMember(key) && !isInstant(task[key]))
            return QStringLiteral("a task's %1 is written but not a finite number").arg(QLatin1String(key));
    }
    return {};
}

} // namespace

View inspect(const QByteArray &bytes)
{
    View view;
    rapidjson::Document document;
    // The iterative parser keeps deep nesting off the call stack, and the encoding flag turns
    // invalid UTF-8 into a parse error.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(
        bytes.constData(), static_cast<size_t>(bytes.size()));
    // Clears the board too, because a failure in the order check can come after some tasks were
    // already placed.
    const auto failed = [&view](const QString &problem) {
        view.problem = problem;
        view.board.clear();
        return view;
    };
    if (document.HasParseError())
        return failed(QStringLiteral("not JSON (error %1 at byte %2 of %3)")
                          .arg(int(document.GetParseError()))
                          .arg(document.GetErrorOffset())
                          .arg(bytes.size()));
    if (!document.IsObject())
        return failed(QStringLiteral("not a JSON object"));
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        const QString key = text(member->name);
        if (key != QLatin1String("version") && key != QLatin1String("items") && key != QLatin1String("boardOrder"))
            return failed(QStringLiteral("unknown top-level key %1").arg(key));
    }
    // IsInt() also refuses 1.0, which is parsed as a double.
    if (!document.HasMember("version") || !document["version"].IsInt() || document["version"].GetInt() != 1)
        return failed(QStringLiteral("\"version\" is not 1"));
    if (!document.HasMember("items") || !document["items"].IsArray())
        return failed(QStringLiteral("\"items\" is not an array"));

    const Value &items = document["items"];
    QHash<QString, Task> tasks;
    QList<Task> newestFirst;
    // Infinity lets the first task pass whatever its time. Equal times are allowed: 30, 20, 20
    // passes, 20, 30 fails.
    double previousCreatedAt = INFINITY;
    for (const Value &item : items.GetArray()) {
        const QString problem = taskProblem(item);
        if (!problem.isEmpty())
            return failed(problem);
        const double createdAt = item["createdAt"].GetDouble();
        if (createdAt > previousCreatedAt)
            return failed(QStringLiteral("items are not sorted newest first"));
        previousCreatedAt = createdAt;
        // The presence of completedAt alone marks a task completed; its value was checked above.
        const Task task{text(item["id"]), text(item["text"]), item.HasMember("completedAt")};
        if (tasks.contains(task.id))
            return failed(QStringLiteral("the id %1 appears twice").arg(task.id));
        tasks.insert(task.id, task);
        newestFirst.append(task);
    }

    // Without a stored order, the board is the items as they stand, newest first.
    if (!document.HasMember("boardOrder")) {
        view.board = newestFirst;
        return view;
    }
    const Value &order = document["boardOrder"];
    if (!order.IsArray())
        return failed(QStringLiteral("\"boardOrder\" is not an array"));
    // Equal sizes, together with the check below that each id is known and not repeated, prove the
    // order holds every task once. For tasks A, B, C the order A, B, B has the right size but
    // fails at the second B.
    if (order.Size() != items.Size())
        return failed(QStringLiteral("\"boardOrder\" has %1 ids for %2 tasks").arg(order.Size()).arg(items.Size()));
    QSet<QString> placed;
    for (const Value &id : order.GetArray()) {
        if (!isUpperCaseUuid(id))
            return failed(QStringLiteral("a \"boardOrder\" entry is not an upper-case UUID"));
        const QString key = text(id);
        if (!tasks.contains(key) || placed.contains(key))
            return failed(QStringLiteral("\"boardOrder\" doesn't hold exactly the task ids"));
        placed.insert(key);
        view.board.append(tasks.value(key));
    }
    return view;
}

// Ids are left out, so a board replayed from changes, whose added tasks have an empty id, can
// equal one read from a file. An open a7 followed by a completed b3 gives "a7 b3✓".
QString describe(const QList<Task> &board)
{
    QStringList entries;
    for (const Task &task : board)
        entries.append(task.completed ? task.text + QStringLiteral("✓") : task.text);
    return entries.join(QLatin1Char(' '));
}

} // namespace FileOracle
