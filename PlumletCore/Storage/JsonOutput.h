#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstring>
#include <string_view>

// JSON text written straight into one byte array: the caller lays out the document, this
// writes the pieces. Saving the data file rewrites it whole on every change, so each piece is
// a bounds check and plain stores; the array grows only when the size estimate was short.
class JsonOutput {
public:
    explicit JsonOutput(qsizetype expectedSize);

    // Bytes copied as they are: punctuation, indentation, keys that need no escaping.
    void raw(std::string_view text)
    {
        makeRoom(static_cast<qsizetype>(text.size()));
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }

    // A quoted string in UTF-8. Quotes, backslashes and control characters are escaped, the
    // rest is written raw; an unpaired surrogate becomes "?", as QString::toUtf8 writes it.
    void string(QStringView text);

    void integer(qint64 value);

    // The shortest text that reads back as `value`, in a form JSON accepts; integral values
    // never in exponent form. `value` must be finite.
    void number(double value);

    // The text written so far; the output is empty afterwards.
    QByteArray take();

private:
    void makeRoom(qsizetype bytes)
    {
        if (m_end - m_at < bytes)
            grow(bytes);
    }
    void grow(qsizetype bytes);

    QByteArray m_bytes;  // sized to its capacity; take() cuts it to what was written
    char *m_begin = nullptr;
    char *m_at = nullptr;
    char *m_end = nullptr;
};
