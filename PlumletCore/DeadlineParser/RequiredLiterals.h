#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

// What a text must hold for a pattern to match it at all, read from the pattern itself, so a
// quick look at a text can skip the patterns that cannot match it.
namespace DeadlineParser {

// Clauses of literal texts: every match of `pattern` contains, for each clause, at least
// one of its texts. No clauses means nothing is known and any text may match. Reads the
// ICU syntax the recogniser's patterns use (groups, look-around, classes, quantifiers);
// on anything else it answers no clauses, which is always safe.
QList<QStringList> requiredLiterals(QStringView pattern);

} // namespace DeadlineParser
