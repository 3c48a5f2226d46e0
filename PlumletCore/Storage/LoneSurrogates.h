#pragma once

// Lone UTF-16 surrogates: halves of a pair without their other half, which no well-formed
// text holds. Each one becomes a single U+FFFD, so a damaged text stays readable and the
// change to it is one visible character.

#include <QByteArray>
#include <QString>

namespace LoneSurrogates {

// `json` with every \uXXXX escape that names a lone surrogate rewritten as \uFFFD. The
// rewrite has the escape's length, so byte offsets in a later parse error stay true. JSON
// with no such escape comes back unchanged, sharing the same bytes.
QByteArray replaceEscapes(QByteArray json);

// `text` with every lone surrogate code unit replaced by U+FFFD.
QString replace(QString text);

} // namespace LoneSurrogates
