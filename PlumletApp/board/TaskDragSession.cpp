#include "board/TaskDragSession.h"

#include "Uuid.h"

QString TaskDragSession::mimeType()
{
    return QStringLiteral("application/x-tuvelle-task-position");
}

QByteArray TaskDragSession::payload(const QUuid &id)
{
    return Uuid::canonicalText(id);
}

std::optional<QUuid> TaskDragSession::idFromPayload(const QByteArray &data)
{
    // The payload is only ever the bare canonical form, as in the data file.
    return Uuid::fromCanonical(std::string_view(data.constData(), static_cast<size_t>(data.size())));
}
