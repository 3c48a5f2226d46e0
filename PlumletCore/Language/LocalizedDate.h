#pragma once

#include "Instant.h"

#include <QString>
#include <unicode/locid.h>

// The instant as `locale` writes year, two-digit month and two-digit day, and with `time`
// also its hour form and two-digit minutes: the CLDR best pattern for those fields, in the
// user's calendar and ICU's default time zone.
QString localizedDate(Instant instant, bool time, const icu::Locale &locale);
