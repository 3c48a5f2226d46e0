#include "Storage/JsonOutput.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// For each ASCII character, how a JSON string holds it: 0 as itself, 'u' as \u00XX, any
// other letter as that short escape after a backslash.
constexpr std::array<char, 128> asciiEscapes = [] {
    std::array<char, 128> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = 'u';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

// The longest a UTF-16 unit gets: a control character as \u00XX.
constexpr qsizetype maxBytesPerUnit = 6;

// The longest shortest form of a finite double: every digit of an integral one near the
// largest double, with its sign.
constexpr qsizetype maxNumberLength = 320;

char *writeEscaped(char *out, char16_t unit)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    const char escape = asciiEscapes[unit];
    *out++ = '\\';
    if (escape != 'u') {
        *out++ = escape;
        return out;
    }
    std::memcpy(out, "u00", 3);
    out[3] = hexDigits[unit >> 4];
    out[4] = hexDigits[unit & 0xf];
    return out + 5;
}

// Whether four UTF-16 units, as one 64-bit word, are all ASCII that needs no escaping: no
// control character, quote or backslash. Most texts are mostly that.
bool isPlainAscii(std::uint64_t units)
{
    constexpr std::uint64_t lanes = 0x0001000100010001;
    if (units & lanes * 0xFF80)
        return false;
    // With every unit below 0x80, a unit below `n` is the only way to set a lane's top bit.
    const auto anyBelow = [](std::uint64_t x, std::uint64_t n) { return (x - lanes * n) & ~x & lanes * 0x8000; };
    return !(anyBelow(units, 0x20) | anyBelow(units ^ lanes * '"', 1) | anyBelow(units ^ lanes * '\\', 1));
}

} // namespace

JsonOutput::JsonOutput(qsizetype expectedSize)
{
    grow(std::max<qsizetype>(expectedSize, 64));
}

void JsonOutput::string(QStringView text)
{
    makeRoom(2 + maxBytesPerUnit * text.size());
    char *out = m_at;
    *out++ = '"';
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        if (end - p >= 4) {
            std::uint64_t units;
            std::memcpy(&units, p, sizeof units);
            if (isPlainAscii(units)) {
                for (int i = 0; i < 4; ++i)
                    out[i] = static_cast<char>(p[i]);
                p += 4;
                out += 4;
                continue;
            }
        }
        const char16_t unit = *p++;
        if (unit < 0x80) {
            if (asciiEscapes[unit] == 0)
                *out++ = static_cast<char>(unit);
            else
                out = writeEscaped(out, unit);
        } else if (unit < 0x800) {
            *out++ = static_cast<char>(0xC0 | unit >> 6);
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (!QChar::isSurrogate(unit)) {
            *out++ = static_cast<char>(0xE0 | unit >> 12);
            *out++ = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t code = QChar::surrogateToUcs4(unit, *p++);
            *out++ = static_cast<char>(0xF0 | code >> 18);
            *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    *out++ = '"';
    m_at = out;
}

void JsonOutput::integer(qint64 value)
{
    makeRoom(20);
    m_at = std::to_chars(m_at, m_end, value).ptr;
}

void JsonOutput::number(double value)
{
    makeRoom(maxNumberLength);
    // Shortest round-trip digits. "fixed" keeps integral values out of exponent form; for a
    // fraction, the plain form takes exponent form only where that is shorter (tiny values).
    if (value == std::trunc(value))
        m_at = std::to_chars(m_at, m_end, value, std::chars_format::fixed).ptr;
    else
        m_at = std::to_chars(m_at, m_end, value).ptr;
}

QByteArray JsonOutput::take()
{
    const qsizetype used = m_at - m_begin;
    m_bytes.resize(used);
    // A short estimate doubled the array; don't keep half of it empty for as long as the
    // caller keeps the text.
    if (m_bytes.capacity() - used > used / 8)
        m_bytes.squeeze();
    m_begin = m_at = m_end = nullptr;
    return std::exchange(m_bytes, QByteArray());
}

void JsonOutput::grow(qsizetype bytes)
{
    // Allocated at exactly this size: resize() would round a fresh array up to a power of
    // two, and the half left over costs page faults on every save.
    const qsizetype used = m_at - m_begin;
    QByteArray larger(std::max(used + bytes, 2 * m_bytes.size()), Qt::Uninitialized);
    if (used > 0)
        std::memcpy(larger.data(), m_begin, static_cast<size_t>(used));
    m_bytes.swap(larger);
    m_begin = m_bytes.data();
    m_at = m_begin + used;
    m_end = m_begin + m_bytes.size();
}
