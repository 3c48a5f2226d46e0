#pragma once

#include <QStringList>
#include <QTextStream>

// The subcommands of tuvelle-cli, one file each.

// tuvelle-cli parse [--now TIME] [--tz ZONE] TEXT | --jsonl: the deadline a text names.
int runParse(const QStringList &arguments, QTextStream &out, QTextStream &err);
