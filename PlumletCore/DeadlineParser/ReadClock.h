#pragma once

#include "Clock.h"
#include "Screen.h"

#include <QString>

namespace DeadlineParser {

// The time of day named anywhere in a folded text. Patterns are tried in a fixed order
// (点/時/시 times, colon times, "5pm"/"15h", "at 5"), and the first that matches decides.
Clock readClock(const Screen &text);
Clock readClock(const QString &text);

} // namespace DeadlineParser
