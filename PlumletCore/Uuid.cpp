/*
 * Reads and writes ids in their 36-character text form by working on the characters directly. Both
 * directions share one table of byte positions: reading looks up two digits at each position and
 * joins them into a byte, writing splits each byte into two digits there. Reading gives no value
 * unless the length, the dashes and each digit fit.
 */
#include "Uuid.h"

#include <array>

namespace Uuid {

namespace {

// Every file holds thousands of ids: a table keeps reading them cheap.
constexpr std::array<signed char, 256> hexValues = [] {
    std::array<signed char, 256> table{};
    // -1 marks a character that is no hex digit; the element type is signed so that readers can
    // test for a value below zero.
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        table['a' + i] = static_cast<signed char>(10 + i);
        table['A' + i] = static_cast<signed char>(10 + i);
    }
    return table;
}();

// Where each of the 16 bytes starts in the text.
constexpr std::array<unsigned char, 16> byteOffsets{0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

} // namespace

std::optional<QUuid> fromCanonical(std::string_view text)
{
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    std::array<unsigned char, 16> b{};
    // Example: i = 4 reads offsets 9 and 10, just past the dash at 8; "aF" there gives 10 << 4 |
    // 15 = 175.
    for (size_t i = 0; i < b.size(); ++i) {
        // Without the cast a character above 127 could become a negative index where char is
        // signed.
        const int high = hexValues[static_cast<unsigned char>(text[byteOffsets[i]])];
        const int low = hexValues[static_cast<unsigned char>(text[byteOffsets[i] + 1])];
        if (high < 0 || low < 0)
            return std::nullopt;
        b[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return QUuid((uint(b[0]) << 24) | (uint(b[1]) << 16) | (uint(b[2]) << 8) | b[3],
                 ushort((b[4] << 8) | b[5]), ushort((b[6] << 8) | b[7]), b[8], b[9], b[10], b[11],
                 b[12], b[13], b[14], b[15]);
}

std::array<char, 36> canonicalChars(const QUuid &id)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Most significant byte first, the reverse of how `fromCanonical` assembles the fields.
    const unsigned char bytes[16] = {
        uchar(id.data1 >> 24), uchar(id.data1 >> 16), uchar(id.data1 >> 8), uchar(id.data1),
        uchar(id.data2 >> 8),  uchar(id.data2),       uchar(id.data3 >> 8), uchar(id.data3),
        id.data4[0], id.data4[1], id.data4[2], id.data4[3],
        id.data4[4], id.data4[5], id.data4[6], id.data4[7]};
    // Left uninitialised: the four dashes and 16 digit pairs together fill all 36 places.
    std::array<char, 36> text;
    text[8] = text[13] = text[18] = text[23] = '-';
    for (size_t i = 0; i < 16; ++i) {
        text[byteOffsets[i]] = digits[bytes[i] >> 4];
        text[byteOffsets[i] + 1] = digits[bytes[i] & 0x0f];
    }
    return text;
}

QByteArray canonicalText(const QUuid &id)
{
    const std::array<char, 36> text = canonicalChars(id);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace Uuid
