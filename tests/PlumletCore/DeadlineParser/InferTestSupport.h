/*
 * Converts between written local times and Instants in one zone, so that tests can state times as
 * text. The Qt zone does the conversions in at and show, while the ICU calendar is built from the
 * same id and offered as a member.
 */
#pragma once

#include "Instant.h"

#include <QDateTime>
#include <QTimeZone>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>
#include <optional>

// Local times in a named zone, for writing expectations as the user would read them.
struct TestZone {
    explicit TestZone(const QByteArray &id)
        : qtZone(id)
    {
        UErrorCode status = U_ZERO_ERROR;
        // The calendar takes ownership of the zone that createTimeZone returns, so nothing here
        // deletes it.
        calendar = std::make_unique<icu::GregorianCalendar>(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())), status);
    }

    // "2025-06-11 10:00" in this zone.
    Instant at(const QString &local) const
    {
        const QDateTime written = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd HH:mm"));
        // fromString reads the text in the machine's zone. Only its date and time are kept and
        // placed in qtZone: 10:00 in Asia/Shanghai becomes 02:00 UTC.
        const QDateTime inZone(written.date(), written.time(), qtZone);
        return instantFromSeconds(double(inZone.toMSecsSinceEpoch()) / 1000.0);
    }

    // "2025-06-12 15:00", with seconds only when there are some, and " -04:00" when asked.
    QString show(std::optional<Instant> instant, bool withOffset = false) const
    {
        if (!instant)
            return QStringLiteral("none");
        const double milliseconds = secondsSince1970(*instant) * 1000.0;
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), qtZone);
        // The last test catches fractions below a millisecond: 0.4 ms is cut to 0 and no longer
        // equal, so the long form is used.
        const bool whole = time.time().second() == 0 && time.time().msec() == 0
                           && milliseconds == double(qint64(milliseconds));
        QString text = time.toString(whole ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (withOffset) {
            const int offset = time.offsetFromUtc();
            text += QStringLiteral(" %1%2:%3")
                        .arg(offset < 0 ? QChar(u'-') : QChar(u'+'))
                        .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                        .arg(std::abs(offset) / 60 % 60, 2, 10, QLatin1Char('0'));
        }
        return text;
    }

    QTimeZone qtZone;
    std::unique_ptr<icu::Calendar> calendar;
};
