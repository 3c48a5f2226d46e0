#pragma once

// The account's password in the desktop's secret service (through Qt Keychain), or in a file
// the user names for one run. Never in settings, the sync state or a log.
#include "SyncAccount.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace Credentials {

// False, with the reason, when no secret service takes it.
bool save(const SyncAccount &account, const QString &password, QString &problem);
// No value, with the reason, when there is no secret service or nothing stored.
std::optional<QString> load(const SyncAccount &account, QString &problem);

// The same without waiting: `done` is called on `context`'s thread, from its event loop. The
// app asks from the window's thread only: once one thread has used the secret service, a
// request from a fresh worker thread can wait for ever.
void saveLater(const SyncAccount &account, const QString &password, const QObject *context,
               const std::function<void(bool saved, const QString &problem)> &done);
void loadLater(const SyncAccount &account, const QObject *context,
               const std::function<void(const std::optional<QString> &password, const QString &problem)> &done);

// The first line of a file the user gave; throws `SyncError` when it can't be read.
QString readPasswordFile(const QString &path);

} // namespace Credentials
