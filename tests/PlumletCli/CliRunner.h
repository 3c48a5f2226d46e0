#pragma once

// Runs tuvelle-cli on a data directory of its own, in English and UTC.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliResult runCli(const QString &directory, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PLUMLET_DATA_DIR"), directory);
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), directory + QStringLiteral("-settings"));
    // LANGUAGE can override LC_ALL when messages are chosen, so it has to go.
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TUVELLE_CLI), arguments);
    // The untouched result has exitCode -1. A child still running is killed by the QProcess
    // destructor.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline bool writeDataFile(const QString &directory, const QByteArray &bytes)
{
    QDir().mkpath(directory);
    QFile file(directory + QStringLiteral("/todos.json"));
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray dataFileBytes(const QString &directory)
{
    QFile file(directory + QStringLiteral("/todos.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
