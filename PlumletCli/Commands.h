#pragma once

#include <QStringList>
#include <QTextStream>

// The subcommands of tuvelle-cli; each gives the process exit code.
int runAdd(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runList(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runDone(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runReopen(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runEdit(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runMove(const QStringList &arguments, QTextStream &out, QTextStream &err);

// tuvelle-cli parse [--now TIME] [--tz ZONE] TEXT | --jsonl: the deadline a text names.
int runParse(const QStringList &arguments, QTextStream &out, QTextStream &err);
