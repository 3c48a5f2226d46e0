/*
 * Turns the process's getrusage totals into one log line per call.
 */
#include "window/StartupClock.h"

#include <sys/resource.h>

Q_LOGGING_CATEGORY(startupLog, "tuvelle.startup", QtWarningMsg)

void logStartupPhase(const char *phase)
{
    if (!startupLog().isInfoEnabled())
        return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User plus system time: 1 s and 250000 µs give 1250.0 ms.
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    qCInfo(startupLog, "%s: %.1f ms", phase, cpuMs);
}
