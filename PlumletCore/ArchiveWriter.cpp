// Encoding the data file: keys written in ascending order, instants as milliseconds since
// 1970 (integral counts as plain integers), absent values left out.
#include "Archive.h"
#include "StorageError.h"
#include "Uuid.h"

#include <cmath>
#include <rapidjson/prettywriter.h>

namespace {

// Lets RapidJSON write straight into the bytes we hand to the file. It puts one character
// at a time, so the hot path is a plain pointer store.
class ByteArrayStream {
public:
    using Ch = char;

    explicit ByteArrayStream(qsizetype expectedSize)
    {
        m_bytes.resize(expectedSize);
        m_next = m_bytes.data();
        m_end = m_next + m_bytes.size();
    }

    void Put(char c)
    {
        if (m_next == m_end)
            grow();
        *m_next++ = c;
    }
    void Flush() {}

    QByteArray take()
    {
        m_bytes.truncate(m_next - m_bytes.data());
        return std::move(m_bytes);
    }

private:
    void grow()
    {
        const qsizetype used = m_next - m_bytes.data();
        m_bytes.resize(m_bytes.size() * 2 + 64);
        m_next = m_bytes.data() + used;
        m_end = m_bytes.data() + m_bytes.size();
    }

    QByteArray m_bytes;
    char *m_next = nullptr;
    char *m_end = nullptr;
};

using Writer = rapidjson::PrettyWriter<ByteArrayStream>;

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
    ByteArrayStream stream(tasks.size() * bytesPerTask + 16);
    Writer writer(stream);
    writer.SetIndent(' ', 2);
    writeTasks(writer, tasks);
    return stream.take();
}

QByteArray Archive::encode()
{
    sortItems();
    ByteArrayStream stream(items.size() * bytesPerTask + (boardOrder ? boardOrder->size() * 44 : 0) + 64);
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
    stream.Put('\n');
    return stream.take();
}
