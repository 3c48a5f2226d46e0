// Encoding the data file: keys written in ascending order, instants as milliseconds since
// 1970 (integral counts as plain integers), absent values left out, two spaces of indentation
// per level and one member per line.
#include "Storage/Archive.h"
#include "Storage/JsonOutput.h"
#include "Storage/StorageError.h"
#include "Uuid.h"

#include <cmath>
#include <string_view>

namespace {

// The fixed text around a list of task objects at one depth of indentation.
struct TaskLayout {
    std::string_view listOpen;      // "[", line break, indentation of a task
    std::string_view betweenTasks;  // ",", line break, indentation of a task
    std::string_view listClose;     // line break, indentation of the list, "]"
    std::string_view taskOpen;      // "{", line break, indentation of a member
    std::string_view nextMember;    // ",", line break, indentation of a member
    std::string_view taskClose;     // line break, indentation of a task, "}"
};

// The list under the archive's "items" key, a list on its own, and one task on its own.
constexpr TaskLayout inArchive{"[\n    ", ",\n    ", "\n  ]", "{\n      ", ",\n      ", "\n    }"};
constexpr TaskLayout standalone{"[\n  ", ",\n  ", "\n]", "{\n    ", ",\n    ", "\n  }"};
constexpr TaskLayout single{"", "", "", "{\n  ", ",\n  ", "\n}"};

// Roughly what one indented task takes, and one board order entry, so the output rarely grows.
constexpr qsizetype bytesPerTask = 220;
constexpr qsizetype bytesPerBoardEntry = 44;

void writeInstant(JsonOutput &out, Instant instant)
{
    const double milliseconds = secondsSince1970(instant) * 1000.0;
    if (!std::isfinite(milliseconds))
        throw StorageError::write(QStringLiteral("a date is not a finite number"));
    // Any integral double below 2^63 is exactly an integer; the integer path is the quick one
    // and writes -0 as 0.
    if (std::fabs(milliseconds) < 9.2e18 && milliseconds == std::trunc(milliseconds))
        out.integer(static_cast<qint64>(milliseconds));
    else
        out.number(milliseconds);
}

void writeUuid(JsonOutput &out, const QUuid &id)
{
    const std::array<char, 36> text = Uuid::canonicalChars(id);
    out.raw("\"");
    out.raw({text.data(), text.size()});
    out.raw("\"");
}

std::string_view priorityText(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::low:
        return "\"low\"";
    case TodoPriority::normal:
        return "\"normal\"";
    case TodoPriority::high:
        return "\"high\"";
    }
    Q_UNREACHABLE();
    return {};
}

void writeTask(JsonOutput &out, const TodoItem &task, const TaskLayout &layout)
{
    out.raw(layout.taskOpen);
    if (task.completedAt) {
        out.raw("\"completedAt\": ");
        writeInstant(out, *task.completedAt);
        out.raw(layout.nextMember);
    }
    out.raw("\"createdAt\": ");
    writeInstant(out, task.createdAt);
    if (task.dueAt) {
        out.raw(layout.nextMember);
        out.raw("\"dueAt\": ");
        writeInstant(out, *task.dueAt);
    }
    out.raw(layout.nextMember);
    out.raw("\"id\": ");
    writeUuid(out, task.id);
    out.raw(layout.nextMember);
    out.raw("\"priority\": ");
    out.raw(priorityText(task.priority));
    out.raw(layout.nextMember);
    out.raw("\"text\": ");
    out.string(task.text);
    out.raw(layout.taskClose);
}

void writeTasks(JsonOutput &out, const QList<TodoItem> &tasks, const TaskLayout &layout)
{
    if (tasks.isEmpty()) {
        out.raw("[]");
        return;
    }
    out.raw(layout.listOpen);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (i > 0)
            out.raw(layout.betweenTasks);
        writeTask(out, tasks[i], layout);
    }
    out.raw(layout.listClose);
}

void writeBoardOrder(JsonOutput &out, const QList<QUuid> &order)
{
    if (order.isEmpty()) {
        out.raw("[]");
        return;
    }
    out.raw("[\n    ");
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (i > 0)
            out.raw(",\n    ");
        writeUuid(out, order[i]);
    }
    out.raw("\n  ]");
}

} // namespace

QByteArray encodeTasks(const QList<TodoItem> &tasks)
{
    JsonOutput out(tasks.size() * bytesPerTask + 16);
    writeTasks(out, tasks, standalone);
    return out.take();
}

QByteArray encodeTask(const TodoItem &task)
{
    JsonOutput out(bytesPerTask);
    writeTask(out, task, single);
    return out.take();
}

QByteArray Archive::encode()
{
    sortItems();
    JsonOutput out(items.size() * bytesPerTask + (boardOrder ? boardOrder->size() * bytesPerBoardEntry : 0) + 64);
    out.raw("{\n");
    if (boardOrder) {
        out.raw("  \"boardOrder\": ");
        writeBoardOrder(out, *boardOrder);
        out.raw(",\n");
    }
    out.raw("  \"items\": ");
    writeTasks(out, items, inArchive);
    out.raw(",\n  \"version\": ");
    out.integer(version);
    out.raw("\n}\n");
    return out.take();
}
