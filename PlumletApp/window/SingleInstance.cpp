#include "window/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <unistd.h>

namespace {

constexpr int connectMilliseconds = 500;
const QByteArray showRequest = "show\n";

// A preview run with its own data directory is a different note, so it gets its own name.
QString instanceName()
{
    QString name = QStringLiteral("tuvelle-%1").arg(getuid());
    if (qEnvironmentVariableIsSet("PLUMLET_DATA_DIR")) {
        const QByteArray directory = qgetenv("PLUMLET_DATA_DIR");
        name += QStringLiteral("-preview-")
            + QString::fromLatin1(QCryptographicHash::hash(directory, QCryptographicHash::Sha1).toHex().left(12));
    }
    return name;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent), m_name(instanceName()) {}

bool SingleInstance::activateRunning()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(connectMilliseconds))
        return false;
    socket.write(showRequest);
    socket.waitForBytesWritten(connectMilliseconds);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::listen()
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name)) {
        // Left behind by an instance that crashed: nobody answered, so it is stale.
        QLocalServer::removeServer(m_name);
        m_server.listen(m_name);
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(showRequest.trimmed()))
                    emit activated();
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}
