#pragma once

#include <QStringList>
#include <QTextStream>

// The subcommands of tuvelle-cli, one file each; each gives the process exit code.
int runAdd(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runList(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runDone(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runReopen(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runEdit(const QStringList &arguments, QTextStream &out, QTextStream &err);
// tuvelle-cli delete ID... | --done-before DATE: takes tasks out of the file.
int runDelete(const QStringList &arguments, QTextStream &out, QTextStream &err);
// tuvelle-cli backups / restore NAME: the daily copies of the data file.
int runBackups(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runRestore(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runMove(const QStringList &arguments, QTextStream &out, QTextStream &err);
// tuvelle-cli parse [--now TIME] [--tz ZONE] TEXT | --jsonl: the deadline a text names.
// tuvelle-cli export --format ics|todotxt [-o FILE] / import FILE: tasks in and out.
int runExport(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runImport(const QStringList &arguments, QTextStream &out, QTextStream &err);
// tuvelle-cli sync setup --url URL --user NAME ... / sync [--password-file FILE] [--force].
int runSync(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runParse(const QStringList &arguments, QTextStream &out, QTextStream &err);
