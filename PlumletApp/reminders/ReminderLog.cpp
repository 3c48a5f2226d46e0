/*
 * Defines the reminders' log category, with debug output off by default.
 */
#include "reminders/ReminderLog.h"

Q_LOGGING_CATEGORY(reminderLog, "tuvelle.reminders", QtInfoMsg)
