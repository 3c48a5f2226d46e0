#pragma once

#include <QByteArray>
#include <QUuid>
#include <array>
#include <optional>
#include <string_view>

// Ids in the data file: exactly the canonical 8-4-4-4-12 hex form, either letter case on
// reading (no braces, no other spellings), upper case on writing.
namespace Uuid {

std::optional<QUuid> fromCanonical(std::string_view text);
std::array<char, 36> canonicalChars(const QUuid &id);
QByteArray canonicalText(const QUuid &id);

} // namespace Uuid
