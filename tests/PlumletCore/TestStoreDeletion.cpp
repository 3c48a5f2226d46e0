/*
 * Runs deletions and their undo against a four-task board, comparing the store's lists with what
 * the data file holds. remove and removeCompletedBefore return RemovedTask entries, and handing
 * these to putBack restores the tasks with their ids, times and places. Some tests open a second
 * store on the same folder to play another copy of the app. Others compare inodes to show that a
 * call which changes nothing doesn't rewrite the file.
 */
#include "StoreTestSupport.h"

// Deleting tasks, alone or in bulk, and putting them back where they were.
class TestStoreDeletion : public QObject {
    Q_OBJECT

private:
    DataDirectories m_directories;

    // A board a, b, c, d (top to bottom), optionally reordered so the file holds a board order.
    struct FourTasks {
        std::unique_ptr<TodoStore> store;
        // Keyed by the text each task was created with; an edit changes the text but not the id.
        QMap<QString, QUuid> ids;
    };

    // New tasks go to the top, so they are added from d to a. Each call uses a fresh folder.
    FourTasks fourTasks(bool withBoardOrder)
    {
        FourTasks board{std::make_unique<TodoStore>(m_directories.fresh(), tickingClock()), {}};
        for (const QString &text : {QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")})
            board.ids.insert(text, board.store->add(text, TodoPriority::normal, std::nullopt).id);
        if (withBoardOrder) {
            // Moving a task onto its own place stores the order without changing it.
            board.store->movePending(board.ids["b"], board.ids["a"], true);
        }
        return board;
    }

    // A name that isn't on the board gives a random id, which stands for a task the store doesn't
    // know.
    QList<QUuid> idsOf(const FourTasks &board, const QStringList &names)
    {
        QList<QUuid> result;
        for (const QString &name : names)
            result.append(board.ids.value(name, QUuid::createUuid()));
        return result;
    }

private slots:
    void initTestCase() { QVERIFY(m_directories.isValid()); }

    void deleteAndPutBack_data()
    {
        QTest::addColumn<bool>("withBoardOrder");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QStringList>("left");
        // Each selection runs twice, because a task's place comes from a stored order in one case
        // and from the newest-first rule in the other.
        for (const bool order : {false, true}) {
            const char *how = order ? "stored order" : "newest first";
            QTest::addRow("%s: the top task", how) << order << QStringList{"a"} << QStringList{"b", "c", "d"};
            QTest::addRow("%s: a middle task", how) << order << QStringList{"c"} << QStringList{"a", "b", "d"};
            QTest::addRow("%s: the last task", how) << order << QStringList{"d"} << QStringList{"a", "b", "c"};
            QTest::addRow("%s: two neighbours", how) << order << QStringList{"b", "c"} << QStringList{"a", "d"};
            // Named against board order on purpose: the places to go back to can't depend on the
            // order of the request.
            QTest::addRow("%s: two apart", how) << order << QStringList{"d", "a"} << QStringList{"b", "c"};
            QTest::addRow("%s: every task", how) << order << QStringList{"a", "b", "c", "d"} << QStringList{};
        }
    }

    void deleteAndPutBack()
    {
        QFETCH(bool, withBoardOrder);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, left);
        FourTasks board = fourTasks(withBoardOrder);
        const QList<TodoItem> itemsBefore = board.store->items();
        const QByteArray bytesBefore = bytesOf(board.store->fileURL());

        // The deletion is checked twice, in the store's own list and in the file decoded afresh,
        // so a change that stayed in memory would be noticed.
        const QList<RemovedTask> removed = board.store->remove(idsOf(board, deleted));
        QCOMPARE(removed.size(), deleted.size());
        QCOMPARE(texts(board.store->pendingItems()), left);
        QCOMPARE(texts(Archive::decode(bytesOf(board.store->fileURL())).boardItems()), left);

        board.store->putBack(removed);
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"a", "b", "c", "d"}));
        // Same ids and times, and the file exactly as before.
        QCOMPARE(board.store->items(), itemsBefore);
        // Equal bytes also mean that a board without a stored order hasn't gained one from the
        // round trip.
        QCOMPARE(bytesOf(board.store->fileURL()), bytesBefore);
    }

    void deletingWhatIsAlreadyGoneIsNoError()
    {
        FourTasks board = fourTasks(true);
        const QUuid b = board.ids["b"];
        TodoStore other(QFileInfo(board.store->fileURL()).absolutePath(), tickingClock());
        // The first store isn't told of this and still lists b, so its own remove below has to
        // work from the file's current content. It then returns c alone and drops b from its list
        // as well.
        QCOMPARE(other.remove({b}).size(), 1);

        const QList<RemovedTask> removed = board.store->remove({b, board.ids["c"]});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().task.text, QStringLiteral("c"));
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"a", "d"}));
    }

    void deletingNothingLeavesTheFileAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("an id another copy deleted meanwhile") << "gone elsewhere";
        QTest::newRow("an empty selection") << "empty selection";
        QTest::newRow("no task completed before the cutoff") << "nothing done";
        QTest::newRow("putting back tasks that are back already") << "put back twice";
    }

    void deletingNothingLeavesTheFileAlone()
    {
        // `how` is used twice: first to prepare the state, then to choose the call that must
        // change nothing.
        QFETCH(QString, how);
        FourTasks board = fourTasks(true);
        const QString file = board.store->fileURL();
        const QUuid b = board.ids["b"];
        QList<RemovedTask> removed;
        if (how == "gone elsewhere") {
            TodoStore other(QFileInfo(file).absolutePath(), tickingClock());
            other.remove({b});
        } else if (how == "put back twice") {
            removed = board.store->remove({b});
            board.store->putBack(removed);
        }
        // Taken only after the preparation, whose own deletions and undo replace the file.
        const ino_t before = inodeOf(file);
        const QByteArray bytesBefore = bytesOf(file);
        // inodeOf gives 0 for a missing file, and two zeros would pass as "unchanged" below.
        QVERIFY(before != 0);

        if (how == "nothing done")
            QVERIFY(board.store->removeCompletedBefore(currentInstant()).isEmpty());
        else if (how == "put back twice")
            board.store->putBack(removed);
        else
            QVERIFY(board.store->remove(how == "empty selection" ? QList<QUuid>{} : QList<QUuid>{b}).isEmpty());

        QCOMPARE(inodeOf(file), before);
        QCOMPARE(bytesOf(file), bytesBefore);
        // The lists still show what the file holds, another copy's deletion included.
        QCOMPARE(texts(board.store->pendingItems()), texts(Archive::decode(bytesBefore).boardItems()));
        // A deletion that does take a task out replaces the file.
        QCOMPARE(board.store->remove({board.ids["a"]}).size(), 1);
        // Shows that the inode comparison above can fail: a real deletion does give the file a new
        // one.
        QVERIFY(inodeOf(file) != before);
    }

    void deletingOnAFirstStartCreatesNoFile()
    {
        // The folder doesn't exist yet. A missing file counts as an empty list here, not as an
        // issue, and a deletion that finds nothing must not create it.
        const QString directory = m_directories.fresh();
        TodoStore store(directory, tickingClock());
        QVERIFY(store.remove({QUuid::createUuid()}).isEmpty());
        QVERIFY(store.removeCompletedBefore(currentInstant()).isEmpty());
        QVERIFY(!QFileInfo::exists(store.fileURL()));
        QVERIFY(!store.loadIssue());
    }

    void putBackKeepsATaskThatCameBack()
    {
        FourTasks board = fourTasks(false);
        const QList<RemovedTask> removed = board.store->remove({board.ids["b"]});
        board.store->putBack(removed);
        // The id stays the same, so the second putBack can see that the task is present and leave
        // the edited one alone.
        board.store->update(board.ids["b"], QStringLiteral("b edited"), TodoPriority::high, std::nullopt);
        // Undoing twice must not make a second task with the same id, nor undo the edit.
        board.store->putBack(removed);
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"a", "b edited", "c", "d"}));
    }

    void putBackFindsItsPlaceAfterOtherChanges()
    {
        FourTasks board = fourTasks(true);
        // b was second, with c after it. Both facts matter below: the follower is tried first, the
        // position after that.
        const QList<RemovedTask> removed = board.store->remove({board.ids["b"]});
        // Meanwhile its follower moved to the top and a new task arrived.
        board.store->movePending(board.ids["c"], board.ids["a"], false);
        board.store->add(QStringLiteral("new"), TodoPriority::normal, std::nullopt);
        board.store->putBack(removed);
        // The move gave c, a, d and the new task went on top. b returns right before c, to second
        // place here; had c stayed below a, b would be third.
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"new", "b", "c", "a", "d"}));

        // With its follower gone as well, it goes back to its old position.
        const QList<RemovedTask> again = board.store->remove({board.ids["b"]});
        board.store->remove({board.ids["c"]});
        board.store->putBack(again);
        // b was again second, before c. With c gone the rest is new, a, d, so b goes in at that
        // second place, ahead of a.
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"new", "b", "a", "d"}));
    }

    void completedTasksComeBackCompleted()
    {
        FourTasks board = fourTasks(true);
        board.store->setCompleted(board.ids["c"], true);
        // Completing a task leaves it where it is in items(), so c is still the third entry, index
        // 2.
        const TodoItem done = board.store->items().at(2);
        QCOMPARE(done.text, QStringLiteral("c"));
        QVERIFY(done.completedAt);
        board.store->putBack(board.store->remove({done.id}));
        // Compares the whole task, completion time included, at its old index. Reopening it then
        // puts it back between b and d on the board.
        QCOMPARE(board.store->items().at(2), done);
        board.store->setCompleted(done.id, false);
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"a", "b", "c", "d"}));
    }

    void removesCompletedBeforeACutoff()
    {
        FourTasks board = fourTasks(true);
        board.store->setCompleted(board.ids["a"], true);
        board.store->setCompleted(board.ids["c"], true);
        board.store->setCompleted(board.ids["d"], true);
        // The tick clock completed a, then c, then d: a cutoff just after c's time takes a and c.
        Instant cutoff{};
        for (const TodoItem &task : board.store->items()) {
            // The clock moves a whole second per reading, so half a second past c's time still
            // falls before d's: with c done at 100 and d at 101, the cutoff is 100.5.
            if (task.text == QStringLiteral("c"))
                cutoff = *task.completedAt + Seconds(0.5);
        }
        const QList<RemovedTask> removed = board.store->removeCompletedBefore(cutoff);
        QStringList removedTexts;
        for (const RemovedTask &entry : removed)
            removedTexts.append(entry.task.text);
        // b is still open and d was completed after the cutoff, so both stay, and a second call
        // with the same cutoff finds nothing.
        QCOMPARE(removedTexts, (QStringList{"a", "c"}));
        QCOMPARE(texts(board.store->items()), (QStringList{"b", "d"}));
        QCOMPARE(board.store->removeCompletedBefore(cutoff).size(), 0);

        board.store->putBack(removed);
        QCOMPARE(board.store->items().size(), 4);
        board.store->setCompleted(board.ids["a"], false);
        board.store->setCompleted(board.ids["c"], false);
        // d is back in no list of open tasks, as it was never reopened; a and c take their old
        // places around b.
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"a", "b", "c"}));
    }

    void refusedWhileTheFileCantBeRead()
    {
        const QString directory = m_directories.fresh();
        QDir().mkpath(directory);
        QVERIFY(writeBytes(directory + "/todos.json", "{broken"));
        TodoStore store(directory, tickingClock());
        // An id that doesn't exist is no error on a readable file, but here the store can't tell
        // what the file holds, so even such a deletion is refused.
        QCOMPARE(failureOf([&] { store.remove({QUuid::createUuid()}); }), StorageError::Case::read);
        QCOMPARE(failureOf([&] { store.removeCompletedBefore(currentInstant()); }), StorageError::Case::read);
        // The unreadable bytes must survive both refusals; writing a new list over them would lose
        // whatever could still be recovered.
        QCOMPARE(bytesOf(directory + "/todos.json"), QByteArray("{broken"));
    }
};

QTEST_GUILESS_MAIN(TestStoreDeletion)
#include "TestStoreDeletion.moc"
