#include "ReadClock.h"

#include "Number.h"
#include "Patterns.h"
#include "WordTables.h"

#include <QHash>

#include <utility>

namespace DeadlineParser {

namespace {

// Which half of the day a period word names, or none; the evening and night words are
// neither. Read from the word tables once: one look-up per clock time.
enum class Half { none, first, second, night };

Half halfOf(const QString &period)
{
    static const QHash<QString, Half> halves = [] {
        QHash<QString, Half> all;
        for (const auto &[words, half] : {std::pair{&am(), Half::first}, std::pair{&pm(), Half::second},
                                          std::pair{&evening(), Half::night}}) {
            for (const QString &word : *words)
                all.insert(word, half);
        }
        return all;
    }();
    return period.isEmpty() ? Half::none : halves.value(period, Half::none);
}

// The rules every clock pattern shares, for hour, minute and period word.
Clock resolve(std::optional<qint64> hour, std::optional<qint64> minute, const QString &period)
{
    if (!hour || !minute || *minute < 0 || *minute > 59)
        return Clock::invalid();
    const qint64 h = *hour;
    const qint64 m = *minute;
    const Half half = halfOf(period);
    // Twelve at night is midnight, the end of the evening's day, not noon.
    const bool night = half == Half::night;
    if ((period == u"晚上" || period == u"今晚" || period == u"明晚" || night) && h == 12)
        return m == 0 ? Clock::at(24, 0) : Clock::invalid();
    // The Korean and Japanese evening and night words (저녁, 밤, 夜…) move 4 to 11 o'clock
    // into the evening; the small hours stay as written (밤 2시 is 02:00).
    if (night && h >= 4 && h <= 11)
        return Clock::at(h + 12, m);
    if (half == Half::first || half == Half::second) {
        if (h < 1 || h > 12)
            return Clock::invalid();
        return Clock::at(h % 12 + (half == Half::second ? 12 : 0), m);
    }
    if (period == u"中午" && h >= 1 && h <= 10)
        return Clock::at(h + 12, m);
    if (h >= 0 && h <= 23)
        return Clock::at(h, m);
    if (h == 24 && m == 0)
        return Clock::at(24, 0);
    return Clock::invalid();
}

// 一点 also means "a little" (快一点, 早一点) and 一点点 "a tiny bit": a bare 一点 in those
// places is not one o'clock.
bool meansALittle(const QString &text, const RuleMatch &match)
{
    // Read from the positions: no group that took part is empty.
    const qsizetype hourStart = match.capturedStart("hour");
    const qsizetype hourEnd = match.capturedEnd("hour");
    if (match.capturedStart("period") >= 0 || hourEnd - hourStart != 1 || text[hourStart] != u'一'
        || match.capturedStart("fraction") >= 0 || match.capturedStart("minute") >= 0)
        return false;
    const QString mark = text.mid(hourEnd, match.end - hourEnd).trimmed();
    if (mark != u"点" && mark != u"點")
        return false;
    if (hourStart > 0 && QStringView(u"快慢早晚多少好差有").contains(text[hourStart - 1]))
        return true;
    const qsizetype afterMark = text.indexOf(mark, hourEnd) + 1;
    return afterMark < text.size() && (text[afterMark] == u'点' || text[afterMark] == u'點');
}

std::optional<Clock> readEastern(const Screen &text)
{
    qsizetype from = 0;
    while (const std::optional<RuleMatch> found = text.find(easternClock(), from)) {
        if (meansALittle(text.text(), *found)) {
            from = found->end;
            continue;
        }
        const QStringView fraction = found->view("fraction");
        const QStringView minutes = found->view("minute");
        std::optional<qint64> minute = 0;
        if (fraction == u"半" || fraction == u"반")
            minute = 30;
        else if (fraction == u"一刻")
            minute = 15;
        else if (fraction == u"三刻")
            minute = 45;
        else if (!minutes.isEmpty())
            minute = number(minutes);
        return resolve(number(found->view("hour")), minute, found->captured("period"));
    }
    return std::nullopt;
}

std::optional<Clock> readColon(const Screen &text)
{
    const std::optional<RuleMatch> found = text.find(colonClock());
    if (!found)
        return std::nullopt;
    const QString before = found->captured("period");
    const QString after = found->captured("marker");
    if (!before.isEmpty() && !after.isEmpty())
        return Clock::invalid();
    return resolve(decimal(found->captured("hour")), decimal(found->captured("minute")),
                   before.isEmpty() ? after : before);
}

std::optional<Clock> readWestern(const Screen &text)
{
    const std::optional<RuleMatch> found = text.find(westernClock());
    if (!found)
        return std::nullopt;
    const QString marker = found->captured("marker");
    const QString trailing = found->captured("trailing");
    // Only "h" may carry minutes: "15h30", never "5pm30".
    if (marker != u"h" && !trailing.isEmpty())
        return Clock::invalid();
    return resolve(decimal(found->captured("hour")), trailing.isEmpty() ? 0 : decimal(trailing), marker);
}

std::optional<Clock> readIntroduced(const Screen &text)
{
    const std::optional<RuleMatch> found = text.find(introducedClock());
    if (!found)
        return std::nullopt;
    const QString afterAt = found->captured("atHour");
    const std::optional<qint64> hour = decimal(afterAt.isEmpty() ? found->captured("heuresHour") : afterAt);
    if (!hour)
        return Clock::invalid();
    return resolve(hour, 0, QString());
}

} // namespace

Clock readClock(const Screen &text)
{
    for (const auto reader : {readEastern, readColon, readWestern, readIntroduced}) {
        if (const std::optional<Clock> clock = reader(text))
            return *clock;
    }
    const bool inTheMorning = text.matches(morning());
    const bool inTheAfternoon = text.matches(afternoon());
    if (inTheMorning && !inTheAfternoon)
        return Clock::at(12, 0);
    if (inTheAfternoon && !inTheMorning)
        return Clock::at(18, 0);
    return Clock::unspecified();
}

Clock readClock(const QString &text)
{
    return readClock(Screen(text));
}

} // namespace DeadlineParser
