/*
 * Drives TaskListModel from one list of tasks to another and checks what its views are told. A
 * list is written as a string with one letter per task, so a table row such as "ABCDE" to "BCDAE"
 * describes a whole change. The model is first loaded with the old list, then signal spies count
 * what the second setItems call emits. Small differences must come out as row moves, inserts and
 * removes, while widely scattered ones must come out as a single reset. The last tests look at the
 * signal arguments and at the Task value a row hands out.
 */
#include "board/TaskListModel.h"

#include <QAbstractItemModelTester>
#include <algorithm>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

namespace {

// A task named by one letter, with the same id every time the letter is asked for.
TodoItem task(QChar letter)
{
    // A version 5 UUID is computed from this namespace and the name, so "A" has the same id in the
    // old and the new list. With random ids, a task kept between two lists would look like one
    // task leaving and another arriving, and no move could be expected.
    static const QUuid space = QUuid::fromString(QStringLiteral("6f1c2b0e-3a6d-4f43-9b7e-2f4c1d5a8e90"));
    // Apart from id and text the fields are the same for every letter, so a letter present in both
    // lists is an equal item and gives no reason for a dataChanged.
    return TodoItem{QUuid::createUuidV5(space, QString(letter)), QString(letter), TodoPriority::normal,
                    instantFromSeconds(0), std::nullopt, std::nullopt};
}

QList<TodoItem> tasks(const QString &letters)
{
    QList<TodoItem> items;
    for (const QChar letter : letters)
        items.append(task(letter));
    return items;
}

// Joins the display text of the rows from top to bottom. As task() uses the letter as the text,
// the result can be compared directly with the string the list was built from.
QString shown(const TaskListModel &model)
{
    QString letters;
    for (int row = 0; row < model.rowCount(); ++row)
        letters += model.index(row).data(Qt::DisplayRole).toString();
    return letters;
}

Task shownTask(const TaskListModel &model, int row)
{
    return model.index(row).data(TaskListModel::TaskRole).value<Task>();
}

// What the model tells its view when its list goes from `before` to `after`.
struct Steps {
    // These fields count signals, not rows: three neighbouring rows inserted together add one to
    // inserts. Their order matters, because stepsFrom fills them by position.
    qsizetype moves = 0;
    qsizetype inserts = 0;
    qsizetype removes = 0;
    qsizetype resets = 0;
    qsizetype changes = 0;
};

Steps stepsFrom(TaskListModel &model, const QString &before, const QString &after)
{
    // The old list is loaded before the spies exist, so the signals of this first load are not
    // counted.
    model.setItems(tasks(before));
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setItems(tasks(after));
    return {moved.size(), inserted.size(), removed.size(), reset.size(), changed.size()};
}

} // namespace

class TestTaskListModel : public QObject {
    Q_OBJECT

private slots:
    void appliesTheDifferencesAndNeverResets_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("inserts");
        QTest::addColumn<int>("removes");
        QTest::newRow("dragged down") << "ABCDE" << "BCDAE" << 1 << 0 << 0;
        QTest::newRow("dragged up") << "ABCDE" << "ADBCE" << 1 << 0 << 0;
        QTest::newRow("first to last") << "ABCDE" << "BCDEA" << 1 << 0 << 0;
        QTest::newRow("last to first") << "ABCDE" << "EABCD" << 1 << 0 << 0;
        QTest::newRow("neighbours swapped") << "AB" << "BA" << 1 << 0 << 0;
        // B and D can keep their places while A and C move, so two moves are enough.
        QTest::newRow("two pairs swapped") << "ABCD" << "BADC" << 2 << 0 << 0;
        // In a full reversal no two rows keep their order, so one row can stay and the other three
        // must move.
        QTest::newRow("reversed") << "ABCD" << "DCBA" << 3 << 0 << 0;
        QTest::newRow("added on top") << "ABC" << "XABC" << 0 << 1 << 0;
        QTest::newRow("added below") << "ABC" << "ABCX" << 0 << 1 << 0;
        QTest::newRow("completed in the middle") << "ABC" << "AC" << 0 << 0 << 1;
        // Signals are counted per run of neighbouring rows: A, B and C arrive side by side and
        // make one insert.
        QTest::newRow("first rows") << "" << "ABC" << 0 << 1 << 0;
        QTest::newRow("last rows leave") << "ABC" << "" << 0 << 0 << 1;
        // A and C leave from separate places, which makes two removes. X and Y arrive at opposite
        // ends, which makes two inserts. What remains, BDE, becomes EBD by moving E alone.
        QTest::newRow("leave, arrive and move at once") << "ABCDE" << "XEBDY" << 1 << 2 << 2;
        QTest::newRow("nothing changes") << "ABC" << "ABC" << 0 << 0 << 0;
        // Z, X and A move, E leaves and 1 arrives: five steps for 26 rows, still few enough to be
        // sent one by one.
        QTest::newRow("a few places of a long list")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << "ZBCDFGHIJKLM1XNOPQRSTUVWYA" << 3 << 1 << 1;
    }

    void appliesTheDifferencesAndNeverResets()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, moves);
        QFETCH(int, inserts);
        QFETCH(int, removes);
        TaskListModel model;
        // The tester listens to the model from here on and turns inconsistent signals or row
        // counts into test failures. It has to exist before the lists are set, or it would miss
        // the changes.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const Steps steps = stepsFrom(model, before, after);
        // Matching counts alone would not prove that the right rows went to the right places, so
        // the final order is compared as well.
        QCOMPARE(shown(model), after);
        QCOMPARE(steps.moves, moves);
        QCOMPARE(steps.inserts, inserts);
        QCOMPARE(steps.removes, removes);
        QCOMPARE(steps.resets, 0);
        QCOMPARE(steps.changes, 0);
    }

    // Another tab or a large refresh differs in many scattered places: applied as thousands
    // of single steps it would stall the view, so it arrives as one reset.
    void aListChangedInManyPlacesArrivesAsOneReset_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QString all;
        QString everyOther;
        QString interleaved;
        for (int i = 0; i < 200; ++i) {
            // The 200 letters run from U+4E00 to U+4EC7. Each fits in one QChar and is distinct,
            // so it stands for exactly one task.
            const QChar letter(0x4E00 + i);
            all += letter;
            if (i % 2 == 0)
                everyOther += letter;
            interleaved += letter;
            // Adds a new letter after every fourth one, 50 in total, with no two side by side.
            // They start at U+5E00, outside the range above, so none repeats an id already in the
            // list.
            if (i % 4 == 0)
                interleaved += QChar(0x5E00 + i);
        }
        QString reversed = all;
        // Calling begin() on a non-const QString detaches it from the data it shares with all, so
        // the original order is kept for the rows below.
        std::reverse(reversed.begin(), reversed.end());
        // The 100 leaving rows each have a staying neighbour between them, so they cannot be
        // joined into larger removes.
        QTest::newRow("every other row leaves") << all << everyOther;
        QTest::newRow("rows arrive between many") << all << interleaved;
        QTest::newRow("the order turned round") << all << reversed;
        QTest::newRow("and back") << everyOther << all;
    }

    void aListChangedInManyPlacesArrivesAsOneReset()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        TaskListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const Steps steps = stepsFrom(model, before, after);
        QCOMPARE(shown(model), after);
        QCOMPARE(steps.resets, 1);
        // Counts cannot be negative, so a sum of 0 means that none of the three occurred. The
        // reset has to replace the single steps, not follow them.
        QCOMPARE(steps.moves + steps.inserts + steps.removes, 0);
    }

    // The change could also be told as B, C and D moving up together, which is one signal too. The
    // arguments pin it to the dragged row A.
    void aMoveNamesTheRowAndWhereItGoes()
    {
        TaskListModel model;
        model.setItems(tasks(QStringLiteral("ABCDE")));
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        model.setItems(tasks(QStringLiteral("BCDAE")));
        // QCOMPARE leaves the test function when it fails, so first() below is not reached with an
        // empty list.
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first().at(1).toInt(), 0);
        QCOMPARE(moved.first().at(2).toInt(), 0);
        // The destination is counted before the row is taken out: A goes in front of E, which is
        // at 4, although A ends up at row 3.
        QCOMPARE(moved.first().at(4).toInt(), 4);
    }

    void aChangedTaskUpdatesOnlyItsRow()
    {
        TaskListModel model;
        model.setItems(tasks(QStringLiteral("ABC")));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        // Building the list again gives the same ids, so the edited row is still the task B and
        // not a new one.
        QList<TodoItem> edited = tasks(QStringLiteral("ABC"));
        edited[1].text = QStringLiteral("b, reworded");
        edited[1].dueAt = instantFromSeconds(1'800'000'000);
        model.setItems(edited);
        // Text and due time both changed, yet the row is reported once.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(moved.size(), 0);
        QCOMPARE(shownTask(model, 1).dueAt(), 1'800'000'000.0);
        // A task without a due time also reads as 0.0, so hasDue is what tells it apart from one
        // due at second 0.
        QCOMPARE(shownTask(model, 0).dueAt(), 0.0);
        QVERIFY(!shownTask(model, 0).hasDue());
    }

    void aRowCarriesItsPriorityAsTheEnum_data()
    {
        QTest::addColumn<TodoPriority>("priority");
        QTest::addColumn<QString>("name");
        QTest::newRow("low") << TodoPriority::low << "low";
        QTest::newRow("normal") << TodoPriority::normal << "normal";
        QTest::newRow("high") << TodoPriority::high << "high";
    }

    void aRowCarriesItsPriorityAsTheEnum()
    {
        QFETCH(TodoPriority, priority);
        QFETCH(QString, name);
        TaskListModel model;
        QList<TodoItem> items = tasks(QStringLiteral("A"));
        items[0].priority = priority;
        model.setItems(items);
        // Delegates reach the task through this role name, so changing it would break their
        // bindings without a compile error.
        QCOMPARE(model.roleNames().value(TaskListModel::TaskRole), QByteArray("task"));
        const Task shown = shownTask(model, 0);
        QCOMPARE(shown.priority(), priority);
        // What the views read: the property as the registered enum, named as in C++.
        const QMetaProperty property = Task::staticMetaObject.property(Task::staticMetaObject.indexOfProperty("priority"));
        QVERIFY(property.isEnumType());
        // Task is a gadget, not a QObject, so the property is read through a pointer to the value.
        const QVariant value = property.readOnGadget(&shown);
        QCOMPARE(value.metaType(), QMetaType::fromType<TodoPriority>());
        // The conversion to a name works because the variant holds the registered enum. With a
        // plain int it would give a number.
        QCOMPARE(value.toString(), name);
    }
};

// Needs no GUI application. The test class is declared in a .cpp with Q_OBJECT, so its moc output
// is included after it.
QTEST_GUILESS_MAIN(TestTaskListModel)
#include "TestTaskListModel.moc"
