// Any bytes in the data file's place: decoding gives an archive or a StorageError, never a
// crash, and an archive that decodes writes out and reads back as the same tasks.
#include "Storage/Archive.h"
#include "Storage/StorageError.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameInstant(Instant a, Instant b)
{
    const double x = secondsSince1970(a);
    const double y = secondsSince1970(b);
    // Milliseconds and back may move the last bit of a fractional instant.
    return x == y || std::fabs(x - y) <= 1e-12 * std::max(std::fabs(x), std::fabs(y));
}

bool sameInstant(const std::optional<Instant> &a, const std::optional<Instant> &b)
{
    return a.has_value() == b.has_value() && (!a || sameInstant(*a, *b));
}

bool sameTasks(const Archive &a, const Archive &b)
{
    if (a.items.size() != b.items.size() || a.boardOrder != b.boardOrder)
        return false;
    for (qsizetype i = 0; i < a.items.size(); ++i) {
        const TodoItem &x = a.items[i];
        const TodoItem &y = b.items[i];
        if (x.id != y.id || x.text != y.text || x.priority != y.priority || !sameInstant(x.createdAt, y.createdAt)
            || !sameInstant(x.dueAt, y.dueAt) || !sameInstant(x.completedAt, y.completedAt))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Archive archive;
    try {
        // A copy, as the store has the file's bytes: owned and NUL-terminated.
        archive = Archive::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const StorageError &) {
        return 0;
    }
    const Archive read = archive;
    const QByteArray written = archive.encode();
    if (!sameTasks(read, Archive::decode(written)))
        std::abort();
    return 0;
}
