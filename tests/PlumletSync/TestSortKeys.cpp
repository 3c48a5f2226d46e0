/*
 * Checks that SortKeys::assign gives each id of an ordered list a key that rises with the list. It
 * takes the order and the keys of an earlier call, so the tests build a list, assign keys, change
 * the order and assign again with the first result. They then check that keys still increase and
 * count how many differ. Small hand-made key tables cover gaps with no room left and keys that are
 * equal.
 */
#include "SortKeys.h"

#include <QTest>

namespace {

// The index fills the last twelve digits, so ids(3) ends in 0, 1 and 2. Repeated calls give the
// same distinct ids.
QList<QUuid> ids(int count)
{
    QList<QUuid> list;
    for (int i = 0; i < count; ++i)
        list.append(QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))));
    return list;
}

void verifyIncreasing(const QList<QUuid> &order, const QHash<QUuid, qint64> &keys)
{
    // An id without a key would read as 0 below, so the sizes are compared first.
    QCOMPARE(keys.size(), order.size());
    for (qsizetype i = 1; i < order.size(); ++i)
        QVERIFY2(keys.value(order[i - 1]) < keys.value(order[i]), qPrintable(QString::number(i)));
}

int changedCount(const QHash<QUuid, qint64> &before, const QHash<QUuid, qint64> &after)
{
    int changed = 0;
    // An id missing from `before` reads as -1 and so counts as changed; ids only in `before` are
    // not counted.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        changed += before.value(it.key(), -1) != it.value() ? 1 : 0;
    return changed;
}

} // namespace

class TestSortKeys : public QObject {
    Q_OBJECT

private slots:
    void firstKeysAreSpaced()
    {
        const QList<QUuid> order = ids(3);
        const auto keys = SortKeys::assign(order, {});
        QCOMPARE(keys.value(order[0]), SortKeys::spacing);
        QCOMPARE(keys.value(order[2]), 3 * SortKeys::spacing);
    }

    void oneMoveRewritesOneKey_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("last to top") << 99 << 0;
        QTest::newRow("top to last") << 0 << 99;
        QTest::newRow("middle down by one") << 50 << 51;
        QTest::newRow("middle up by many") << 70 << 10;
    }

    void oneMoveRewritesOneKey()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QList<QUuid> order = ids(100);
        const auto before = SortKeys::assign(order, {});
        order.move(from, to);
        const auto after = SortKeys::assign(order, before);
        verifyIncreasing(order, after);
        QCOMPARE(changedCount(before, after), 1);
    }

    void newTaskAtTopTakesOneKey()
    {
        QList<QUuid> order = ids(10);
        // Only the other nine get keys at first, so the new one must fit below the lowest existing
        // key.
        const QUuid fresh = order.takeFirst();
        const auto before = SortKeys::assign(order, {});
        order.prepend(fresh);
        const auto after = SortKeys::assign(order, before);
        verifyIncreasing(order, after);
        QCOMPARE(changedCount(before, after), 1);
    }

    void usedUpGapRenumbersAll()
    {
        const QList<QUuid> order = ids(3);
        // No whole number lies between 10 and 11, so the middle id can't fit and its expected key
        // is that of a fresh numbering.
        const QHash<QUuid, qint64> tight{{order[0], 10}, {order[2], 11}};
        const auto keys = SortKeys::assign(order, tight);
        verifyIncreasing(order, keys);
        QCOMPARE(keys.value(order[1]), 2 * SortKeys::spacing);
    }

    void repeatedMovesIntoOneGapStayOrdered()
    {
        QList<QUuid> order = ids(20);
        auto keys = SortKeys::assign(order, {});
        for (int round = 0; round < 40; ++round) {
            // Each round squeezes the last item in right after the first, in front of the one
            // placed there a round earlier, so the same gap keeps shrinking.
            order.move(order.size() - 1, 1);
            keys = SortKeys::assign(order, keys);
            verifyIncreasing(order, keys);
        }
    }

    void equalForeignKeysAreSeparated()
    {
        const QList<QUuid> order = ids(4);
        const QHash<QUuid, qint64> same{{order[0], 5}, {order[1], 5}, {order[2], 5}, {order[3], 5}};
        verifyIncreasing(order, SortKeys::assign(order, same));
    }
};

QTEST_GUILESS_MAIN(TestSortKeys)
#include "TestSortKeys.moc"
