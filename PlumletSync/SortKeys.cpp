/*
 * Gives each id of an order an increasing key while changing few existing ones. The longest run of
 * keys already increasing stays fixed, and the ids between two fixed ones are spread over the gap.
 * If a gap is too narrow, the partial result is dropped and everything is renumbered.
 */
#include "SortKeys.h"

#include <algorithm>
#include <optional>

namespace {

// Positions in `order` whose keys form the longest strictly increasing run (patience sort).
QList<qsizetype> longestIncreasing(const QList<std::optional<qint64>> &keys)
{
    // For keys 3072, 1024, 2048 the second replaces the first as best run of length one and the
    // third extends it, so positions 1 and 2 are returned.
    QList<qsizetype> tails;  // position ending the best run of each length
    QList<qsizetype> previous(keys.size(), -1);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!keys[i])
            continue;
        // Finding the first tail not below the key keeps the run strict: an equal key replaces a
        // tail instead of extending the run.
        const auto place = std::lower_bound(tails.begin(), tails.end(), *keys[i],
                                            [&keys](qsizetype at, qint64 key) { return *keys[at] < key; });
        if (place != tails.begin())
            previous[i] = *(place - 1);
        if (place == tails.end())
            tails.append(i);
        else
            *place = i;
    }
    QList<qsizetype> run;
    for (qsizetype at = tails.isEmpty() ? -1 : tails.last(); at >= 0; at = previous[at])
        run.prepend(at);
    return run;
}

QHash<QUuid, qint64> renumbered(const QList<QUuid> &order)
{
    QHash<QUuid, qint64> keys;
    keys.reserve(order.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        keys.insert(order[i], SortKeys::spacing * (i + 1));
    return keys;
}

} // namespace

namespace SortKeys {

QHash<QUuid, qint64> assign(const QList<QUuid> &order, const QHash<QUuid, qint64> &existing)
{
    QList<std::optional<qint64>> given;
    given.reserve(order.size());
    for (const QUuid &id : order) {
        const auto found = existing.constFind(id);
        given.append(found == existing.cend() ? std::nullopt : std::optional<qint64>(*found));
    }
    const QList<qsizetype> kept = longestIncreasing(given);

    QHash<QUuid, qint64> keys;
    keys.reserve(order.size());
    qsizetype start = 0;
    // The extra round past the last kept position handles the ids after it, or all ids when none
    // is kept.
    for (qsizetype k = 0; k <= kept.size(); ++k) {
        const qsizetype end = k < kept.size() ? kept[k] : order.size();
        const std::optional<qint64> low = start > 0 ? std::optional<qint64>(keys.value(order[start - 1])) : std::nullopt;
        const std::optional<qint64> high = k < kept.size() ? given[end] : std::nullopt;
        const qint64 count = end - start;
        for (qint64 i = 0; i < count; ++i) {
            qint64 key;
            if (low && high) {
                // Between the bounds lie high - low - 1 whole numbers, so the gap must exceed
                // count. With 1024 and 2048 and one id, the key is 1024 + 512 = 1536.
                if (*high - *low <= count)
                    return renumbered(order);
                key = *low + (*high - *low) / (count + 1) * (i + 1);
            } else if (low) {
                key = *low + spacing * (i + 1);
            } else if (high) {
                // Counts down from the first kept key, so keys may reach zero or below: two ids
                // before 1024 get -1024 and 0.
                key = *high - spacing * (count - i);
            } else {
                key = spacing * (i + 1);
            }
            keys.insert(order[start + i], key);
        }
        if (k < kept.size())
            keys.insert(order[end], *high);
        start = end + 1;
    }
    return keys;
}

} // namespace SortKeys
