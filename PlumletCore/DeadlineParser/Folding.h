#pragma once

#include <QString>

namespace DeadlineParser {

// The text as the patterns expect it: lower case, no diacritics ("Amanhã À" becomes
// "amanha a"), full-width ASCII forms and the ideographic space as ordinary ASCII, and
// the typographic apostrophe as "'". CJK ideographs and Hangul syllables stay as they are.
QString fold(const QString &text);

// The same, through ICU's case mapping and normalisation whatever the text: what the
// shortcuts fold() takes for common text are held to.
QString foldThroughIcu(const QString &text);

} // namespace DeadlineParser
