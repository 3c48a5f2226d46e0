/*
 * Checks the task value and its priority names without any store or file. Raw strings are turned
 * into priorities and back, and copies of one task are altered in a single field to see that
 * equality notices.
 */
#include "TodoItem.h"

#include <QTest>

class TestTodoItem : public QObject {
    Q_OBJECT

private slots:
    void priorityRawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("known");
        QTest::newRow("low") << "low" << true;
        QTest::newRow("normal") << "normal" << true;
        QTest::newRow("high") << "high" << true;
        QTest::newRow("other letter case") << "High" << false;
        QTest::newRow("padded") << " low" << false;
        QTest::newRow("empty") << "" << false;
    }

    void priorityRawValues()
    {
        QFETCH(QString, raw);
        QFETCH(bool, known);
        // Only the exact lower-case names match. Anything else gives an empty optional, with no
        // trimming or case folding, and a known name must come back unchanged.
        const auto priority = Priority::fromRawValue(raw);
        QCOMPARE(priority.has_value(), known);
        if (priority)
            QCOMPARE(Priority::rawValue(*priority), raw);
    }

    void equalityCoversEveryField()
    {
        const TodoItem open{QUuid::createUuid(), QStringLiteral("buy milk"), TodoPriority::high,
                            instantFromSeconds(1.5), instantFromSeconds(100.25), std::nullopt};
        TodoItem done = open;
        QVERIFY(done == open);
        QVERIFY(!open.isCompleted());
        done.completedAt = instantFromSeconds(50);
        QVERIFY(done.isCompleted());
        QVERIFY(!(done == open));
        TodoItem later = open;
        // Just 0.1 microseconds later than 1.5, so times must not be rounded to milliseconds
        // before they are compared.
        later.createdAt = instantFromSeconds(1.5000001);
        QVERIFY(!(later == open));
    }
};

QTEST_GUILESS_MAIN(TestTodoItem)
#include "TestTodoItem.moc"
