/*
 * Table-driven test of the three-way merge of one task. Each row gives the last synced copy, the
 * local copy, the server's copy and the result wanted, with an empty optional for a copy that
 * doesn't exist. The rows are made by applying small edits to one fixed task, so a row shows only
 * what differs. Together they spell out the policy: a change beats no change, the server wins a
 * conflict, and completion and edits have rules of their own.
 */
#include "TaskMerge.h"

#include <QTest>

namespace {

const QUuid taskId(QStringLiteral("11111111-2222-4333-8444-555555555555"));

// All copies share this id, creation time, due time and sort key, so a field that a row doesn't
// edit counts as unchanged on both sides.
SyncedTask base()
{
    return {TodoItem{taskId, QStringLiteral("buy milk"), TodoPriority::normal, instantFromSeconds(1765000000),
                     instantFromSeconds(1765100000), std::nullopt},
            2048};
}

// Edits a fresh copy of the base, so rows can't affect one another.
SyncedTask with(const std::function<void(SyncedTask &)> &edit)
{
    SyncedTask task = base();
    edit(task);
    return task;
}

// These helpers return an edit to pass to with(), so with(keyed(512)) is the base task with sort
// key 512. This one captures only the pointer, so the text must outlive the edit, as a string
// literal does.
const auto retitled = [](const char *text) { return [text](SyncedTask &t) { t.task.text = QString::fromUtf8(text); }; };
const auto completedAt = [](double at) { return [at](SyncedTask &t) { t.task.completedAt = instantFromSeconds(at); }; };
const auto dueAt = [](double at) { return [at](SyncedTask &t) { t.task.dueAt = instantFromSeconds(at); }; };
const auto keyed = [](qint64 key) { return [key](SyncedTask &t) { t.sortKey = key; }; };

using Copy = std::optional<SyncedTask>;

} // namespace

// Lets QTest columns carry this type. The macro must stand at global scope, so it comes after the
// unnamed namespace is closed.
Q_DECLARE_METATYPE(std::optional<SyncedTask>)

class TestTaskMerge : public QObject {
    Q_OBJECT

private slots:
    void merge_data()
    {
        QTest::addColumn<Copy>("base");
        QTest::addColumn<Copy>("local");
        QTest::addColumn<Copy>("remote");
        QTest::addColumn<Copy>("expected");

        // Its meaning depends on the column: never synced as base, absent on that side as local or
        // remote, and no task left as expected.
        const Copy none;
        QTest::newRow("nothing changed") << Copy(base()) << Copy(base()) << Copy(base()) << Copy(base());
        QTest::newRow("text changed here only")
            << Copy(base()) << Copy(with(retitled("buy oat milk"))) << Copy(base()) << Copy(with(retitled("buy oat milk")));
        QTest::newRow("text changed on the server only")
            << Copy(base()) << Copy(base()) << Copy(with(retitled("soy"))) << Copy(with(retitled("soy")));
        QTest::newRow("text changed on both: the server's wins")
            << Copy(base()) << Copy(with(retitled("here"))) << Copy(with(retitled("there"))) << Copy(with(retitled("there")));
        // The merge goes field by field: the local title and the server's due time end up in one
        // task, although both sides changed.
        QTest::newRow("different fields on each side are both kept")
            << Copy(base()) << Copy(with(retitled("here"))) << Copy(with(dueAt(1766000000)))
            << Copy(with([](SyncedTask &t) { t.task.text = "here"; t.task.dueAt = instantFromSeconds(1766000000); }));
        // Both sides differ from the base here: the local completion moved from 1765050000 to
        // 1765060000 and the server's was removed. The later local time survives, so this is an
        // exception to the server winning conflicts.
        QTest::newRow("completed here, reopened there: completion wins")
            << Copy(with(completedAt(1765050000))) << Copy(with(completedAt(1765060000))) << Copy(base())
            << Copy(with(completedAt(1765060000)));
        QTest::newRow("reopened here, completed again there: completion wins")
            << Copy(with(completedAt(1765050000))) << Copy(base()) << Copy(with(completedAt(1765070000)))
            << Copy(with(completedAt(1765070000)));
        QTest::newRow("completed on both at different times: the server's time")
            << Copy(base()) << Copy(with(completedAt(1765050000))) << Copy(with(completedAt(1765070000)))
            << Copy(with(completedAt(1765070000)));
        // The local due time is only 0.75 s past the base's 1765100000, so it counts as unchanged.
        // The result takes the server's title and keeps the whole-second due time.
        QTest::newRow("fractions of a second are not a change")
            << Copy(base()) << Copy(with(dueAt(1765100000.75))) << Copy(with(retitled("there")))
            << Copy(with(retitled("there")));
        QTest::newRow("moved here only") << Copy(base()) << Copy(with(keyed(512))) << Copy(base()) << Copy(with(keyed(512)));
        QTest::newRow("moved on both: the server's place")
            << Copy(base()) << Copy(with(keyed(512))) << Copy(with(keyed(4096))) << Copy(with(keyed(4096)));
        QTest::newRow("deleted on the server, unchanged here: gone") << Copy(base()) << Copy(base()) << none << none;
        QTest::newRow("deleted here, unchanged on the server: gone") << Copy(base()) << none << Copy(base()) << none;
        // A deletion only holds against an untouched copy. An edit on the other side outweighs it,
        // so that no work is lost.
        QTest::newRow("deleted on the server, changed here: comes back")
            << Copy(base()) << Copy(with(retitled("kept"))) << none << Copy(with(retitled("kept")));
        QTest::newRow("deleted here, changed on the server: comes back")
            << Copy(base()) << none << Copy(with(retitled("kept"))) << Copy(with(retitled("kept")));
        QTest::newRow("deleted on both") << Copy(base()) << none << none << none;
        QTest::newRow("new here") << none << Copy(base()) << none << Copy(base());
        QTest::newRow("new on the server") << none << none << Copy(base()) << Copy(base());
        // Without a base there is no telling which side changed, so the server's copy is taken.
        QTest::newRow("new on both after a cut-short run: the server's copy")
            << none << Copy(with(retitled("here"))) << Copy(with(retitled("there"))) << Copy(with(retitled("there")));
    }

    void merge()
    {
        // The names must match the columns in merge_data. From here on, base is the fetched copy
        // and hides the function of that name.
        QFETCH(Copy, base);
        QFETCH(Copy, local);
        QFETCH(Copy, remote);
        QFETCH(Copy, expected);
        const Copy merged = TaskMerge::merge(base, local, remote);
        // Compared first: when this passes and expected holds a task, merged does too and can be
        // dereferenced below.
        QCOMPARE(merged.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(merged->task, expected->task);
            QCOMPARE(merged->sortKey, expected->sortKey);
        }
    }
};

QTEST_GUILESS_MAIN(TestTaskMerge)
#include "TestTaskMerge.moc"
