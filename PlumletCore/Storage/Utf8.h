#pragma once

#include <QByteArrayView>

namespace Utf8 {

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates, nothing past
// U+10FFFF, no truncated sequence.
bool isValid(QByteArrayView bytes);

} // namespace Utf8
