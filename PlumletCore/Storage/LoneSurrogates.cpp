#include "Storage/LoneSurrogates.h"

#include <optional>

namespace {

constexpr char16_t replacement = 0xFFFD;

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code unit of the escape "\uXXXX" at `at`, if a whole one stands there.
std::optional<char16_t> escapeAt(const QByteArray &json, qsizetype at)
{
    if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u')
        return std::nullopt;
    char16_t unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const char c = json[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        unit = char16_t(unit * 16 + digit);
    }
    return unit;
}

} // namespace

namespace LoneSurrogates {

QByteArray replaceEscapes(QByteArray json)
{
    // Backslashes appear only inside strings in valid JSON, and each starts an escape of two
    // characters at least, so stepping from one escape to the next never takes an escaped
    // backslash ("\\ud800" as text) for the start of another escape.
    for (qsizetype at = json.indexOf('\\'); at >= 0 && at + 1 < json.size(); at = json.indexOf('\\', at)) {
        const std::optional<char16_t> unit = escapeAt(json, at);
        if (!unit) {
            at += 2;
            continue;
        }
        if (isHigh(*unit)) {
            const std::optional<char16_t> next = escapeAt(json, at + 6);
            if (next && isLow(*next)) {
                at += 12;
                continue;
            }
        }
        if (isHigh(*unit) || isLow(*unit))
            json.replace(at + 2, 4, "FFFD", 4);
        at += 6;
    }
    return json;
}

QString replace(QString text)
{
    if (QStringView(text).isValidUtf16())
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (isHigh(unit) && i + 1 < text.size() && isLow(text.at(i + 1).unicode()))
            ++i;
        else if (isHigh(unit) || isLow(unit))
            text[i] = QChar(replacement);
    }
    return text;
}

} // namespace LoneSurrogates
