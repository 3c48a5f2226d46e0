#include "RemoteUid.h"

#include "Uuid.h"

namespace RemoteUid {

QUuid taskId(const QString &uid)
{
    const QByteArray utf8 = uid.toUtf8();
    if (const std::optional<QUuid> id = Uuid::fromCanonical(std::string_view(utf8.constData(), utf8.size())))
        return *id;
    // Fixed forever: changing it would give every foreign task a new id on the next sync.
    static const QUuid ourNamespace(QStringLiteral("8b0f5a52-3c1e-4d6a-9f0e-6f1b2a7c9d41"));
    return QUuid::createUuidV5(ourNamespace, utf8);
}

QString forTask(const QUuid &id)
{
    return QString::fromLatin1(Uuid::canonicalText(id));
}

} // namespace RemoteUid
