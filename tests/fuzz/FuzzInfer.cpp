// Any text, any `now`, a few time zones: the recogniser answers an instant or nothing,
// never a crash or undefined behaviour, and the same whether its quick screen skips
// patterns or every pattern runs. The first byte picks the zone, the second how the rest
// is read, the next eight give `now`.
#include "DeadlineParser/Infer.h"
#include "DeadlineParser/UserCalendar.h"

#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

namespace {

const icu::Calendar &calendarFor(uint8_t choice)
{
    static const auto calendars = [] {
        std::array<std::unique_ptr<icu::Calendar>, 6> made;
        const char *zones[] = {"UTC", "Asia/Shanghai", "America/New_York", "Europe/Paris", "Australia/Lord_Howe",
                               "Pacific/Kiritimati"};
        for (size_t i = 0; i < made.size(); ++i) {
            std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(zones[i]));
            made[i] = userCalendar(*zone);
        }
        return made;
    }();
    return *calendars[choice % calendars.size()];
}

// Even modes: a plausible `now` within a few centuries of 1970; odd: any double at all.
Instant nowFrom(const uint8_t *bytes, bool anyDouble)
{
    if (anyDouble) {
        double seconds;
        std::memcpy(&seconds, bytes, sizeof seconds);
        return instantFromSeconds(seconds);
    }
    int64_t raw;
    std::memcpy(&raw, bytes, sizeof raw);
    return instantFromSeconds(double(raw % (int64_t(1) << 34)) + double(uint64_t(raw) >> 54) / 1024.0);
}

// Bit 1 of the mode: the text is UTF-8 (possibly invalid) or raw UTF-16 code units,
// unpaired surrogates included.
QString textFrom(const uint8_t *bytes, size_t size, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(size));
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), bytes, size / 2 * 2);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 10)
        return 0;
    const uint8_t mode = data[1];
    const Instant now = nowFrom(data + 2, mode & 1);
    const QString text = textFrom(data + 10, size - 10, mode & 2);
    const icu::Calendar &calendar = calendarFor(data[0]);
    const std::optional<Instant> deadline = DeadlineParser::infer(text, now, calendar);
    if (deadline && !std::isfinite(secondsSince1970(*deadline)))
        std::abort();
    if (deadline != DeadlineParser::infer(text, now, calendar, DeadlineParser::Screen::Mode::everyRule))
        std::abort();
    return 0;
}
