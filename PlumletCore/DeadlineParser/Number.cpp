/*
 * Reads a captured number, in ASCII digits or Chinese numerals, into 64 bits. `number` tries
 * `decimal` first, then reads the numerals digit by digit or, when there is a 十, as at most one
 * numeral on either side of it. One unknown character or an overflow voids the whole number; no
 * partial value comes back.
 */
#include "Number.h"

#include "WordTables.h"

#include <QString>
#include <limits>

namespace DeadlineParser {

namespace {

// A numeral's value is its place in `digits()`, so the order of that table matters.
std::optional<qint64> digitValue(QChar character)
{
    const qsizetype value = digits().indexOf(QString(character));
    if (value < 0)
        return std::nullopt;
    return value;
}

// At most one numeral on one side of 十; an empty side gives `whenEmpty`.
std::optional<qint64> sideOfTen(QStringView side, qint64 whenEmpty)
{
    if (side.isEmpty())
        return whenEmpty;
    if (side.size() > 1)
        return std::nullopt;
    return digitValue(side.front());
}

} // namespace

std::optional<qint64> decimal(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulate towards the negative side, which holds one more value than the positive.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (const QChar character : text) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
        const int digit = character.unicode() - u'0';
        // Checked before multiplying, as signed overflow is undefined. The division rounds towards
        // zero, so after 922337203685477580 a last 8 still passes and a 9 is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart, so 9223372036854775808 is refused without its
    // minus sign.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<qint64> number(QStringView text)
{
    if (const std::optional<qint64> value = decimal(text))
        return value;

    QString numerals = text.toString();
    numerals.replace(u'两', u'二').replace(u'兩', u'二').replace(u'〇', u'零');

    const qsizetype ten = numerals.indexOf(u'十');
    if (ten < 0) {
        if (numerals.isEmpty())
            return std::nullopt;
        qint64 value = 0;
        for (const QChar character : numerals) {
            const std::optional<qint64> digit = digitValue(character);
            if (!digit || value > (std::numeric_limits<qint64>::max() - *digit) / 10)
                return std::nullopt;
            value = value * 10 + *digit;
        }
        return value;
    }

    // 十五 has nothing before 十, which counts as one ten: 1 * 10 + 5. 一二十 has two numerals there and
    // gives nothing.
    const std::optional<qint64> tens = sideOfTen(QStringView(numerals).left(ten), 1);
    const std::optional<qint64> units = sideOfTen(QStringView(numerals).mid(ten + 1), 0);
    if (!tens || !units)
        return std::nullopt;
    return *tens * 10 + *units;
}

} // namespace DeadlineParser
