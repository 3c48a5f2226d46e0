// Decoding the data file. Every check happens here, in the order the file is trusted:
// well-formed JSON and task objects first, then the version, then unique ids, then the
// board order.
#include "Archive.h"
#include "StorageError.h"
#include "Uuid.h"

#include <QSet>
#include <algorithm>
#include <charconv>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace {

using Value = rapidjson::Value;

// Used only within the decoding: Archive::decode catches it and throws a StorageError with the
// same reason.
struct DecodeFailure {
    QString reason;
};

// Being noreturn lets callers such as `required` dereference right after a failed check, and
// priorityFrom end without a return.
[[noreturn]] void fail(const QString &reason)
{
    throw DecodeFailure{reason};
}

// Counts from one for the reader: index 0 gives " in task 1". The leading space lets it be
// appended straight to a message.
QString where(qsizetype index)
{
    return QStringLiteral(" in task %1").arg(index + 1);
}

// Null means the key is absent. A key that holds JSON null gives a pointer to a null value
// instead, so callers that treat both alike must also test IsNull.
const Value *member(const Value &object, const char *key)
{
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// The reference points into the parsed document and is valid only while that document lives.
const Value &required(const Value &object, const char *key, const QString &context)
{
    const Value *value = member(object, key);
    if (!value)
        fail(QStringLiteral("missing key \"%1\"%2").arg(QLatin1String(key), context));
    return *value;
}

Instant instantFrom(const Value &value, const char *key, const QString &context)
{
    if (!value.IsNumber())
        fail(QStringLiteral("\"%1\" is not a number%2").arg(QLatin1String(key), context));
    // The file counts milliseconds: 1765000000500 becomes 1765000000.5 seconds.
    return instantFromSeconds(value.GetDouble() / 1000.0);
}

// An absent key and an explicit null both mean no date, but a value of another type, such as a
// string, still fails the whole file.
std::optional<Instant> optionalInstant(const Value &object, const char *key, const QString &context)
{
    const Value *value = member(object, key);
    if (!value || value->IsNull())
        return std::nullopt;
    return instantFrom(*value, key, context);
}

QUuid uuidFrom(const Value &value, const QString &what)
{
    if (!value.IsString())
        fail(QStringLiteral("%1 is not a string").arg(what));
    const auto id = Uuid::fromCanonical({value.GetString(), value.GetStringLength()});
    if (!id)
        fail(QStringLiteral("%1 is not a UUID").arg(what));
    return *id;
}

// The match is exact, so "High" is refused, and a value that isn't a string ends in the same
// failure.
TodoPriority priorityFrom(const Value &value, const QString &context)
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
    fail(QStringLiteral("\"priority\" is not low, normal or high%1").arg(context));
}

// The first fault throws, so a task is either complete or not returned at all. Keys not asked for
// here are ignored.
TodoItem taskFrom(const Value &object, qsizetype index)
{
    const QString context = where(index);
    if (!object.IsObject())
        fail(QStringLiteral("not an object%1").arg(context));
    TodoItem task;
    task.id = uuidFrom(required(object, "id", context), QStringLiteral("\"id\"") + context);
    const Value &text = required(object, "text", context);
    if (!text.IsString())
        fail(QStringLiteral("\"text\" is not a string%1").arg(context));
    task.text = QString::fromUtf8(text.GetString(), text.GetStringLength());
    task.priority = priorityFrom(required(object, "priority", context), context);
    task.createdAt = instantFrom(required(object, "createdAt", context), "createdAt", context);
    task.dueAt = optionalInstant(object, "dueAt", context);
    task.completedAt = optionalInstant(object, "completedAt", context);
    return task;
}

// Any integral number; the caller decides whether it is a version it knows.
std::optional<qint64> versionFrom(const Value &value)
{
    if (value.IsInt64())
        return value.GetInt64();
    // RawNumber stores anything with a point or an exponent as a double, so 1.0 and 1e0 still read
    // as 1.
    if (value.IsDouble()) {
        const double number = value.GetDouble();
        // The range test must come before the casts, since converting a double beyond qint64 is
        // undefined. 1.5 casts to 1, no longer equals itself and is refused.
        if (number >= -9.2e18 && number <= 9.2e18 && number == static_cast<double>(static_cast<qint64>(number)))
            return static_cast<qint64>(number);
    }
    return std::nullopt;
}

// Holds the version as read, so that Archive::decode can judge it after the structure has been
// checked.
struct Decoded {
    qint64 version = 0;
    Archive archive;
};

// Builds the document from the reader's events, but converts every number itself with
// std::from_chars, which rounds exactly. RapidJSON 1.1's own exact conversion has undefined
// behaviour for a zero with an exponent such as 0e54 (found by fuzzing).
class ExactNumbers {
public:
    explicit ExactNumbers(rapidjson::Document &document)
        : m_document(document)
    {
    }

    // The reader calls this for numbers because of kParseNumbersAsStringsFlag. Returning false
    // stops the parse.
    bool RawNumber(const char *text, rapidjson::SizeType length, bool)
    {
        const char *end = text + length;
        // Whole numbers are tried as 64-bit integers first, which keeps every digit. One that
        // doesn't fit, such as 9223372036854775808, falls through and is stored as a double.
        if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
            int64_t integer = 0;
            if (std::from_chars(text, end, integer).ec == std::errc())
                return m_document.Int64(integer);
        }
        double number = 0;
        const auto [stop, error] = std::from_chars(text, end, number);
        // 1e999, for example, has no finite double. The flag lets decodeJson tell this stop from a
        // syntax error.
        if (error != std::errc() || stop != end) {
            m_tooLarge = true;
            return false;
        }
        return m_document.Double(number);
    }
    bool Null() { return m_document.Null(); }
    bool Bool(bool value) { return m_document.Bool(value); }
    bool Int(int value) { return m_document.Int(value); }
    bool Uint(unsigned value) { return m_document.Uint(value); }
    bool Int64(int64_t value) { return m_document.Int64(value); }
    bool Uint64(uint64_t value) { return m_document.Uint64(value); }
    bool Double(double value) { return m_document.Double(value); }
    bool String(const char *text, rapidjson::SizeType length, bool copy) { return m_document.String(text, length, copy); }
    bool StartObject() { return m_document.StartObject(); }
    bool Key(const char *text, rapidjson::SizeType length, bool copy) { return m_document.Key(text, length, copy); }
    bool EndObject(rapidjson::SizeType members) { return m_document.EndObject(members); }
    bool StartArray() { return m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return m_document.EndArray(elements); }

    bool tooLarge() const { return m_tooLarge; }

private:
    rapidjson::Document &m_document;
    bool m_tooLarge = false;
};

Decoded decodeJson(const QByteArray &bytes)
{
    // Owns every value the helpers refer to. Tasks copy their strings and ids out of it, so the
    // result outlives it.
    rapidjson::Document document;
    // Iterative parsing keeps the stack flat however deeply a hostile file nests.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag
        | rapidjson::kParseValidateEncodingFlag;
    // The stream is bounded by the byte count and doesn't rely on a terminating zero.
    rapidjson::MemoryStream memory(bytes.constData(), size_t(bytes.size()));
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
    rapidjson::ParseResult result;
    bool tooLarge = false;
    // Populate takes over the built value only when this returns true. The result and the flag are
    // captured by reference because the reader and handler are gone by the time they are examined.
    const auto parse = [&](rapidjson::Document &target) {
        ExactNumbers numbers(target);
        result = rapidjson::Reader().Parse<flags>(stream, numbers);
        tooLarge = numbers.tooLarge();
        return !result.IsError();
    };
    document.Populate(parse);
    // Tested before the general error, because a handler that returns false makes the parse result
    // an error too and the vaguer message would win.
    if (tooLarge)
        fail(QStringLiteral("a number at byte %1 is too large").arg(result.Offset()));
    if (result.IsError()) {
        fail(QStringLiteral("not valid JSON at byte %1: %2")
                 .arg(result.Offset())
                 .arg(QLatin1String(rapidjson::GetParseError_En(result.Code()))));
    }
    // A bare array or number is valid JSON, but member lookups need an object.
    if (!document.IsObject())
        fail(QStringLiteral("the file does not hold a JSON object"));

    const QString top;
    const auto version = versionFrom(required(document, "version", top));
    if (!version)
        fail(QStringLiteral("\"version\" is not an integer"));

    const Value &items = required(document, "items", top);
    if (!items.IsArray())
        fail(QStringLiteral("\"items\" is not an array"));
    Decoded decoded{*version, {}};
    decoded.archive.items.reserve(items.Size());
    for (rapidjson::SizeType i = 0; i < items.Size(); ++i)
        decoded.archive.items.append(taskFrom(items[i], i));

    // Absent or null leaves the archive without an order, whereas an empty array is stored as an
    // order with no entries.
    const Value *boardOrder = member(document, "boardOrder");
    if (boardOrder && !boardOrder->IsNull()) {
        if (!boardOrder->IsArray())
            fail(QStringLiteral("\"boardOrder\" is not an array"));
        QList<QUuid> order;
        order.reserve(boardOrder->Size());
        for (rapidjson::SizeType i = 0; i < boardOrder->Size(); ++i)
            order.append(uuidFrom((*boardOrder)[i], QStringLiteral("entry %1 of \"boardOrder\"").arg(i + 1)));
        decoded.archive.boardOrder = std::move(order);
    }
    return decoded;
}

// True only when the order names each id exactly once. Equal sizes alone would let [A, A] pass for
// {A, B}; turning the order into a set leaves {A}, which differs.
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
    // Comes after the structural checks, so a malformed file of another version is reported as
    // unreadable, not as unsupported.
    if (decoded.version != currentVersion)
        throw StorageError::unsupportedVersion();

    QSet<QUuid> ids;
    ids.reserve(archive.items.size());
    for (const TodoItem &task : std::as_const(archive.items))
        ids.insert(task.id);
    // The set drops repeats: three tasks sharing two ids give 2 against 3. The board order check
    // below relies on the ids being unique.
    if (ids.size() != archive.items.size())
        throw StorageError::duplicateID();

    // A board order that doesn't fit costs only the order, not the tasks: boardItems then falls
    // back to the items as sorted below.
    if (archive.boardOrder && !boardOrderMatches(*archive.boardOrder, ids))
        archive.boardOrder.reset();
    archive.sortItems();
    // `archive` is a reference into `decoded`, so without the move the return would copy it.
    return std::move(archive);
}
