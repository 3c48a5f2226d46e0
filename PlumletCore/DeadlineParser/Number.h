#pragma once

#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace DeadlineParser {

// An optional sign and ASCII digits, nothing else, within 64 bits: "007" is 7.
std::optional<qint64> decimal(QStringView text);

// A captured number: a decimal integer, or Chinese numerals read digit by digit
// (一二 is 12) or around one 十 (十五 is 15, 二十 is 20, 二十五 is 25).
std::optional<qint64> number(QStringView text);

} // namespace DeadlineParser
