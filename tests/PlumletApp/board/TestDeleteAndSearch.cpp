/*
 * Drives a board view over a file-backed store and checks deleting, undoing, clearing and
 * searching by the rows shown, the banner's state and the bytes on disk. A test adds tasks to the
 * store, acts through the view and reads the rows back from its list model. Where an undo must
 * bring back the whole state, the data file is read before the deletion and compared byte for byte
 * afterwards, so order and stored fields count as well as texts. Two tests spoil the file and
 * later write saved bytes back, so those bytes have to be read before the spoiling.
 */
#include "BoardFixture.h"
#include "Storage/Archive.h"
#include "Uuid.h"

#include <QSignalSpy>
#include <QTest>

// Deleting from the board and the history with one undo banner, clearing the done tasks,
// searching the history, and a file that turns unreadable under a running board.
class TestDeleteAndSearch : public QObject {
    Q_OBJECT

private:
    // Adds straight to the store and returns the id as text, the form in which the view's toggle,
    // edit and remove take a task.
    static QString add(BoardFixture &f, const QString &text)
    {
        return QString::fromLatin1(Uuid::canonicalText(f.store.add(text, TodoPriority::normal, std::nullopt).id));
    }

    // Reads the list model from the top, so the result depends on the current tab, filter and
    // search, and its order is the order on show.
    static QStringList shown(BoardFixture &f)
    {
        QStringList texts;
        for (int row = 0; row < f.view.tasks()->rowCount(); ++row)
            texts.append(f.view.tasks()->index(row).data(Qt::DisplayRole).toString());
        return texts;
    }

    // A file that can't be opened gives an empty array instead of failing the test here.
    static QByteArray fileBytes(const BoardFixture &f)
    {
        QFile file(f.store.fileURL());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void deleteAndUndoOnEitherTab_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("board") << false;
        QTest::newRow("history") << true;
    }

    void deleteAndUndoOnEitherTab()
    {
        QFETCH(bool, history);
        BoardFixture f;
        add(f, "a");
        const QString b = add(f, "b");
        add(f, "c");
        const QByteArray before = fileBytes(f);
        f.view.navigation()->setTab(history ? NavigationModel::Tab::history : NavigationModel::Tab::board);
        f.view.remove(b);
        // New tasks go on top, so the list was c, b, a on either tab and loses its middle row.
        QCOMPARE(shown(f), (QStringList{"c", "a"}));
        UndoBannerModel &banner = *f.view.undoBanner();
        QVERIFY(banner.shown());
        QCOMPARE(banner.messageKey(), QStringLiteral("待办已删除"));
        // The deletion's banner stays on the other tab too.
        f.view.navigation()->setTab(history ? NavigationModel::Tab::board : NavigationModel::Tab::history);
        QVERIFY(banner.shown());
        banner.undo();
        QVERIFY(!banner.shown());
        // Equal bytes mean that b came back under its old id and in its old place between c and a,
        // not as a newly added task.
        QCOMPARE(fileBytes(f), before);
    }

    // Deleted tasks live nowhere but in the banner: an undo that fails keeps them on offer
    // past the delay, so it can be tried again once the file is mended.
    void aFailedUndoKeepsTheDeletedTasksOnOffer()
    {
        BoardFixture f;
        add(f, "a");
        const QString b = add(f, "b");
        const QByteArray before = fileBytes(f);
        UndoBannerModel &banner = *f.view.undoBanner();
        // Much shorter than the 300 ms waited below, so a banner still shown by then was kept by
        // the failed undo and not by a delay that had yet to run out.
        banner.setDelay(std::chrono::milliseconds(100));
        f.view.remove(b);
        // The file as it stands without b. Mending it with the bytes from before the deletion
        // would bring b back without any undo.
        const QByteArray afterDeletion = fileBytes(f);
        f.spoilDataFile();
        banner.undo();
        QVERIFY(!f.view.errorAlert()->text().isEmpty());
        QTest::qWait(300);
        QVERIFY(banner.shown());
        QCOMPARE(banner.count(), 1);
        QFile file(f.store.fileURL());
        // Truncating drops what the spoiled file held; the size is compared because a partial
        // write would leave the file broken for the second undo.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(afterDeletion) == afterDeletion.size());
        file.close();
        banner.undo();
        QVERIFY(!banner.shown());
        QCOMPARE(fileBytes(f), before);
    }

    // There is one banner with one offer: deleting b replaces the offer to reopen a, which can't
    // be undone from the banner afterwards.
    void theLatestOfferWins()
    {
        BoardFixture f;
        const QString a = add(f, "a");
        const QString b = add(f, "b");
        f.view.toggle(a);
        QCOMPARE(f.view.undoBanner()->messageKey(), QStringLiteral("已完成待办"));
        f.view.remove(b);
        QCOMPARE(f.view.undoBanner()->messageKey(), QStringLiteral("待办已删除"));
        f.view.undoBanner()->undo();
        // Undo took back the deletion only: "a" stays completed.
        QCOMPARE(shown(f), (QStringList{"b"}));
        // Both tasks are stored; a is missing from the rows above because the board leaves out
        // completed tasks.
        QCOMPARE(f.store.items().size(), 2);
    }

    void editorDeletesItsTask()
    {
        BoardFixture f;
        const QString a = add(f, "a");
        add(f, "b");
        f.view.edit(a);
        QVERIFY(f.view.editorOpen());
        f.view.removeEdited();
        QVERIFY(!f.view.editorOpen());
        QCOMPARE(shown(f), QStringList{"b"});
        QVERIFY(f.view.undoBanner()->shown());
    }

    void deletingWhatAnotherProcessDeletedIsNoError()
    {
        BoardFixture f;
        const QString a = add(f, "a");
        // A second store over the same directory plays the other process. When the view then
        // removes a, the task is already gone, which is the result asked for, so no alert appears.
        TodoStore other(f.dir.path());
        other.remove({QUuid::fromString(a)});
        f.view.remove(a);
        QVERIFY(f.view.errorAlert()->text().isEmpty());
        QVERIFY(f.store.items().isEmpty());
    }

    void clearDoneTakesEveryCompletedTaskAndUndoesWhole()
    {
        BoardFixture f;
        const QString a = add(f, "a");
        const QString b = add(f, "b");
        add(f, "c");
        f.view.toggle(a);
        f.view.toggle(b);
        QCOMPARE(f.view.completedCount(), 2);
        // Taken after both toggles: the undo has to bring a and b back as completed tasks, not
        // reopen them.
        const QByteArray before = fileBytes(f);
        f.view.navigation()->setTab(NavigationModel::Tab::history);
        f.view.clearDone();
        QCOMPARE(shown(f), QStringList{"c"});
        QCOMPARE(f.view.completedCount(), 0);
        // The key keeps its %@ placeholder; the number to put there comes separately, from
        // count().
        QCOMPARE(f.view.undoBanner()->messageKey(), QStringLiteral("已删除 %@ 项待办"));
        QCOMPARE(f.view.undoBanner()->count(), 2);
        f.view.undoBanner()->undo();
        QCOMPARE(fileBytes(f), before);
    }

    void searchNarrowsTheHistoryOnTopOfTheFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("found");
        // Results are listed newest first, and "Café done" is added last, so it comes before "café
        // open". The match ignores case as well as accents.
        QTest::newRow("French without accents") << "cafe" << int(NavigationModel::Filter::all)
                                                << QStringList{"Café done", "café open"};
        QTest::newRow("with the open filter") << "cafe" << int(NavigationModel::Filter::pending) << QStringList{"café open"};
        QTest::newRow("Simplified finds Traditional") << "会议" << int(NavigationModel::Filter::all) << QStringList{"開會議"};
        QTest::newRow("Korean") << "회의" << int(NavigationModel::Filter::all) << QStringList{"팀 회의"};
        QTest::newRow("nothing matches") << "zzz" << int(NavigationModel::Filter::all) << QStringList{};
    }

    void searchNarrowsTheHistoryOnTopOfTheFilter()
    {
        QFETCH(QString, search);
        QFETCH(int, filter);
        QFETCH(QStringList, found);
        BoardFixture f;
        add(f, "팀 회의");
        add(f, "開會議");
        add(f, "café open");
        // The last task is completed as it is added, which makes it the one that the open filter
        // hides.
        f.view.toggle(add(f, "Café done"));
        f.view.navigation()->setFilter(NavigationModel::Filter(filter));
        f.view.find();
        QCOMPARE(f.view.navigation()->tab(), NavigationModel::Tab::history);
        f.view.navigation()->setSearch(search);
        QCOMPARE(shown(f), found);
        // During a search the count follows the rows found, filter included: "cafe" among the open
        // tasks gives 1, not 2.
        QCOMPARE(f.view.count(), found.size());
        f.view.navigation()->setSearch(QString());
        // Without a search the count takes in the whole history and ignores the filter, so it is 4
        // even in the data row whose open filter hides "Café done".
        QCOMPARE(f.view.count(), 4);
    }

    void anUnreadableFileShowsTheLoadIssueUntilItIsGoodAgain()
    {
        BoardFixture f;
        add(f, "a");
        const QByteArray good = fileBytes(f);
        QSignalSpy words(&f.view, &NoteView::wordsChanged);
        f.spoilDataFile();
        f.store.refresh();
        QVERIFY(!f.view.loadIssue().isEmpty());
        QCOMPARE(words.size(), 1);
        // A failed reading leaves the tasks loaded earlier in the list, beside the issue, rather
        // than an empty board.
        QCOMPARE(shown(f), QStringList{"a"});
        QFile file(f.store.fileURL());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(good);
        // QFile buffers what is written; closing puts the bytes on disk before the refresh.
        file.close();
        f.store.refresh();
        QVERIFY(f.view.loadIssue().isEmpty());
    }
};

QTEST_MAIN(TestDeleteAndSearch)
#include "TestDeleteAndSearch.moc"
