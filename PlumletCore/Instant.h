#pragma once

#include <chrono>
#include <functional>

// An absolute point in time, in seconds with double precision, so fractions of a
// second survive a round trip through the data file.
using Seconds = std::chrono::duration<double>;
using Instant = std::chrono::sys_time<Seconds>;

using Clock = std::function<Instant()>;

inline Instant currentInstant()
{
    return std::chrono::time_point_cast<Seconds>(std::chrono::system_clock::now());
}

inline double secondsSince1970(Instant instant)
{
    return instant.time_since_epoch().count();
}

inline Instant instantFromSeconds(double seconds)
{
    return Instant(Seconds(seconds));
}
