#include "Folding.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>

namespace DeadlineParser {

namespace {

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

char16_t ordinaryForm(UChar32 character)
{
    if (character >= 0xFF01 && character <= 0xFF5E) // full-width ASCII forms
        return char16_t(character - 0xFEE0);
    if (character == 0x3000) // ideographic space
        return u' ';
    if (character == 0x2019) // right single quotation mark
        return u'\'';
    return 0;
}

// A character folding leaves as it is wherever it stands: not upper case, not a mark, no
// decomposition, nothing it would compose with. CJK ideographs and Hangul syllables (which
// decompose and compose back) are known by their blocks, the rest asked of ICU.
bool askKept(char16_t unit)
{
    if (U16_IS_SURROGATE(unit) || ordinaryForm(unit))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *decompose = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2 *compose = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) && decompose->isInert(unit) && compose->isInert(unit)
           && !u_hasBinaryProperty(unit, UCHAR_CHANGES_WHEN_LOWERCASED) && u_charType(unit) != U_NON_SPACING_MARK;
}

bool keptByFolding(char16_t unit)
{
    if ((unit >= 0x4E00 && unit <= 0x9FFF) || (unit >= 0xAC00 && unit <= 0xD7A3))
        return true;
    // ICU's answer for each unit, once asked (kana, punctuation…): 0 not yet, 1 kept, 2 not.
    static std::array<std::atomic<quint8>, 0x10000> answers{};
    std::atomic<quint8> &known = answers[unit];
    quint8 answer = known.load(std::memory_order_relaxed);
    if (answer == 0) {
        answer = askKept(unit) ? 1 : 2;
        known.store(answer, std::memory_order_relaxed);
    }
    return answer == 1;
}

// The last unit of Latin Extended-A.
constexpr char16_t latinLast = 0x17F;

// Each character from U+0080 to the end of Latin Extended-A folded alone, worked out once
// through ICU.
const std::array<QString, latinLast - 0x7F> &latinFolds()
{
    static const std::array<QString, latinLast - 0x7F> table = [] {
        std::array<QString, latinLast - 0x7F> folds;
        for (char16_t unit = 0x80; unit <= latinLast; ++unit)
            folds[unit - 0x80] = foldThroughIcu(QString(QChar(unit)));
        return folds;
    }();
    return table;
}

} // namespace

QString foldThroughIcu(const QString &text)
{
    icu::UnicodeString working(reinterpret_cast<const char16_t *>(text.utf16()),
                               int32_t(std::min<qsizetype>(text.size(), std::numeric_limits<int32_t>::max())));
    working.toLower(icu::Locale::getRoot());

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *decompose = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2 *compose = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return toQString(working);
    icu::UnicodeString decomposed = decompose->normalize(working, status);

    icu::UnicodeString bare;
    bare.getBuffer(decomposed.length());
    bare.releaseBuffer(0);
    for (int32_t index = 0; index < decomposed.length();) {
        const UChar32 character = decomposed.char32At(index);
        index += U16_LENGTH(character);
        if (u_charType(character) == U_NON_SPACING_MARK)
            continue;
        if (const char16_t ordinary = ordinaryForm(character))
            bare.append(ordinary);
        else
            bare.append(character);
    }
    const icu::UnicodeString folded = compose->normalize(bare, status);
    return toQString(U_FAILURE(status) ? bare : folded);
}

QString fold(const QString &text)
{
    // Most keystrokes are plain ASCII, where folding is only lower-casing; most others
    // are ASCII with Chinese, Japanese or Korean, where it is the same. Latin letters with
    // accents fold one by one (none composes with its neighbours once its marks are gone).
    bool latin = false;
    for (const QChar unit : text) {
        if (unit.unicode() < 0x80)
            continue;
        if (unit.unicode() <= latinLast)
            latin = true;
        else if (!keptByFolding(unit.unicode()))
            return foldThroughIcu(text);
    }
    if (!latin)
        return text.toLower();
    const std::array<QString, latinLast - 0x7F> &folds = latinFolds();
    QString folded;
    folded.reserve(text.size());
    for (const QChar unit : text) {
        if (unit.unicode() < 0x80)
            folded.append(unit >= u'A' && unit <= u'Z' ? QChar(unit.unicode() + (u'a' - u'A')) : unit);
        else if (unit.unicode() <= latinLast)
            folded.append(folds[unit.unicode() - 0x80]);
        else
            folded.append(unit);
    }
    return folded;
}

} // namespace DeadlineParser
