#pragma once

#include <QLoggingCategory>

// Diagnostics of reminders: no notification service, a record that can't be kept.
Q_DECLARE_LOGGING_CATEGORY(reminderLog)
