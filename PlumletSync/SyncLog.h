#pragma once

// The sync's diagnostics: what was skipped and why, what was sent. Never a password.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSync)
