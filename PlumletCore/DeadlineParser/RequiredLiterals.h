#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>
#include <optional>

// What a text must hold for a pattern to match it at all, and where in it a match can begin,
// read from the pattern itself, so a quick look at a text can skip the patterns that cannot
// match it and the places where none can start.
namespace DeadlineParser {

// Clauses of literal texts: every match of `pattern` contains, for each clause, at least
// one of its texts. No clauses means nothing is known and any text may match. Reads the
// ICU syntax the recogniser's patterns use (groups, look-around, classes, quantifiers);
// on anything else it answers no clauses, which is always safe.
QList<QStringList> requiredLiterals(QStringView pattern);

// Texts every match of `pattern` begins with one of, sorted, none the start of another: a
// search need only try the places where one of them stands. Nothing when a match may be
// empty or begin with any unit, or the pattern is not read.
std::optional<QStringList> matchLeads(QStringView pattern);

} // namespace DeadlineParser
