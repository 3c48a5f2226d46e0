// Decoding the data file. Every check happens here, in the order the file is trusted:
// well-formed JSON and task objects first, then the version, then unique ids, then the
// board order.
#include "Archive.h"
#include "RapidJson.h"
#include "StorageError.h"
#include "Utf8.h"
#include "Uuid.h"

#include <QSet>

namespace {

using Value = rapidjson::Value;

struct DecodeFailure {
    QString reason;
};

[[noreturn]] void fail(const QString &reason)
{
    throw DecodeFailure{reason};
}

// Where a failure is, for its message: a task's 0-based index, or -1 for the archive itself.
// Kept as a number so reading a good file builds no strings.
using Place = qsizetype;
constexpr Place archiveItself = -1;

QString where(Place place)
{
    return place == archiveItself ? QString() : QStringLiteral(" in task %1").arg(place + 1);
}

const Value *member(const Value &object, const char *key)
{
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

const Value &required(const Value &object, const char *key, Place place)
{
    const Value *value = member(object, key);
    if (!value)
        fail(QStringLiteral("missing key \"%1\"%2").arg(QLatin1String(key), where(place)));
    return *value;
}

Instant instantFrom(const Value &value, const char *key, Place place)
{
    if (!value.IsNumber())
        fail(QStringLiteral("\"%1\" is not a number%2").arg(QLatin1String(key), where(place)));
    return instantFromSeconds(value.GetDouble() / 1000.0);
}

std::optional<Instant> optionalInstant(const Value &object, const char *key, Place place)
{
    const Value *value = member(object, key);
    if (!value || value->IsNull())
        return std::nullopt;
    return instantFrom(*value, key, place);
}

// `describe` names the value in a failure's message; it runs only on failure.
template <typename Describe>
QUuid uuidFrom(const Value &value, Describe describe)
{
    if (!value.IsString())
        fail(QStringLiteral("%1 is not a string").arg(describe()));
    const auto id = Uuid::fromCanonical({value.GetString(), value.GetStringLength()});
    if (!id)
        fail(QStringLiteral("%1 is not a UUID").arg(describe()));
    return *id;
}

TodoPriority priorityFrom(const Value &value, Place place)
{
    if (value.IsString()) {
        const std::string_view raw(value.GetString(), value.GetStringLength());
        if (raw == "low")
            return TodoPriority::low;
        if (raw == "normal")
            return TodoPriority::normal;
        if (raw == "high")
            return TodoPriority::high;
    }
    fail(QStringLiteral("\"priority\" is not low, normal or high%1").arg(where(place)));
}

TodoItem taskFrom(const Value &object, Place place)
{
    if (!object.IsObject())
        fail(QStringLiteral("not an object%1").arg(where(place)));
    TodoItem task;
    task.id = uuidFrom(required(object, "id", place), [place] { return QStringLiteral("\"id\"") + where(place); });
    const Value &text = required(object, "text", place);
    if (!text.IsString())
        fail(QStringLiteral("\"text\" is not a string%1").arg(where(place)));
    task.text = QString::fromUtf8(text.GetString(), text.GetStringLength());
    task.priority = priorityFrom(required(object, "priority", place), place);
    task.createdAt = instantFrom(required(object, "createdAt", place), "createdAt", place);
    task.dueAt = optionalInstant(object, "dueAt", place);
    task.completedAt = optionalInstant(object, "completedAt", place);
    return task;
}

// Any integral number; the caller decides whether it is a version it knows.
std::optional<qint64> versionFrom(const Value &value)
{
    if (value.IsInt64())
        return value.GetInt64();
    if (value.IsDouble()) {
        const double number = value.GetDouble();
        if (number >= -9.2e18 && number <= 9.2e18 && number == static_cast<double>(static_cast<qint64>(number)))
            return static_cast<qint64>(number);
    }
    return std::nullopt;
}

struct Decoded {
    qint64 version = 0;
    Archive archive;
};

Decoded decodeJson(const QByteArray &bytes)
{
    // Checked as a whole up front: several times faster than RapidJSON's check per string.
    if (!Utf8::isValid(bytes))
        fail(QStringLiteral("not valid UTF-8"));
    // JSON has no place for a raw NUL byte; ruling it out lets the parser take the
    // NUL-terminated text, the form its fast string scanning works on.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        fail(QStringLiteral("not valid JSON at byte %1: a NUL byte").arg(nul));
    rapidjson::Document document;
    // Iterative parsing keeps the stack flat however deeply a hostile file nests; full
    // precision reads every instant back exactly as it was written.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
    document.Parse<flags>(bytes.constData());
    if (document.HasParseError()) {
        fail(QStringLiteral("not valid JSON at byte %1: %2")
                 .arg(document.GetErrorOffset())
                 .arg(QLatin1String(rapidjson::GetParseError_En(document.GetParseError()))));
    }
    if (!document.IsObject())
        fail(QStringLiteral("the file does not hold a JSON object"));

    const auto version = versionFrom(required(document, "version", archiveItself));
    if (!version)
        fail(QStringLiteral("\"version\" is not an integer"));

    const Value &items = required(document, "items", archiveItself);
    if (!items.IsArray())
        fail(QStringLiteral("\"items\" is not an array"));
    Decoded decoded{*version, {}};
    decoded.archive.items.reserve(items.Size());
    for (rapidjson::SizeType i = 0; i < items.Size(); ++i)
        decoded.archive.items.append(taskFrom(items[i], i));

    const Value *boardOrder = member(document, "boardOrder");
    if (boardOrder && !boardOrder->IsNull()) {
        if (!boardOrder->IsArray())
            fail(QStringLiteral("\"boardOrder\" is not an array"));
        QList<QUuid> order;
        order.reserve(boardOrder->Size());
        for (rapidjson::SizeType i = 0; i < boardOrder->Size(); ++i)
            order.append(uuidFrom((*boardOrder)[i], [i] { return QStringLiteral("entry %1 of \"boardOrder\"").arg(i + 1); }));
        decoded.archive.boardOrder = std::move(order);
    }
    return decoded;
}

bool boardOrderMatches(const QList<QUuid> &order, const QSet<QUuid> &ids)
{
    if (order.size() != ids.size())
        return false;
    const QSet<QUuid> ordered(order.cbegin(), order.cend());
    return ordered == ids;
}

} // namespace

Archive Archive::decode(const QByteArray &bytes)
{
    Decoded decoded;
    try {
        decoded = decodeJson(bytes);
    } catch (const DecodeFailure &failure) {
        throw StorageError::read(failure.reason);
    }
    Archive &archive = decoded.archive;
    if (decoded.version != currentVersion)
        throw StorageError::unsupportedVersion();

    QSet<QUuid> ids;
    ids.reserve(archive.items.size());
    for (const TodoItem &task : std::as_const(archive.items))
        ids.insert(task.id);
    if (ids.size() != archive.items.size())
        throw StorageError::duplicateID();

    if (archive.boardOrder && !boardOrderMatches(*archive.boardOrder, ids))
        archive.boardOrder.reset();
    archive.sortItems();
    return std::move(archive);
}
