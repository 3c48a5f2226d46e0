// Reading the data file's JSON straight into tasks, event by event, without building a
// document tree first: a big file is parsed in one pass with few allocations.
#include "Storage/ArchiveParser.h"

#include "Storage/JsonInput.h"
#include "Storage/StorageError.h"
#include "Storage/LoneSurrogates.h"
#include "Storage/Utf8.h"
#include "Uuid.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

// One JSON value other than an object or array.
struct Scalar {
    enum class Kind { null, boolean, number, string } kind;
    double number = 0;
    std::optional<qint64> whole = std::nullopt;  // set for integral numbers that fit
    std::string_view text = {};
};

// The keys read, as bits so that each object can note which it has seen.
enum Field : unsigned {
    none = 0,
    version = 1 << 0, items = 1 << 1, boardOrder = 1 << 2,
    id = 1 << 3, text = 1 << 4, priority = 1 << 5, createdAt = 1 << 6, dueAt = 1 << 7, completedAt = 1 << 8,
    ignored = 1 << 9,
};

Field archiveField(std::string_view key)
{
    if (key == "version")
        return version;
    if (key == "items")
        return items;
    if (key == "boardOrder")
        return boardOrder;
    return ignored;
}

Field taskField(std::string_view key)
{
    if (key == "id")
        return id;
    if (key == "text")
        return text;
    if (key == "priority")
        return priority;
    if (key == "createdAt")
        return createdAt;
    if (key == "dueAt")
        return dueAt;
    if (key == "completedAt")
        return completedAt;
    return ignored;
}

QString quoted(const char *key)
{
    return QStringLiteral("\"%1\"").arg(QLatin1String(key));
}

// Whether a number std::from_chars found out of range is too small rather than too large:
// the place of its first significant digit plus its exponent is below zero.
bool isTiny(std::string_view number)
{
    const size_t e = number.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view written = number.substr(e + 1);
        if (written.front() == '+')
            written.remove_prefix(1);
        if (std::from_chars(written.data(), written.data() + written.size(), exponent).ec != std::errc())
            return written.front() == '-';
    }
    const std::string_view mantissa = number.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return true;
    const long long place = first < point ? static_cast<long long>(point - first - 1)
                                          : -static_cast<long long>(first - point);
    return place + exponent < 0;
}

// A number in the forms the file's instants take, a count of milliseconds with or without a
// few decimals, as the integer its digits make without the point.
struct PlainNumber {
    bool negative = false;
    std::uint64_t digits = 0;
    int decimals = 0;  // digits after the point
    bool point = false;
};

// Powers of ten up to the largest a double holds exactly.
constexpr std::array<double, 23> exactPowersOfTen = [] {
    std::array<double, 23> powers{};
    double power = 1;
    for (double &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// `number` (JSON's syntax) when std::from_chars can be spared: an integer that fits qint64,
// or a decimal without exponent whose digits make an integer of at most 2^53, with at most
// 22 decimals. Its value is then that integer over a power of ten, both exact, so the one
// division rounds exactly as std::from_chars does.
std::optional<PlainNumber> plainNumber(std::string_view number)
{
    PlainNumber plain;
    const char *at = number.data();
    const char *const end = at + number.size();
    plain.negative = *at == '-';
    at += plain.negative;
    int count = 0;
    for (; at != end && *at >= '0' && *at <= '9'; ++at, ++count)
        plain.digits = plain.digits * 10 + static_cast<unsigned>(*at - '0');
    if (at != end && *at == '.') {
        plain.point = true;
        const char *const first = ++at;
        for (; at != end && *at >= '0' && *at <= '9'; ++at, ++count)
            plain.digits = plain.digits * 10 + static_cast<unsigned>(*at - '0');
        plain.decimals = static_cast<int>(at - first);
    }
    // Nineteen digits can't overflow the count; an exponent is left to std::from_chars.
    if (at != end || count > 19)
        return std::nullopt;
    if (!plain.point)
        return plain.digits <= std::uint64_t(std::numeric_limits<qint64>::max()) ? std::optional(plain) : std::nullopt;
    if (plain.digits > (std::uint64_t(1) << 53) || plain.decimals >= int(exactPowersOfTen.size()))
        return std::nullopt;
    return plain;
}

class Handler {
public:
    // `deepest`: the most containers open at once before the handler stops the parse and
    // sets `tooDeep`.
    Handler(qsizetype expectedTasks, int deepest) : m_deepest(deepest)
    {
        m_parsed.archive.items.reserve(expectedTasks);
    }

    std::optional<QString> failure;
    bool tooDeep = false;
    ParsedArchive take() { return std::move(m_parsed); }

    // RapidJSON's events; returning false stops the parse.
    bool Null() { return scalar({Scalar::Kind::null}); }
    bool Bool(bool) { return scalar({Scalar::Kind::boolean}); }
    bool Int(int i) { return scalar({Scalar::Kind::number, double(i), i}); }
    bool Uint(unsigned u) { return scalar({Scalar::Kind::number, double(u), u}); }
    bool Int64(int64_t i) { return scalar({Scalar::Kind::number, double(i), i}); }
    bool Uint64(uint64_t u)
    {
        const bool fits = u <= uint64_t(std::numeric_limits<qint64>::max());
        return scalar({Scalar::Kind::number, double(u), fits ? std::optional<qint64>(qint64(u)) : std::nullopt});
    }
    bool Double(double d)
    {
        // 2.0 is as much an integer as 2; 1e300 doesn't fit one.
        const bool fits = std::fabs(d) < 9.2e18 && d == std::trunc(d);
        return scalar({Scalar::Kind::number, d, fits ? std::optional<qint64>(qint64(d)) : std::nullopt});
    }
    // Numbers arrive as their text and are converted here, the plain forms by plainNumber,
    // the rest by std::from_chars, both rounding exactly: RapidJSON 1.1's own exact
    // conversion passes zero to __builtin_clzll for a zero with an exponent, such as 0e54
    // (undefined behaviour, found by fuzzing).
    bool RawNumber(const char *chars, rapidjson::SizeType length, bool)
    {
        if (const std::optional<PlainNumber> plain = plainNumber({chars, length})) {
            if (!plain->point) {
                const auto whole = static_cast<qint64>(plain->digits);
                return Int64(plain->negative ? -whole : whole);
            }
            const double magnitude = static_cast<double>(plain->digits) / exactPowersOfTen[plain->decimals];
            return Double(plain->negative ? -magnitude : magnitude);
        }
        const char *end = chars + length;
        if (std::none_of(chars, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
            int64_t whole = 0;
            if (std::from_chars(chars, end, whole).ec == std::errc())
                return Int64(whole);
        }
        double number = 0;
        const auto [stop, error] = std::from_chars(chars, end, number);
        if (error == std::errc::result_out_of_range && isTiny({chars, length}))
            return Double(chars[0] == '-' ? -0.0 : 0.0);
        if (error != std::errc() || stop != end)
            return fail(QStringLiteral("the number %1 is too large").arg(QLatin1String(chars, qsizetype(length))));
        return Double(number);
    }
    bool String(const char *chars, rapidjson::SizeType length, bool)
    {
        return scalar({Scalar::Kind::string, 0, std::nullopt, {chars, length}});
    }
    bool StartObject() { return container(false); }
    bool StartArray() { return container(true); }
    bool Key(const char *chars, rapidjson::SizeType length, bool);
    bool EndObject(rapidjson::SizeType);
    bool EndArray(rapidjson::SizeType);

private:
    // Where the parse is: the state says which container we are in; `m_field` which key's
    // value comes next inside the archive or a task.
    enum class State { root, archive, items, task, boardOrder, done };

    bool scalar(const Scalar &value);
    bool container(bool array);
    bool assignArchive(const Scalar &value);
    bool assignTask(const Scalar &value);
    bool finishTask();
    bool finishArchive();
    QString inTask() const { return QStringLiteral(" in task %1").arg(m_parsed.archive.items.size() + 1); }
    QString entry() const
    {
        return QStringLiteral("entry %1 of \"boardOrder\"").arg(m_parsed.archive.boardOrder->size() + 1);
    }
    QString wrongType(Field field) const;
    bool fail(const QString &reason)
    {
        failure = reason;
        return false;
    }

    ParsedArchive m_parsed;
    State m_state = State::root;
    Field m_field = none;
    unsigned m_archiveKeys = 0;  // keys seen in the archive object
    unsigned m_taskKeys = 0;     // keys seen in the current task
    int m_skipDepth = 0;         // levels inside a value nobody reads
    int m_depth = 0;             // containers open
    int m_deepest;
    TodoItem m_task;
};

QString Handler::wrongType(Field field) const
{
    switch (field) {
    case version:
        return QStringLiteral("\"version\" is not an integer");
    case items:
        return QStringLiteral("\"items\" is not an array");
    case boardOrder:
        return QStringLiteral("\"boardOrder\" is not an array");
    case id:
        return QStringLiteral("\"id\"%1 is not a string").arg(inTask());
    case text:
        return QStringLiteral("\"text\" is not a string%1").arg(inTask());
    case priority:
        return QStringLiteral("\"priority\" is not low, normal or high%1").arg(inTask());
    case createdAt:
        return QStringLiteral("\"createdAt\" is not a number%1").arg(inTask());
    case dueAt:
        return QStringLiteral("\"dueAt\" is not a number%1").arg(inTask());
    case completedAt:
        return QStringLiteral("\"completedAt\" is not a number%1").arg(inTask());
    case none:
    case ignored:
        break;
    }
    return QStringLiteral("unexpected value");
}

bool Handler::scalar(const Scalar &value)
{
    if (m_skipDepth > 0)
        return true;
    switch (m_state) {
    case State::root:
        return fail(QStringLiteral("the file does not hold a JSON object"));
    case State::archive:
        return assignArchive(value);
    case State::task:
        return assignTask(value);
    case State::items:
        return fail(QStringLiteral("not an object%1").arg(inTask()));
    case State::boardOrder: {
        if (value.kind != Scalar::Kind::string)
            return fail(entry() + QStringLiteral(" is not a string"));
        const auto uuid = Uuid::fromCanonical(value.text);
        if (!uuid)
            return fail(entry() + QStringLiteral(" is not a UUID"));
        m_parsed.archive.boardOrder->append(*uuid);
        return true;
    }
    case State::done:
        break;
    }
    return fail(QStringLiteral("unexpected value"));
}

bool Handler::container(bool array)
{
    if (++m_depth > m_deepest) {
        tooDeep = true;
        return false;
    }
    if (m_skipDepth > 0) {
        ++m_skipDepth;
        return true;
    }
    switch (m_state) {
    case State::root:
        if (array)
            return fail(QStringLiteral("the file does not hold a JSON object"));
        m_state = State::archive;
        return true;
    case State::items:
        if (array)
            return fail(QStringLiteral("not an object%1").arg(inTask()));
        m_task = TodoItem{};
        m_taskKeys = 0;
        m_state = State::task;
        return true;
    case State::boardOrder:
        return fail(entry() + QStringLiteral(" is not a string"));
    case State::archive:
    case State::task:
        if (m_field == ignored) {
            m_skipDepth = 1;
            return true;
        }
        if (array && m_field == items) {
            m_state = State::items;
            return true;
        }
        if (array && m_field == boardOrder) {
            m_parsed.archive.boardOrder.emplace();
            m_state = State::boardOrder;
            return true;
        }
        return fail(wrongType(m_field));
    case State::done:
        break;
    }
    return fail(QStringLiteral("unexpected value"));
}

bool Handler::Key(const char *chars, rapidjson::SizeType length, bool)
{
    if (m_skipDepth > 0)
        return true;
    const std::string_view key(chars, length);
    // Of a key given twice only the first counts.
    unsigned &seen = m_state == State::task ? m_taskKeys : m_archiveKeys;
    const Field field = m_state == State::task ? taskField(key) : archiveField(key);
    m_field = (seen & field) ? ignored : field;
    seen |= field;
    return true;
}

bool Handler::assignArchive(const Scalar &value)
{
    switch (m_field) {
    case version:
        if (!value.whole)
            return fail(wrongType(version));
        m_parsed.version = *value.whole;
        return true;
    case boardOrder:
        // Written by no version, but null reads as no board order.
        if (value.kind == Scalar::Kind::null) {
            m_archiveKeys &= ~unsigned(boardOrder);
            return true;
        }
        return fail(wrongType(boardOrder));
    case ignored:
        return true;
    default:
        return fail(wrongType(m_field));
    }
}

bool Handler::assignTask(const Scalar &value)
{
    const bool isNumber = value.kind == Scalar::Kind::number;
    switch (m_field) {
    case id: {
        if (value.kind != Scalar::Kind::string)
            return fail(wrongType(id));
        const auto uuid = Uuid::fromCanonical(value.text);
        if (!uuid)
            return fail(QStringLiteral("\"id\"%1 is not a UUID").arg(inTask()));
        m_task.id = *uuid;
        return true;
    }
    case text:
        if (value.kind != Scalar::Kind::string)
            return fail(wrongType(text));
        m_task.text = QString::fromUtf8(value.text.data(), static_cast<qsizetype>(value.text.size()));
        return true;
    case priority:
        if (value.text == "low" && value.kind == Scalar::Kind::string)
            m_task.priority = TodoPriority::low;
        else if (value.text == "normal" && value.kind == Scalar::Kind::string)
            m_task.priority = TodoPriority::normal;
        else if (value.text == "high" && value.kind == Scalar::Kind::string)
            m_task.priority = TodoPriority::high;
        else
            return fail(wrongType(priority));
        return true;
    case createdAt:
        if (!isNumber)
            return fail(wrongType(createdAt));
        m_task.createdAt = instantFromSeconds(value.number / 1000.0);
        return true;
    case dueAt:
    case completedAt: {
        if (!isNumber && value.kind != Scalar::Kind::null)
            return fail(wrongType(m_field));
        auto &instant = m_field == dueAt ? m_task.dueAt : m_task.completedAt;
        instant = isNumber ? std::optional(instantFromSeconds(value.number / 1000.0)) : std::nullopt;
        return true;
    }
    case ignored:
        return true;
    default:
        return fail(wrongType(m_field));
    }
}

bool Handler::finishTask()
{
    for (const auto &[field, key] : {std::pair{id, "id"}, {text, "text"}, {priority, "priority"}, {createdAt, "createdAt"}}) {
        if (!(m_taskKeys & field))
            return fail(QStringLiteral("missing key %1%2").arg(quoted(key), inTask()));
    }
    m_parsed.archive.items.append(std::move(m_task));
    m_state = State::items;
    return true;
}

bool Handler::finishArchive()
{
    for (const auto &[field, key] : {std::pair{version, "version"}, {items, "items"}}) {
        if (!(m_archiveKeys & field))
            return fail(QStringLiteral("missing key %1").arg(quoted(key)));
    }
    m_state = State::done;
    return true;
}

bool Handler::EndObject(rapidjson::SizeType)
{
    --m_depth;
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return true;
    }
    return m_state == State::task ? finishTask() : finishArchive();
}

bool Handler::EndArray(rapidjson::SizeType)
{
    --m_depth;
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return true;
    }
    m_state = State::archive;
    return true;
}

// A task takes some 200 bytes in the file; reserving by that spares the list its regrowth.
constexpr qsizetype bytesPerTask = 200;

// Numbers come as text to RawNumber, which reads every instant back exactly as it was
// written; strings are unescaped in place.
constexpr unsigned recursiveFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
constexpr unsigned iterativeFlags = recursiveFlags | rapidjson::kParseIterativeFlag;

// Far deeper than a task list nests, far shallower than a thread's stack allows.
constexpr int deepestRecursion = 256;

// Whether the first byte after any white space is one of , : ] }, which start no value.
bool opensWithPunctuation(const QByteArray &bytes)
{
    const qsizetype first = std::find_if(bytes.cbegin(), bytes.cend(), [](char c) {
        return c != ' ' && c != '\n' && c != '\r' && c != '\t';
    }) - bytes.cbegin();
    return first < bytes.size() && QByteArrayView(",:]}").contains(bytes[first]);
}

// The archive in `bytes`, or no value when it nests more than `deepest` containers deep.
template <unsigned flags>
std::optional<ParsedArchive> parseWith(const QByteArray &bytes, int deepest)
{
    // RapidJSON refuses a lone high surrogate and turns a lone low one into bytes that read as
    // three U+FFFD: both become one U+FFFD instead, as one would in the app's own texts.
    QByteArray json = LoneSurrogates::replaceEscapes(bytes);
    // The parse writes every string back unescaped where it stood, so it gets a copy of its
    // own: the one the rewrite made, or else one made here.
    char *const text = json.data();

    Handler handler(json.size() / bytesPerTask, deepest);
    rapidjson::Reader reader;
    JsonInput input(text, text + json.size());
    reader.Parse<flags>(input, handler);
    if (handler.tooDeep)
        return std::nullopt;
    if (handler.failure)
        throw StorageError::read(*handler.failure);
    if (reader.HasParseError()) {
        throw StorageError::read(QStringLiteral("not valid JSON at byte %1: %2")
                                     .arg(reader.GetErrorOffset())
                                     .arg(QLatin1String(rapidjson::GetParseError_En(reader.GetParseErrorCode()))));
    }
    return handler.take();
}

} // namespace

ParsedArchive parseArchive(const QByteArray &bytes)
{
    // Checked as a whole up front: several times faster than RapidJSON's check per string.
    if (!Utf8::isValid(bytes))
        throw StorageError::read(QStringLiteral("not valid UTF-8"));
    // JSON has no place for a raw NUL byte; ruling it out lets the parser take the
    // NUL-terminated text, the form its fast string scanning works on.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        throw StorageError::read(QStringLiteral("not valid JSON at byte %1: a NUL byte").arg(nul));

    // The recursive parser is the faster, with a stack that grows with the nesting: a file
    // nested deeper than the app's own ever are is read again by the iterative one, whose
    // stack stays flat however deeply a hostile file nests. Both give the same tasks and
    // errors, but for a file opening with punctuation that can't start a value: the iterative
    // parser, which has always read the file, calls it empty.
    if (!opensWithPunctuation(bytes)) {
        if (std::optional<ParsedArchive> parsed = parseWith<recursiveFlags>(bytes, deepestRecursion))
            return std::move(*parsed);
    }
    return *parseWith<iterativeFlags>(bytes, std::numeric_limits<int>::max());
}
