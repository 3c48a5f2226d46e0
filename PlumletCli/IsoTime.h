#pragma once

#include "Instant.h"

#include <QString>
#include <memory>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

// ISO 8601 local times for the command line.

// The zone with this IANA id, or nothing when ICU does not know it.
std::unique_ptr<icu::TimeZone> zoneNamed(const QString &id);

// "2025-06-11T10:00" or "2025-06-11T10:00:00.5" as a wall time in `zone`; an explicit
// "Z" or "+08:00" wins over the zone. On failure, nothing, and `error` says why.
std::optional<Instant> parseIsoTime(const QString &text, const icu::TimeZone &zone, QString &error);

// "2025-06-12T15:00:00+08:00": local time in `zone` with its UTC offset, seconds always,
// a fraction only when it is not zero.
QString formatIsoTime(Instant instant, const icu::TimeZone &zone);
