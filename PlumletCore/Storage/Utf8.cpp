#include "Storage/Utf8.h"

#include <QtEndian>
#include <bit>
#include <cstdint>

namespace Utf8 {

bool isValid(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = p + bytes.size();
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    while (p < end) {
        // The data file is mostly ASCII: skip it 32 bytes at a time, then straight to the
        // first byte that isn't.
        while (end - p >= 32
               && ((qFromLittleEndian<std::uint64_t>(p) | qFromLittleEndian<std::uint64_t>(p + 8)
                    | qFromLittleEndian<std::uint64_t>(p + 16) | qFromLittleEndian<std::uint64_t>(p + 24))
                   & highBits)
                   == 0)
            p += 32;
        if (end - p >= 8) {
            const std::uint64_t high = qFromLittleEndian<std::uint64_t>(p) & highBits;
            p += std::countr_zero(high) / 8;  // eight when there is none
            if (high == 0)
                continue;
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;   // overlong
            else if (lead == 0xED)
                high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;   // overlong
            else if (lead == 0xF4)
                high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += length;
    }
    return true;
}

} // namespace Utf8
