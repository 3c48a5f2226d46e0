#include "Credentials.h"

#include "SyncError.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <qt6keychain/keychain.h>

namespace {

const QString service = QStringLiteral("io.github.tuvelle.Tuvelle");

QString keyFor(const SyncAccount &account)
{
    return QStringLiteral("caldav %1 %2").arg(account.user, account.server.toString(QUrl::RemoveUserInfo));
}

// Keychain jobs answer through the event loop; wait for this one.
void runToEnd(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

namespace Credentials {

bool save(const SyncAccount &account, const QString &password, QString &problem)
{
    QKeychain::WritePasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(keyFor(account));
    job.setTextData(password);
    runToEnd(job);
    if (job.error() == QKeychain::NoError)
        return true;
    problem = job.errorString();
    return false;
}

std::optional<QString> load(const SyncAccount &account, QString &problem)
{
    QKeychain::ReadPasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(keyFor(account));
    runToEnd(job);
    if (job.error() == QKeychain::NoError)
        return job.textData();
    problem = job.errorString();
    return std::nullopt;
}

QString readPasswordFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw SyncError(QStringLiteral("the password file %1 can't be read").arg(path));
    QString line = QString::fromUtf8(file.readLine(4096));
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    if (line.isEmpty())
        throw SyncError(QStringLiteral("the password file %1 is empty").arg(path));
    return line;
}

} // namespace Credentials
