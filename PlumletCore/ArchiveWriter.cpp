// Encoding the data file: keys written in ascending order, instants as milliseconds since
// 1970 (integral counts as plain integers), absent values left out.
#include "Archive.h"
#include "StorageError.h"
#include "Uuid.h"

#include <cmath>
#include <rapidjson/prettywriter.h>

namespace {

// Lets RapidJSON write straight into the bytes we hand to the file.
struct ByteArrayStream {
    using Ch = char;
    QByteArray &bytes;
    void Put(char c) { bytes.append(c); }
    void Flush() {}
};

using Writer = rapidjson::PrettyWriter<ByteArrayStream>;

void writeKey(Writer &writer, const char *key)
{
    writer.Key(key, static_cast<rapidjson::SizeType>(std::strlen(key)));
}

void writeInstant(Writer &writer, Instant instant)
{
    const double milliseconds = secondsSince1970(instant) * 1000.0;
    if (!std::isfinite(milliseconds))
        throw StorageError::write(QStringLiteral("a date is not a finite number"));
    // Any integral double below 2^63 is exactly an integer; writing it as one keeps
    // "1765000000000" from coming out as "1765000000000.0".
    if (std::fabs(milliseconds) < 9.2e18 && milliseconds == std::trunc(milliseconds))
        writer.Int64(static_cast<int64_t>(milliseconds));
    else
        writer.Double(milliseconds);
}

void writeUuid(Writer &writer, const QUuid &id)
{
    const QByteArray text = Uuid::canonicalText(id);
    writer.String(text.constData(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeTask(Writer &writer, const TodoItem &task)
{
    writer.StartObject();
    if (task.completedAt) {
        writeKey(writer, "completedAt");
        writeInstant(writer, *task.completedAt);
    }
    writeKey(writer, "createdAt");
    writeInstant(writer, task.createdAt);
    if (task.dueAt) {
        writeKey(writer, "dueAt");
        writeInstant(writer, *task.dueAt);
    }
    writeKey(writer, "id");
    writeUuid(writer, task.id);
    writeKey(writer, "priority");
    const QByteArray priority = Priority::rawValue(task.priority).toLatin1();
    writer.String(priority.constData(), static_cast<rapidjson::SizeType>(priority.size()));
    writeKey(writer, "text");
    const QByteArray text = task.text.toUtf8();
    writer.String(text.constData(), static_cast<rapidjson::SizeType>(text.size()));
    writer.EndObject();
}

void writeTasks(Writer &writer, const QList<TodoItem> &tasks)
{
    writer.StartArray();
    for (const TodoItem &task : tasks)
        writeTask(writer, task);
    writer.EndArray();
}

// Roughly what one indented task takes, so the buffer grows once.
constexpr qsizetype bytesPerTask = 220;

} // namespace

QByteArray encodeTasks(const QList<TodoItem> &tasks)
{
    QByteArray bytes;
    bytes.reserve(tasks.size() * bytesPerTask + 16);
    ByteArrayStream stream{bytes};
    Writer writer(stream);
    writer.SetIndent(' ', 2);
    writeTasks(writer, tasks);
    return bytes;
}

QByteArray Archive::encode()
{
    sortItems();
    QByteArray bytes;
    bytes.reserve(items.size() * bytesPerTask + (boardOrder ? boardOrder->size() * 44 : 0) + 64);
    ByteArrayStream stream{bytes};
    Writer writer(stream);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    if (boardOrder) {
        writeKey(writer, "boardOrder");
        writer.StartArray();
        for (const QUuid &id : *boardOrder)
            writeUuid(writer, id);
        writer.EndArray();
    }
    writeKey(writer, "items");
    writeTasks(writer, items);
    writeKey(writer, "version");
    writer.Int(version);
    writer.EndObject();
    bytes.append('\n');
    return bytes;
}
