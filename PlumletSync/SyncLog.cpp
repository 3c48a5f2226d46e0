/*
 * Defines the sync's log category, enabled from info level up by default.
 */
#include "SyncLog.h"

Q_LOGGING_CATEGORY(lcSync, "tuvelle.sync", QtInfoMsg)
