// Encoding the data file: keys written in ascending order, instants as milliseconds since
// 1970 (integral counts as plain integers), absent values left out.
#include "Archive.h"
#include "RapidJson.h"
#include "StorageError.h"
#include "Uuid.h"

#include <cmath>

namespace {

// RapidJSON's own buffer: its writer reserves room per value and copies strings that need no
// escaping in blocks, which a stream of its own making wouldn't get.
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

QByteArray bytesOf(const rapidjson::StringBuffer &buffer)
{
    return QByteArray(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
}

template <size_t size>
void writeKey(Writer &writer, const char (&key)[size])
{
    writer.Key(key, static_cast<rapidjson::SizeType>(size - 1));
}

template <size_t size>
void writeLiteral(Writer &writer, const char (&text)[size])
{
    writer.String(text, static_cast<rapidjson::SizeType>(size - 1));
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
    const std::array<char, 36> text = Uuid::canonicalChars(id);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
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
    switch (task.priority) {
    case TodoPriority::low:
        writeLiteral(writer, "low");
        break;
    case TodoPriority::normal:
        writeLiteral(writer, "normal");
        break;
    case TodoPriority::high:
        writeLiteral(writer, "high");
        break;
    }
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
    rapidjson::StringBuffer buffer(nullptr, static_cast<size_t>(tasks.size() * bytesPerTask + 16));
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writeTasks(writer, tasks);
    return bytesOf(buffer);
}

QByteArray Archive::encode()
{
    sortItems();
    rapidjson::StringBuffer buffer(
        nullptr, static_cast<size_t>(items.size() * bytesPerTask + (boardOrder ? boardOrder->size() * 44 : 0) + 64));
    Writer writer(buffer);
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
    buffer.Put('\n');
    return bytesOf(buffer);
}
