#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The words the recogniser gives values to. Texts are folded before they meet these
// tables: Latin words are lower case and without accents.
namespace DeadlineParser {

// 零 … 九; a character's position is its digit value.
const QStringList &digits();

// Duration unit words that mean hours; every other unit word means minutes.
const QSet<QString> &hourUnits();

// Period words for the first and the second half of the day (中午 is in neither).
const QSet<QString> &am();
const QSet<QString> &pm();

// Evening and night words that are neither: they move 4 to 11 o'clock into the evening
// and leave the small hours as written (밤 2시 is 02:00, 夜9時 21:00).
const QSet<QString> &evening();

// English, French and Portuguese month words to month numbers 1 … 12.
const QHash<QString, int> &months();

// "(?<month>" + every month word in code-point order joined by "|" + ")": one capture
// group named month.
const QString &monthName();

} // namespace DeadlineParser
