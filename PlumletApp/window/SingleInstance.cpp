#include "window/SingleInstance.h"

#include "TodoStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <unistd.h>

namespace {

constexpr int connectMilliseconds = 500;
const QByteArray showRequest = "show\n";

// The folder's real path; for a folder still to be made, the real path of the nearest folder
// above it that exists, followed by the rest of the name.
QString folderKey(const QString &directory)
{
    QString existing = QDir::current().absoluteFilePath(directory);
    QString rest;
    QString real = QFileInfo(existing).canonicalFilePath();
    while (real.isEmpty() && existing != QDir::rootPath()) {
        const QFileInfo missing(existing);
        rest.prepend(u'/' + missing.fileName());
        existing = missing.path();
        real = QFileInfo(existing).canonicalFilePath();
    }
    return QDir::cleanPath(real + rest);
}

// PLUMLET_DATA_DIR's folder, or none when it is unset. `main` has refused a value the store
// can't name before any instance is made.
QString chosenDataDirectory()
{
    return qEnvironmentVariableIsSet("PLUMLET_DATA_DIR") ? TodoStore::resolveDirectory(std::nullopt) : QString();
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent), m_name(nameFor(chosenDataDirectory())) {}

QString SingleInstance::nameFor(const QString &dataDirectory)
{
    QString name = QStringLiteral("tuvelle-%1").arg(getuid());
    // A preview run with its own data directory is a different note, so it gets its own name.
    if (!dataDirectory.isEmpty()) {
        const QByteArray key = QFile::encodeName(folderKey(dataDirectory));
        name += QStringLiteral("-preview-")
            + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(12));
    }
    return name;
}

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
