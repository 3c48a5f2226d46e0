/*
 * Builds the folded form in which task text and searches are compared, and tests words against it.
 * Keys and search words both go through the same conversion, so matching is a plain substring test
 * on UTF-16 units.
 */
#include "Search/SearchKey.h"

#include "DeadlineParser/Folding.h"

#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <string_view>
#include <unicode/translit.h>

namespace {

const icu::Transliterator *toSimplified()
{
    // Built once, on first use; a failed creation is kept as null, and keys are then folded
    // without the Chinese conversion.
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Traditional-Simplified", UTRANS_FORWARD, status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    return transliterator.get();
}

bool hasIdeographs(const QString &text)
{
    // Any surrogate counts, since ideographs beyond U+FFFF are stored as pairs; an emoji thus
    // merely costs a needless conversion.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t unit = c.unicode();
        return (unit >= 0x3400 && unit <= 0x9FFF) || (unit >= 0xF900 && unit <= 0xFAFF) || c.isSurrogate();
    });
}

} // namespace

namespace SearchKey {

QString of(const QString &text)
{
    if (!hasIdeographs(text) || !toSimplified())
        return DeadlineParser::fold(text);
    icu::UnicodeString working(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
    toSimplified()->transliterate(working);
    // The buffer need not end in NUL, so the length goes with it.
    return DeadlineParser::fold(QString(reinterpret_cast<const QChar *>(working.getBuffer()), working.length()));
}

QStringList words(const QString &search)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Blank text gives an empty list.
    return of(search).split(spaces, Qt::SkipEmptyParts);
}

bool narrows(const QStringList &words, const QStringList &earlier)
{
    // Containment carries over: "rep" to "report" narrows, while "rep me" to "report" does not, as
    // "me" is lost.
    return std::all_of(earlier.cbegin(), earlier.cend(), [&words](const QString &old) {
        return std::any_of(words.cbegin(), words.cend(), [&old](const QString &word) { return word.contains(old); });
    });
}

bool matches(const QString &key, const QStringList &words)
{
    // A plain search for the word's first unit and a compare: QString::contains sets up a
    // general search each time, which costs more than these short texts do.
    const std::u16string_view haystack(reinterpret_cast<const char16_t *>(key.utf16()), size_t(key.size()));
    // Words may overlap or come in any order; no words match every key.
    return std::all_of(words.cbegin(), words.cend(), [&haystack](const QString &word) {
        const std::u16string_view needle(reinterpret_cast<const char16_t *>(word.utf16()), size_t(word.size()));
        return haystack.find(needle) != std::u16string_view::npos;
    });
}

} // namespace SearchKey
