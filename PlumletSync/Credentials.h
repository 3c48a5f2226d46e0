#pragma once

// The account's password in the desktop's secret service (through Qt Keychain), or in a file
// the user names for one run. Never in settings, the sync state or a log.
#include "SyncAccount.h"

#include <QString>
#include <optional>

namespace Credentials {

// False, with the reason, when no secret service takes it.
bool save(const SyncAccount &account, const QString &password, QString &problem);
// No value, with the reason, when there is no secret service or nothing stored.
std::optional<QString> load(const SyncAccount &account, QString &problem);

// The first line of a file the user gave; throws `SyncError` when it can't be read.
QString readPasswordFile(const QString &path);

} // namespace Credentials
