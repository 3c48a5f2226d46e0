#include "WindowFixture.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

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

    // A drag made with the pointer, as a user makes it: pressing the handle and moving past
    // the threshold starts the platform's drag with this task's session (the drop itself is
    // the drop area's, tested apart; the offscreen platform delivers no drops). The drag runs
    // its own loop, so the moves and the release arrive from a timer inside it.
    void draggingTheHandleStartsADrag()
    {
        WindowFixture app(QStringLiteral("en"));
        const TodoItem last = app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
        const TodoItem first = app.store.add(QStringLiteral("Water the plants"), TodoPriority::low, std::nullopt);
        QVERIFY(app.ready());
        QQuickItem *handle = app.find("reorder-" + upper(first.id));
        QTRY_VERIFY(handle && handle->isVisible());
        QQuickItem *below = app.find("reorder-" + upper(last.id));
        QTRY_VERIFY(below && below->isVisible());

        QWindow *window = app.window.get();
        const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        const QPoint target = below->mapToScene(QPointF(below->width() / 2, below->height() / 2 + 4)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        int step = 0;
        QString dragged;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, window, [&] {
            if (app.view.dragState()->active())
                dragged = app.view.dragState()->source();
            if (++step <= 10) {
                QTest::mouseMove(window, start + (target - start) * step / 10);
            } else {
                driver.stop();
                QTest::mouseRelease(window, Qt::LeftButton, {}, target);
            }
        });
        driver.start(20);
        QTRY_VERIFY(!driver.isActive());
        QCOMPARE(dragged.toUpper(), upper(first.id));
    }

    // A right click on a row opens the rows' menu where the pointer is, for that row: here
    // the lower of two, so it offers to move up, and moving it puts it first.
    void rightClickOpensTheRowMenuForThatRow()
    {
        WindowFixture app(QStringLiteral("en"));
        const TodoItem lower = app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
        app.store.add(QStringLiteral("Water the plants"), TodoPriority::low, std::nullopt);
        QVERIFY(app.ready());
        QQuickItem *text = app.find("edit-" + upper(lower.id));
        QTRY_VERIFY(text && text->isVisible());
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(app.window.get()));
        const QPoint at = text->mapToScene(QPointF(text->width() / 2, text->height() / 2)).toPoint();
        QTest::mouseClick(app.window.get(), Qt::RightButton, {}, at);

        QObject *menu = app.window->findChild<QObject *>(QStringLiteral("rowMenu"));
        QTRY_VERIFY(menu && menu->property("opened").toBool());
        QQuickItem *first = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        QVERIFY(first);
        QCOMPARE(menu->property("count").toInt(), 2);
        QCOMPARE(first->property("text").toString(), QStringLiteral("Move up"));
        // The menu's first item lies just below and beside the pointer.
        const QPointF corner = first->mapToScene(QPointF(0, 0));
        QVERIFY2(qAbs(corner.x() - at.x()) < 12 && qAbs(corner.y() - at.y()) < 12,
                 qPrintable(QStringLiteral("menu at %1,%2, pointer at %3,%4")
                                .arg(corner.x()).arg(corner.y()).arg(at.x()).arg(at.y())));

        app.click(first);
        QTRY_COMPARE(app.store.pendingItems().first().text, QStringLiteral("Buy oat milk"));
    }
};

QTEST_MAIN(TestReorderableTaskRow)
#include "TestReorderableTaskRow.moc"
