#pragma once

// Task ids for calendar UIDs. A UID that is a UUID is the task's id; any other UID (other
// clients write all sorts) maps to a name-based UUID, the same on every machine, while the
// original UID is kept alongside and used for every write.
#include <QString>
#include <QUuid>

namespace RemoteUid {

QUuid taskId(const QString &uid);
// The UID a task made here carries: its id, upper case.
QString forTask(const QUuid &id);

} // namespace RemoteUid
