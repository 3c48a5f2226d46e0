#pragma once

// Runs tuvelle-cli on its own data directory, in English and UTC, for the command tests.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// An exitCode of -1 with empty texts marks a run that didn't start or finish in time.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

inline QProcessEnvironment cliEnvironment(const QString &directory)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PLUMLET_DATA_DIR"), directory);
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    // Settings go to a sibling folder, /tmp/a-settings for /tmp/a, and so don't mix with the data
    // files.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), directory + QStringLiteral("-settings"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    return env;
}

inline CliResult runCli(const QString &directory, const QStringList &arguments,
                        const QProcessEnvironment &environment = {}, int timeoutMs = 60000)
{
    QProcess process;
    // A non-empty environment replaces the default entirely, so callers should start from
    // cliEnvironment() to keep the data directory.
    process.setProcessEnvironment(environment.isEmpty() ? cliEnvironment(directory) : environment);
    process.start(QStringLiteral(TUVELLE_CLI), arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed child to end before process is destroyed.
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline bool writeDataFile(const QString &directory, const QByteArray &bytes)
{
    QDir().mkpath(directory);
    QFile file(directory + QStringLiteral("/todos.json"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array.
inline QByteArray dataFileBytes(const QString &directory)
{
    QFile file(directory + QStringLiteral("/todos.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
