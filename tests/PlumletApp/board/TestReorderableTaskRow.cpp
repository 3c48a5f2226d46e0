#include "WindowFixture.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>

namespace {

QString upper(const QUuid &id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

class TestReorderableTaskRow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void handlesOnlyOnABoardOfTwoOrMore()
    {
        WindowFixture app(QStringLiteral("en"));
        const TodoItem first = app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
        QVERIFY(app.ready());
        QTRY_VERIFY(app.find("reorder-" + upper(first.id)));
        QVERIFY(!app.find("reorder-" + upper(first.id))->isVisible());

        const TodoItem second = app.store.add(QStringLiteral("Water the plants"), TodoPriority::low, std::nullopt);
        QTRY_VERIFY(app.find("reorder-" + upper(second.id)) && app.find("reorder-" + upper(second.id))->isVisible());
        QVERIFY(app.find("reorder-" + upper(first.id))->isVisible());

        app.press(Qt::Key_2, Qt::ControlModifier); // history rows never move
        QTRY_VERIFY(!app.find("reorder-" + upper(first.id))->isVisible());
    }

    void handleIsNamedAfterItsTask()
    {
        WindowFixture app(QStringLiteral("en"));
        app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
        const TodoItem task = app.store.add(QStringLiteral("Water the plants"), TodoPriority::low, std::nullopt);
        QVERIFY(app.ready());
        QTRY_VERIFY(app.find("reorder-" + upper(task.id)));
        QAccessibleInterface *handle = QAccessible::queryAccessibleInterface(app.find("reorder-" + upper(task.id)));
        QVERIFY(handle);
        QCOMPARE(handle->text(QAccessible::Name), QStringLiteral("Reorder: Water the plants"));
        QCOMPARE(handle->text(QAccessible::Description), QStringLiteral("Drag to reorder"));
    }
};

QTEST_MAIN(TestReorderableTaskRow)
#include "TestReorderableTaskRow.moc"
