/*
 * Checks which tasks stand directly above and below a position in the visible list, with none
 * reported at the ends or outside it.
 */
#include "board/MoveActions.h"

#include <QTest>

class TestMoveActions : public QObject {
    Q_OBJECT

private slots:
    void neighbours_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("above"); // position of the task above, -1 for none
        QTest::addColumn<int>("below");
        QTest::newRow("first row moves only down") << 3 << 0 << -1 << 1;
        QTest::newRow("middle row moves both ways") << 3 << 1 << 0 << 2;
        QTest::newRow("last row moves only up") << 3 << 2 << 1 << -1;
        QTest::newRow("two rows, first") << 2 << 0 << -1 << 1;
        QTest::newRow("two rows, last") << 2 << 1 << 0 << -1;
        QTest::newRow("single row moves nowhere") << 1 << 0 << -1 << -1;
        // Outside the list neither side has a neighbour: position 3 of 3 gives none above,
        // although row 2 exists.
        QTest::newRow("position past the end") << 3 << 3 << -1 << -1;
        QTest::newRow("negative position") << 3 << -1 << -1 << -1;
    }

    void neighbours()
    {
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(int, above);
        QFETCH(int, below);
        QList<TodoItem> visible;
        // Neighbours are compared by id, so every task gets a fresh one.
        for (int i = 0; i < count; ++i)
            visible.append(TodoItem{QUuid::createUuid(), QString::number(i)});
        const MoveNeighbours neighbours = moveNeighbours(visible, position);
        // -1 becomes an empty optional before it could be used as an index.
        QCOMPARE(neighbours.above, above < 0 ? std::nullopt : std::optional(visible[above].id));
        QCOMPARE(neighbours.below, below < 0 ? std::nullopt : std::optional(visible[below].id));
    }
};

// Nothing here needs a window, so the core application is enough.
QTEST_GUILESS_MAIN(TestMoveActions)
#include "TestMoveActions.moc"
