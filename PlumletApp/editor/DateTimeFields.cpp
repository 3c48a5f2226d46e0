/*
 * Splits an instant into the pieces a locale shows and changes one piece at a time, using ICU for
 * both. segments() formats with a cached formatter per language tag and cuts the text at the field
 * positions ICU reports. step() and assign() load the instant into a calendar copy, alter one
 * piece and read the time back; on an ICU error or a value out of range they return the instant
 * they were given. The default time zone is set before each formatting or change because the
 * formatter and the calendar prototype outlive a single call.
 */
#include "editor/DateTimeFields.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/fpositer.h>
#include <unicode/smpdtfmt.h>

#include <map>
#include <memory>
#include <optional>

namespace {

using DateTimeFields::Field;

// Several ICU fields stand for one piece because locales differ in hour cycle and month form; a
// field without a piece gives nullopt.
std::optional<Field> fieldOf(int32_t icuField)
{
    switch (icuField) {
    case UDAT_YEAR_FIELD:
    case UDAT_EXTENDED_YEAR_FIELD:
        return Field::year;
    case UDAT_MONTH_FIELD:
    case UDAT_STANDALONE_MONTH_FIELD:
        return Field::month;
    case UDAT_DATE_FIELD:
        return Field::day;
    case UDAT_HOUR_OF_DAY0_FIELD:
    case UDAT_HOUR_OF_DAY1_FIELD:
    case UDAT_HOUR0_FIELD:
    case UDAT_HOUR1_FIELD:
        return Field::hour;
    case UDAT_MINUTE_FIELD:
        return Field::minute;
    case UDAT_AM_PM_FIELD:
        return Field::period;
    default:
        return std::nullopt;
    }
}

// One formatter per locale for the life of the process: the pattern is the locale's own
// arrangement of a numeric date with hour and minute.
icu::SimpleDateFormat *formatterFor(const QString &languageTag)
{
    static std::map<QString, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    auto found = formatters.find(languageTag);
    if (found != formatters.end())
        return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(languageTag.toStdString(), status);
    // A malformed tag falls back to the root locale, and the formatter is stored under the
    // requested tag, so later calls find it directly.
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        locale = icu::Locale::getRoot();
    }
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // In the skeleton, j asks for the hour cycle the locale prefers, which decides whether a day
    // period appears. The generator is not touched when its creation failed.
    icu::UnicodeString pattern = U_FAILURE(status)
        ? icu::UnicodeString(u"y-MM-dd HH:mm")
        : generator->getBestPattern(icu::UnicodeString(u"yMMddjmm"), status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        pattern = icu::UnicodeString(u"y-MM-dd HH:mm");
    }
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    // A failure is not cached, so the next call tries again; callers answer it with an empty list.
    if (U_FAILURE(status))
        return nullptr;
    return formatters.emplace(languageTag, std::move(formatter)).first->second.get();
}

QString qString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The ICU calendar in the default time zone, made once and copied for each change.
std::unique_ptr<icu::Calendar> calendarAt(Instant instant)
{
    static const std::unique_ptr<icu::Calendar> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::Calendar>(icu::Calendar::createInstance(status));
    }();
    std::unique_ptr<icu::Calendar> calendar(prototype->clone());
    calendar->adoptTimeZone(icu::TimeZone::createDefault());
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(secondsSince1970(instant) * 1000.0, status);
    return calendar;
}

std::optional<Instant> instantOf(const icu::Calendar &calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate date = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return instantFromSeconds(date / 1000.0);
}

UCalendarDateFields calendarField(Field field)
{
    switch (field) {
    case Field::year:
        return UCAL_YEAR;
    case Field::month:
        return UCAL_MONTH;
    case Field::day:
        return UCAL_DATE;
    case Field::hour:
        // Stepping uses the 24-hour field, so 11 AM plus one becomes 12 PM, not 12 AM.
        return UCAL_HOUR_OF_DAY;
    case Field::minute:
        return UCAL_MINUTE;
    case Field::period:
        return UCAL_AM_PM;
    }
    return UCAL_MINUTE;
}

} // namespace

namespace DateTimeFields {

QList<Segment> segments(Instant instant, const QString &languageTag)
{
    QList<Segment> result;
    icu::SimpleDateFormat *formatter = formatterFor(languageTag);
    if (!formatter)
        return result;
    formatter->adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString text;
    icu::FieldPositionIterator positions;
    UErrorCode status = U_ZERO_ERROR;
    formatter->format(secondsSince1970(instant) * 1000.0, text, &positions, status);
    if (U_FAILURE(status))
        return result;
    icu::FieldPosition position;
    int32_t literalStart = 0;
    // Literal text before the first field carries no value and is left out.
    while (positions.next(position)) {
        const std::optional<Field> field = fieldOf(position.getField());
        // A field without a piece is skipped without moving literalStart, so its text joins the
        // separator before the next piece.
        if (!field)
            continue;
        const QString literal = qString(text.tempSubStringBetween(literalStart, position.getBeginIndex()));
        // In 2024-03-05 the hyphen between year and month becomes the year's separator; text after
        // the final piece is dropped.
        if (!result.isEmpty())
            result.last().separator = literal;
        result.append({*field, qString(text.tempSubStringBetween(position.getBeginIndex(),
                                                                 position.getEndIndex())), {}});
        literalStart = position.getEndIndex();
    }
    return result;
}

Instant step(Instant instant, Field field, int delta)
{
    std::unique_ptr<icu::Calendar> calendar = calendarAt(instant);
    UErrorCode status = U_ZERO_ERROR;
    // roll() wraps within the field and leaves larger ones alone: minute 59 plus one becomes 0 in
    // the same hour. The year has no larger piece to protect, so it is simply added to.
    if (field == Field::year)
        calendar->add(UCAL_YEAR, delta, status);
    else
        calendar->roll(calendarField(field), delta, status);
    if (U_FAILURE(status))
        return instant;
    return instantOf(*calendar).value_or(instant);
}

Instant assign(Instant instant, Field field, int value, bool twelveHourClock)
{
    std::unique_ptr<icu::Calendar> calendar = calendarAt(instant);
    UErrorCode status = U_ZERO_ERROR;
    switch (field) {
    case Field::year:
        if (value < 1 || value > 9999)
            return instant;
        calendar->set(UCAL_YEAR, value);
        break;
    case Field::month: {
        if (value < 1 || value > 12)
            return instant;
        const int32_t day = calendar->get(UCAL_DATE, status);
        // The day goes to 1 first, since 31 with the month set to February would spill into March.
        // For 31 January 2024 and value 2, last is 29 and the day becomes 29.
        calendar->set(UCAL_DATE, 1);
        calendar->set(UCAL_MONTH, value - 1);
        const int32_t last = calendar->getActualMaximum(UCAL_DATE, status);
        calendar->set(UCAL_DATE, std::min(day, last));
        break;
    }
    case Field::day: {
        // A day the month lacks (30 February) becomes its last day rather than nothing.
        if (value < 1 || value > 31)
            return instant;
        const int32_t last = calendar->getActualMaximum(UCAL_DATE, status);
        calendar->set(UCAL_DATE, std::min(value, last));
        break;
    }
    case Field::hour:
        if (twelveHourClock) {
            if (value < 1 || value > 12)
                return instant;
            // ICU's 12-hour field runs from 0 to 11, so 12 becomes 0; the day period stays, so 12
            // typed at 3 PM gives noon.
            calendar->set(UCAL_HOUR, value % 12);
        } else {
            if (value < 0 || value > 23)
                return instant;
            calendar->set(UCAL_HOUR_OF_DAY, value);
        }
        break;
    case Field::minute:
        if (value < 0 || value > 59)
            return instant;
        calendar->set(UCAL_MINUTE, value);
        break;
    case Field::period:
        if (value != 0 && value != 1)
            return instant;
        // 0 is the first half of the day and 1 the second; the 12-hour reading stays, so 3 AM
        // becomes 3 PM.
        calendar->set(UCAL_AM_PM, value);
        break;
    }
    // One check is enough because ICU calls leave an error already in status in place.
    if (U_FAILURE(status))
        return instant;
    return instantOf(*calendar).value_or(instant);
}

QStringList periodNames(const QString &languageTag)
{
    QStringList result;
    icu::SimpleDateFormat *formatter = formatterFor(languageTag);
    if (!formatter)
        return result;
    int32_t count = 0;
    const icu::UnicodeString *names = formatter->getDateFormatSymbols()->getAmPmStrings(count);
    // The index doubles as the value assign() takes for the period, hence at most two names.
    for (int32_t period = 0; period < std::min(count, 2); ++period)
        result.append(qString(names[period]));
    return result;
}

std::optional<int> periodTyped(const QString &typed, const QString &languageTag)
{
    if (typed.isEmpty())
        return std::nullopt;
    const QStringList names = periodNames(languageTag);
    const QString key = typed.toCaseFolded();
    // The first letter decides where it tells the two apart ("a"/"p"); where both names
    // start alike (오전/오후) the letter that differs does.
    for (const bool atStart : {true, false}) {
        std::optional<int> found;
        int matches = 0;
        for (int period = 0; period < names.size(); ++period) {
            const QString name = names[period].toCaseFolded();
            if (atStart ? name.startsWith(key) : name.contains(key)) {
                found = period;
                ++matches;
            }
        }
        // Only a single match counts. 후 starts neither Korean name but occurs in one, so the
        // second pass finds 1; 오 fits both names in both passes and gives nullopt.
        if (matches == 1)
            return found;
    }
    return std::nullopt;
}

// The number of digits after which typeDigit() calls a piece full; the period takes no digits
// there.
int width(Field field)
{
    switch (field) {
    case Field::year:
        return 4;
    case Field::period:
        return 1;
    default:
        return 2;
    }
}

} // namespace DateTimeFields
