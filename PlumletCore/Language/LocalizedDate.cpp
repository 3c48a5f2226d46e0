#include "Language/LocalizedDate.h"

#include <QDateTime>
#include <map>
#include <memory>
#include <string>
#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

// The calendar the user reckons in comes with their own locale, not with the display
// language: a Thai system keeps its Buddhist years in an English interface.
const std::string &userCalendarType()
{
    static const std::string type = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale::getDefault(), status));
        return U_SUCCESS(status) ? std::string(calendar->getType()) : std::string("gregorian");
    }();
    return type;
}

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const icu::Locale &locale, bool time)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    // "j" is the locale's own hour form, with its day-period marker where it uses one.
    const icu::UnicodeString skeleton = time ? u"yMMddjmm" : u"yMMdd";
    const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
    auto formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    return U_SUCCESS(status) ? std::move(formatter) : nullptr;
}

// Formatters are compiled once per locale and form for the life of the process; dates are
// formatted on the main thread only.
icu::SimpleDateFormat *formatterFor(const icu::Locale &displayLocale, bool time)
{
    static std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    icu::Locale locale(displayLocale);
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", userCalendarType().c_str(), status);
    const std::string key = std::string(locale.getName()) + (time ? "|time" : "|date");
    auto found = formatters.find(key);
    if (found == formatters.end())
        found = formatters.emplace(key, makeFormatter(locale, time)).first;
    return found->second.get();
}

} // namespace

QString localizedDate(Instant instant, bool time, const icu::Locale &locale)
{
    const UDate milliseconds = secondsSince1970(instant) * 1000.0;
    icu::SimpleDateFormat *formatter = formatterFor(locale, time);
    if (!formatter) {
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(milliseconds));
        return moment.toString(time ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd"));
    }
    // The zone is the user's current one, which may have changed since the formatter was made.
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    if (formatter->getTimeZone() != *zone)
        formatter->setTimeZone(*zone);
    icu::UnicodeString text;
    formatter->format(milliseconds, text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
