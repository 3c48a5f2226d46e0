/*
 * Turns the gap between a due time and now into a short phrase. label() reads left or overdue from
 * the sign and passes the absolute gap to spanOf(), which picks a unit and a rounded count. The
 * unit's Chinese key is then translated and set in the word order of the chosen language.
 */
#include "Language/Deadline.h"

#include "Language/Localization.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Deadline {

namespace {

struct Span {
    QString unitKey;
    std::int64_t count;
};

// 2^63: the first double that no longer fits a signed 64-bit count.
constexpr double countLimit = 9223372036854775808.0;

Span spanOf(double seconds)
{
    const auto countOf = [](double value) {
        const double rounded = std::ceil(value);
        // Not a number and infinities land here too, so the cast below is always defined.
        if (!(rounded < countLimit))
            return std::numeric_limits<std::int64_t>::max();
        return static_cast<std::int64_t>(rounded);
    };
    // The unit is chosen before rounding, so 3599 seconds reads as 60 minutes and 3600 as 1 hour;
    // 61 seconds is just over one minute and counts as 2.
    if (seconds < 3600)
        return {QStringLiteral("分钟"), countOf(seconds / 60)};
    if (seconds < 86400)
        return {QStringLiteral("小时"), countOf(seconds / 3600)};
    return {QStringLiteral("天"), countOf(seconds / 86400)};
}

} // namespace

QString label(Instant dueAt, Instant now, LanguageChoice language)
{
    const double difference = (dueAt - now).count();
    // Only an exact match is due now; half a second either way already counts as 1 minute.
    if (difference == 0)
        return Localization::text(QStringLiteral("已到期"), language);

    const bool left = difference > 0;
    const Span span = spanOf(std::fabs(difference));
    const QString unit = Localization::text(span.unitKey, language);
    const QString n = QString::number(span.count);
    // Used by the Portuguese, French and English phrases alone; every count but 1 takes it.
    const QString s = span.count == 1 ? QString() : QStringLiteral("s");

    switch (language) {
    case LanguageChoice::zhHans:
        return (left ? QStringLiteral("剩 ") : QStringLiteral("逾期 ")) + n + u' ' + unit;
    case LanguageChoice::ko:
        return n + unit + (left ? QStringLiteral(" 남음") : QStringLiteral(" 지남"));
    case LanguageChoice::ja:
        return left ? QStringLiteral("残り") + n + unit : n + unit + QStringLiteral("超過");
    case LanguageChoice::pt:
        if (left)
            return (span.count == 1 ? QStringLiteral("Falta ") : QStringLiteral("Faltam ")) + n + u' ' + unit + s;
        return QStringLiteral("Atraso de ") + n + u' ' + unit + s;
    case LanguageChoice::fr:
        return (left ? QStringLiteral("Encore ") : QStringLiteral("Retard de ")) + n + u' ' + unit + s;
    case LanguageChoice::en:
    // system shares the English phrase after the switch, as Localization::text() gives it the
    // English unit.
    case LanguageChoice::system:
        break;
    }
    return n + u' ' + unit + s + (left ? QStringLiteral(" left") : QStringLiteral(" overdue"));
}

} // namespace Deadline
