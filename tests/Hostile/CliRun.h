#pragma once

// tuvelle-cli as a child process under a deadline: a regression that blocks or reads
// forever fails the test instead of hanging the run.

#include <QProcess>
#include <QStringList>

struct CliRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs tuvelle-cli with `arguments`, `input` on its standard input, in this process's own
// environment (raw bytes included) plus any `extra` variables.
inline CliRun runCli(const QStringList &arguments, const QByteArray &input = {},
                     const QProcessEnvironment &extra = {}, int deadlineMilliseconds = 10000)
{
    QProcess process;
    if (!extra.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(extra);
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(TUVELLE_CLI), arguments);
    process.write(input);
    process.closeWriteChannel();
    CliRun run;
    run.finished = process.waitForFinished(deadlineMilliseconds);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
