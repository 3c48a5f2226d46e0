/*
 * Keeps an account's password in the keychain, with each request running as an asynchronous job
 * that reports to a callback. The blocking calls wrap the asynchronous ones in a local event loop
 * that the callback ends. Saving and loading build the same key from the account, so a password is
 * found again only while user and server stay the same.
 */
#include "Credentials.h"

#include "SyncError.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <qt6keychain/keychain.h>

namespace {

// Part of what an entry is found by: changing it would leave passwords already stored out of
// reach.
const QString service = QStringLiteral("io.github.tuvelle.Tuvelle");

QString keyFor(const SyncAccount &account)
{
    return QStringLiteral("caldav %1 %2").arg(account.user, account.server.toString(QUrl::RemoveUserInfo));
}

} // namespace

namespace Credentials {

// `done` is copied into the handler, so the caller's function object may go at once. If `context`
// is destroyed first, `done` is not called. The job isn't freed here because Qt Keychain jobs
// delete themselves after finishing by default.
void saveLater(const SyncAccount &account, const QString &password, const QObject *context,
               const std::function<void(bool saved, const QString &problem)> &done)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(keyFor(account));
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished, context, [job, done] {
        done(job->error() == QKeychain::NoError, job->error() == QKeychain::NoError ? QString() : job->errorString());
    });
    job->start();
}

void loadLater(const SyncAccount &account, const QObject *context,
               const std::function<void(const std::optional<QString> &password, const QString &problem)> &done)
{
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(keyFor(account));
    QObject::connect(job, &QKeychain::Job::finished, context, [job, done] {
        if (job->error() == QKeychain::NoError)
            done(job->textData(), QString());
        else
            done(std::nullopt, job->errorString());
    });
    job->start();
}

bool save(const SyncAccount &account, const QString &password, QString &problem)
{
    // The loop is also the callback's context, so the callback can't outlive the locals it
    // captures by reference. Other events of this thread are handled during the wait.
    QEventLoop loop;
    bool saved = false;
    saveLater(account, password, &loop, [&](bool ok, const QString &why) {
        saved = ok;
        problem = why;
        loop.quit();
    });
    loop.exec();
    return saved;
}

std::optional<QString> load(const SyncAccount &account, QString &problem)
{
    QEventLoop loop;
    std::optional<QString> password;
    loadLater(account, &loop, [&](const std::optional<QString> &found, const QString &why) {
        password = found;
        problem = why;
        loop.quit();
    });
    loop.exec();
    return password;
}

QString readPasswordFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw SyncError(QStringLiteral("无法读取密码文件 %1"), {path});
    // The limit bounds what is read from a file without line breaks.
    QString line = QString::fromUtf8(file.readLine(4096));
    // Both characters of a "\r\n" ending go; spaces stay, as they may belong to the password.
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    // Also reached when the first line is blank and text follows on later lines.
    if (line.isEmpty())
        throw SyncError(QStringLiteral("密码文件 %1 是空的"), {path});
    return line;
}

} // namespace Credentials
