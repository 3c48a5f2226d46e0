#pragma once

#include "Instant.h"
#include "Language/LanguageChoice.h"

#include <QString>

// The short relative label of a task's deadline ("5 minutes left", "逾期 2 小时").
namespace Deadline {

// Time left or overdue, counted in minutes below an hour, hours below a day, else days,
// always rounded up. A count beyond the 64-bit range (only a hand-edited file gets there)
// is shown as that range's largest value rather than failing.
QString label(Instant dueAt, Instant now, LanguageChoice language);

} // namespace Deadline
