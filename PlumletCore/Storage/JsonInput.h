#pragma once

// The data file's text as RapidJSON reads it in place (kParseInsituFlag): each string is
// unescaped into the bytes it was read from and handed over where it stands, instead of being
// copied byte by byte onto the reader's own stack. The run of a string that needs no
// unescaping, nearly all of every text, is passed over eight bytes at a time.

#include "Storage/RapidJson.h"

#include <QtEndian>
#include <bit>
#include <cstdint>
#include <cstring>

class JsonInput {
public:
    using Ch = char;

    // The text from `begin` to `end`, where a NUL byte must stand: the reader stops at it
    // as at the end of the text.
    JsonInput(char *begin, char *end) : m_begin(begin), m_read(begin), m_end(end) {}

    // The stream RapidJSON reads and, in place, writes through.
    Ch Peek() const { return *m_read; }
    Ch Take() { return *m_read++; }
    size_t Tell() const { return static_cast<size_t>(m_read - m_begin); }
    Ch *PutBegin() { return m_write = m_read; }
    void Put(Ch c) { *m_write++ = c; }
    size_t PutEnd(Ch *begin) const { return static_cast<size_t>(m_write - begin); }
    void Flush() {}

    // Reads a string's characters up to the first one the reader must look at itself: the
    // closing quote, a backslash, or a control character (allowed only escaped, and the NUL
    // at the end is one), moving them down to where the unescaped string has got to.
    void passPlainCharacters()
    {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highBits = 0x8080808080808080u;
        char *read = m_read;
        char *write = m_write;
        while (m_end - read >= 8) {
            const auto word = qFromLittleEndian<std::uint64_t>(read);
            // A byte's high bit is set where it is a quote, a backslash or below 0x20. The
            // subtractions may also flag bytes after the first such one, never before it.
            const std::uint64_t quotes = word ^ (ones * '"');
            const std::uint64_t backslashes = word ^ (ones * '\\');
            const std::uint64_t stops = (((quotes - ones) & ~quotes) | ((backslashes - ones) & ~backslashes)
                                         | ((word - ones * 0x20) & ~word))
                & highBits;
            if (stops != 0) {
                const int plain = std::countr_zero(stops) / 8;
                if (write != read)
                    std::memmove(write, read, static_cast<size_t>(plain));
                m_read = read + plain;
                m_write = write + plain;
                return;
            }
            if (write != read)
                std::memmove(write, read, 8);
            read += 8;
            write += 8;
        }
        while (!isStop(*read))
            *write++ = *read++;
        m_read = read;
        m_write = write;
    }

    // Found by the reader for its own calls to SkipWhitespace: the file's indentation, a line
    // break and a run of spaces, is passed over a run at a time.
    friend void SkipWhitespace(JsonInput &input) { input.passWhitespace(); }

private:
    void passWhitespace()
    {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t lowBits = ones * 0x7f;
        char *read = m_read;
        for (;;) {
            const char c = *read;
            if (c == ' ' || c == '\t' || c == '\r') {
                ++read;
                continue;
            }
            if (c != '\n')
                break;
            ++read;
            // A line break starts an indentation: its spaces, up to eight, at once. A byte's
            // high bit is set where it isn't a space; exact for every byte.
            if (m_end - read >= 8) {
                const std::uint64_t other = qFromLittleEndian<std::uint64_t>(read) ^ (ones * ' ');
                const std::uint64_t notSpaces = (((other & lowBits) + lowBits) | other) & ~lowBits;
                read += std::countr_zero(notSpaces) / 8;
            }
        }
        m_read = read;
    }

    static bool isStop(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

    char *m_begin;
    char *m_read;
    char *m_write = nullptr;
    char *m_end;
};

// Kept in the reader's local variables while it parses, as its own in-place stream is.
template <>
struct rapidjson::StreamTraits<JsonInput> {
    enum { copyOptimization = 1 };
};

// The reader's hook for passing over a string's plain run; it does nothing for streams
// other than its own (whose 16-byte version stays off, see RapidJson.h).
template <>
template <>
inline void rapidjson::Reader::ScanCopyUnescapedString<JsonInput, JsonInput>(JsonInput &input, JsonInput &)
{
    input.passPlainCharacters();
}
