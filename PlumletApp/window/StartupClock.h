#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(startupLog)

// Where the start's processor time goes: each call logs the process's processor time so far
// (all threads, from the exec) under a phase's name, in "tuvelle.startup", which is off unless
// asked for (QT_LOGGING_RULES=tuvelle.startup.info=true).
void logStartupPhase(const char *phase);
