#include "TaskDragSession.h"

QString TaskDragSession::mimeType()
{
    return QStringLiteral("application/x-tuvelle-task-position");
}

QByteArray TaskDragSession::payload(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper().toUtf8();
}

std::optional<QUuid> TaskDragSession::idFromPayload(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    // QUuid also reads braced and brace-less forms of other lengths; the payload is only ever the bare form.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QUuid().toString(QUuid::WithoutBraces))
        return std::nullopt;
    return id;
}
