/*
 * Converts between ISO 8601 text and instants, with ICU doing the calendar arithmetic. Parsing
 * checks the shape with a regular expression, then lets a strict calendar reject impossible dates
 * and times. Whole seconds pass through ICU in both directions while the fraction is carried
 * separately. Formatting splits a rounded instant the same way and appends the offset in force at
 * that moment.
 */
#include "IsoTime.h"

#include <QRegularExpression>
#include <unicode/gregocal.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

QString offsetText(int32_t milliseconds)
{
    // The sign is taken before dividing: -1800000 ms is "-00:30", and its hour part alone, 0,
    // would have lost the minus.
    const QChar sign = milliseconds < 0 ? u'-' : u'+';
    const int32_t seconds = std::abs(milliseconds) / 1000;
    QString text = sign + twoDigits(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60);
    // Old local mean times have seconds in their offset; keep them rather than lie.
    if (seconds % 60 != 0)
        text += u':' + twoDigits(seconds % 60);
    return text;
}

} // namespace

std::unique_ptr<icu::TimeZone> zoneNamed(const QString &id)
{
    const icu::UnicodeString name(reinterpret_cast<const char16_t *>(id.utf16()), int32_t(id.size()));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(name));
    icu::UnicodeString found;
    // For an id it doesn't know, ICU returns its "unknown" zone rather than null, so the returned
    // zone's id has to be compared.
    if (!zone || zone->getID(found) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID))
        return nullptr;
    return zone;
}

std::optional<Instant> parseIsoTime(const QString &text, const icu::TimeZone &zone, QString &error)
{
    static const QRegularExpression form(
        uR"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(\.\d{1,9})?)?(Z|[+-]\d{2}:\d{2})?$)"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        error = u"'%1' is not a time like 2025-06-11T10:00:00"_s.arg(text);
        return std::nullopt;
    }
    const QString offset = match.captured(8);
    std::unique_ptr<icu::TimeZone> fixed;
    if (!offset.isEmpty()) {
        const int sign = offset.startsWith(u'-') ? -1 : 1;
        // "+08:00" gives 8 * 60 + 0 = 480 minutes, which becomes 28800000 ms below.
        const int minutes = offset == u"Z" ? 0 : offset.mid(1, 2).toInt() * 60 + offset.mid(4, 2).toInt();
        fixed = std::make_unique<icu::SimpleTimeZone>(sign * minutes * 60 * 1000, icu::UnicodeString(u"fixed"));
    }

    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(fixed ? *fixed : zone, status);
    // Strict, so that 31 April or a time skipped by a daylight-saving change is refused.
    calendar.setLenient(false);
    // When clocks go back, a wall time can occur twice; the earlier occurrence is taken.
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    // A new calendar holds the current time. Without clearing it, the present milliseconds would
    // leak into the result, because set() below doesn't cover them.
    calendar.clear();
    // ICU counts months from 0. Seconds left out are captured as empty text, which toInt() turns
    // into 0.
    calendar.set(match.captured(1).toInt(), match.captured(2).toInt() - 1, match.captured(3).toInt(),
                 match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // The fields are validated here, when the time is computed, not when they are set.
    const UDate date = calendar.getTime(status);
    if (U_FAILURE(status)) {
        icu::UnicodeString id;
        zone.getID(id);
        error = u"'%1' is not a valid local time in %2"_s.arg(
            text, fixed ? offset : QString(reinterpret_cast<const QChar *>(id.getBuffer()), id.length()));
        return std::nullopt;
    }
    const double fraction = match.captured(7).isEmpty() ? 0.0 : (u"0"_s + match.captured(7)).toDouble();
    return instantFromSeconds(date / 1000.0 + fraction);
}

QString formatIsoTime(Instant instant, const icu::TimeZone &zone)
{
    // Rounding comes before the split so that 1.9999999 s carries to 2 s instead of yielding a
    // fraction of 1000000. With floor, times before 1970 work too: -0.25 s becomes second -1 plus
    // 250000 * 3 = 750000 microseconds.
    const double microseconds = std::round(secondsSince1970(instant) * 1e6);
    const double wholeSeconds = std::floor(microseconds / 1e6);
    const auto fraction = qint64(microseconds - wholeSeconds * 1e6);

    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(zone, status);
    calendar.setTime(wholeSeconds * 1000.0, status);
    const auto field = [&](UCalendarDateFields name) { return calendar.get(name, status); };
    QString text = u"%1-%2-%3T%4:%5:%6"_s.arg(QString::number(field(UCAL_EXTENDED_YEAR)).rightJustified(4, u'0'),
                                              twoDigits(field(UCAL_MONTH) + 1), twoDigits(field(UCAL_DATE)),
                                              twoDigits(field(UCAL_HOUR_OF_DAY)), twoDigits(field(UCAL_MINUTE)),
                                              twoDigits(field(UCAL_SECOND)));
    if (fraction != 0) {
        // Padding keeps the place value: 50000 microseconds become "050000", then "05" once the
        // trailing zeros are cut.
        QString digits = QString::number(fraction).rightJustified(6, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return text + offsetText(field(UCAL_ZONE_OFFSET) + field(UCAL_DST_OFFSET));
}
