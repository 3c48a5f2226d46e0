#include "StoreTestSupport.h"

#include <QStandardPaths>

class TestTodoStore : public QObject {
    Q_OBJECT

private:
    DataDirectories m_directories;

private slots:
    void initTestCase()
    {
        QVERIFY(m_directories.isValid());
        // The row without an environment value never sets the variable itself, so a value
        // inherited from the shell would change its result.
        qunsetenv("PLUMLET_DATA_DIR");
    }

    void resolvesDataDirectory_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("environmentSet");
        QTest::addColumn<QString>("expected");
        // Worked out at run time, because the data location and the working directory differ
        // between machines.
        const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Plumlet";
        const QString cwd = QDir::currentPath();
        QTest::newRow("given directory wins") << "/srv/notes" << "/elsewhere" << true << "/srv/notes";
        QTest::newRow("environment, absolute") << QString() << "/tmp/plumlet-env" << true << "/tmp/plumlet-env";
        QTest::newRow("environment, relative to working directory") << QString() << "notes/here" << true
                                                                  << cwd + "/notes/here";
        // A variable that is set but empty counts as unset, so it doesn't resolve to the working
        // directory.
        QTest::newRow("environment empty") << QString() << "" << true << fallback;
        QTest::newRow("environment unset") << QString() << "" << false << fallback;
    }

    void resolvesDataDirectory()
    {
        QFETCH(QString, given);
        QFETCH(QString, environment);
        QFETCH(bool, environmentSet);
        QFETCH(QString, expected);
        if (environmentSet)
            qputenv("PLUMLET_DATA_DIR", environment.toUtf8());
        // A null string in the row stands for no directory given, and only then does the
        // environment get a say.
        const QString resolved = TodoStore::resolveDirectory(given.isNull() ? std::nullopt : std::optional(given));
        // Cleared before the comparison, as a failing QCOMPARE returns at once and would leak the
        // value into later rows.
        qunsetenv("PLUMLET_DATA_DIR");
        QCOMPARE(resolved, expected);
    }

    void firstAddCreatesDirectoryAndFile()
    {
        const QString directory = m_directories.fresh() + "/nested/deeper";
        TodoStore store(directory, tickingClock());
        QVERIFY(!store.loadIssue());
        QVERIFY(store.items().isEmpty());
        // Opening a store leaves the disk alone. The first add creates the whole nested path.
        QVERIFY(!QFileInfo::exists(directory));
        QCOMPARE(store.fileURL(), directory + "/todos.json");

        const TodoItem added = store.add(QStringLiteral("buy milk"), TodoPriority::high, std::nullopt);
        const QByteArray bytes = bytesOf(store.fileURL());
        // The key is left out of the file as long as no move has stored an order.
        QVERIFY(!bytes.contains("boardOrder"));
        const Archive onDisk = Archive::decode(bytes);
        QCOMPARE(onDisk.version, 1);
        QCOMPARE(onDisk.items, QList<TodoItem>{added});
        QCOMPARE(store.items(), QList<TodoItem>{added});
        QCOMPARE(store.pendingItems(), QList<TodoItem>{added});
        // The creation time comes from the clock passed to the constructor, which makes the exact
        // value predictable.
        QCOMPARE(added.createdAt, instantFromSeconds(1765000001));
        QVERIFY(!added.completedAt);
    }

    // A null string in "stored" means that the text must be refused. It has to be QString() and
    // not "", because cleansText() decides with isNull().
    void cleansText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("spaces and a trailing line break") << "  buy milk  \n" << "buy milk";
        QTest::newRow("tabs, ideographic space, paragraph separator") << "\t\u3000call mom\u2029" << "call mom";
        QTest::newRow("no-break and em spaces, NEL") << "\u00A0\u2003pay rent\u0085" << "pay rent";
        QTest::newRow("inner white space stays") << " two\n lines  here " << "two\n lines  here";
        // Unicode classes U+200B as a format character, not as white space, so it counts as
        // content even at the edge of a text.
        QTest::newRow("zero-width space is not white space") << "\u200Bx" << "\u200Bx";
        QTest::newRow("only spaces") << "     " << QString();
        QTest::newRow("only line breaks") << "\n\r\n\u2028" << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void cleansText()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        TodoStore store(m_directories.fresh(), tickingClock());
        if (stored.isNull()) {
            QCOMPARE(failureOf([&] { store.add(text, TodoPriority::normal, std::nullopt); }), StorageError::Case::emptyText);
            // The text is refused before anything is written, so no file appears.
            QVERIFY(!QFileInfo::exists(store.fileURL()));
            QVERIFY(store.items().isEmpty());
            return;
        }
        const TodoItem added = store.add(text, TodoPriority::normal, std::nullopt);
        QCOMPARE(added.text, stored);
        QCOMPARE(Archive::decode(bytesOf(store.fileURL())).items.first().text, stored);

        // Editing cleans text the same way as adding. The extra line break in front is trimmed
        // too, and the new priority makes this a real change.
        store.update(added.id, QStringLiteral("\n") + text, TodoPriority::high, std::nullopt);
        QCOMPARE(store.items().first().text, stored);
        const QByteArray before = bytesOf(store.fileURL());
        QCOMPARE(failureOf([&] { store.update(added.id, QStringLiteral(" \n"), TodoPriority::low, std::nullopt); }),
                 StorageError::Case::emptyText);
        QCOMPARE(bytesOf(store.fileURL()), before);
    }

    void updateKeepsCreationAndCompletion()
    {
        TodoStore store(m_directories.fresh(), tickingClock());
        const TodoItem added = store.add(QStringLiteral("draft"), TodoPriority::low, instantFromSeconds(1766000000));
        store.setCompleted(added.id, true);
        const TodoItem completed = store.items().first();
        // The edit replaces the deadline along with the text, so passing nullopt clears the one
        // set above instead of keeping it. The creation and completion times are not part of an
        // edit.
        store.update(added.id, QStringLiteral("final"), TodoPriority::high, std::nullopt);
        const TodoItem updated = store.items().first();
        QCOMPARE(updated.text, QStringLiteral("final"));
        QCOMPARE(updated.priority, TodoPriority::high);
        QVERIFY(!updated.dueAt);
        QCOMPARE(updated.createdAt, added.createdAt);
        QCOMPARE(updated.completedAt, completed.completedAt);
    }

    void completingTwiceKeepsFirstTime()
    {
        TodoStore store(m_directories.fresh(), tickingClock());
        const TodoItem added = store.add(QStringLiteral("once"), TodoPriority::normal, std::nullopt);
        store.setCompleted(added.id, true);
        const auto first = store.items().first().completedAt;
        QVERIFY(first);
        // Completing again is accepted without an error but keeps the first time. Only reopening
        // clears it.
        store.setCompleted(added.id, true);
        QCOMPARE(store.items().first().completedAt, first);
        QVERIFY(store.pendingItems().isEmpty());
        store.setCompleted(added.id, false);
        QVERIFY(!store.items().first().completedAt);
        QCOMPARE(store.pendingItems().size(), 1);
    }

    void newTaskTopsTheBoard()
    {
        Board board(m_directories.fresh());
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"a", "b", "c"}));
        // With true the task lands behind its target, so a, b, c becomes b, c, a.
        board.store->movePending(board.ids["a"], board.ids["c"], true);
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"b", "c", "a"}));
        // A new task goes to the front of the stored order as well, giving new, b, c, a. The order
        // of items() ignores moves and stays new, a, b, c.
        board.store->add(QStringLiteral("new"), TodoPriority::normal, std::nullopt);
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"new", "b", "c", "a"}));
        QCOMPARE(texts(board.store->items()), (QStringList{"new", "a", "b", "c"}));
    }

    void reopenedTaskReturnsToItsPlace_data()
    {
        QTest::addColumn<bool>("withBoardOrder");
        QTest::newRow("newest first, no stored order") << false;
        QTest::newRow("stored board order") << true;
    }

    void reopenedTaskReturnsToItsPlace()
    {
        QFETCH(bool, withBoardOrder);
        Board board(m_directories.fresh());
        QStringList expected{"a", "b", "c"};
        if (withBoardOrder) {
            // Placing c before a gives c, a, b and stores that order in the file.
            board.store->movePending(board.ids["c"], board.ids["a"], false);
            expected = {"c", "a", "b"};
        }
        QCOMPARE(texts(board.store->pendingItems()), expected);
        // Without a stored order this is b, and with one it is a. Completing a leaves c, b, and
        // reopening it must give c, a, b again, so a completed task keeps its place in the order.
        const QUuid second = board.store->pendingItems()[1].id;
        board.store->setCompleted(second, true);
        QCOMPARE(board.store->pendingItems().size(), 2);
        board.store->setCompleted(second, false);
        QCOMPARE(texts(board.store->pendingItems()), expected);
    }

    void movesOnTheBoard_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QStringList>("board");
        QTest::newRow("a before c") << "a" << "c" << false << QStringList{"b", "a", "c"};
        QTest::newRow("a after c") << "a" << "c" << true << QStringList{"b", "c", "a"};
        QTest::newRow("c before a") << "c" << "a" << false << QStringList{"c", "a", "b"};
        QTest::newRow("c after a") << "c" << "a" << true << QStringList{"a", "c", "b"};
        QTest::newRow("b after a stays") << "b" << "a" << true << QStringList{"a", "b", "c"};
        // No task of the board is called "x". Unknown ids are ignored rather than reported as
        // missingItem, which setCompleted and update do.
        QTest::newRow("unknown task changes nothing") << "x" << "a" << false << QStringList{"a", "b", "c"};
        QTest::newRow("unknown target changes nothing") << "a" << "x" << true << QStringList{"a", "b", "c"};
    }

    void movesOnTheBoard()
    {
        QFETCH(QString, moved);
        QFETCH(QString, target);
        QFETCH(bool, after);
        QFETCH(QStringList, board);
        Board abc(m_directories.fresh());
        // A name missing from the ids falls back to a random id, which stands for a task the store
        // doesn't know.
        abc.store->movePending(abc.ids.value(moved, QUuid::createUuid()), abc.ids.value(target, QUuid::createUuid()), after);
        QCOMPARE(texts(abc.store->pendingItems()), board);
        // The order has to hold for the next reader of the file too, not just in this store's
        // memory.
        QCOMPARE(texts(Archive::decode(bytesOf(abc.store->fileURL())).boardItems()), board);
    }

    void moveOntoItselfWritesNothing()
    {
        Board abc(m_directories.fresh());
        // With the file gone, a write would show up as a new file, and a fresh read would empty
        // the lists. Neither happens, so a move onto itself ends before the file is looked at.
        QFile::remove(abc.store->fileURL());
        abc.store->movePending(abc.ids["a"], abc.ids["a"], true);
        QVERIFY(!QFileInfo::exists(abc.store->fileURL()));
        QCOMPARE(texts(abc.store->pendingItems()), (QStringList{"a", "b", "c"}));
    }

    void movesAroundCompletedTasksChangeNothing_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("target");
        QTest::newRow("relative to a completed task") << "a" << "b";
        QTest::newRow("moving a completed task") << "b" << "c";
    }

    void movesAroundCompletedTasksChangeNothing()
    {
        QFETCH(QString, moved);
        QFETCH(QString, target);
        Board abc(m_directories.fresh());
        abc.store->setCompleted(abc.ids["b"], true);
        // An outside edit shows that the file is rewritten even though the board stays.
        QByteArray bytes = bytesOf(abc.store->fileURL());
        // The extra key is ignored on reading and lost on writing, so its absence later proves a
        // rewrite. The search text must match the spacing of the written file, or nothing gets
        // marked.
        bytes.replace("\"version\": 1", "\"version\": 1, \"stray\": 0");
        QVERIFY(writeBytes(abc.store->fileURL(), bytes));
        abc.store->movePending(abc.ids[moved], abc.ids[target], true);
        QCOMPARE(texts(abc.store->pendingItems()), (QStringList{"a", "c"}));
        QVERIFY(!bytesOf(abc.store->fileURL()).contains("stray"));
        // The move had no effect on the board, so the rewrite must not store an order either.
        QVERIFY(!bytesOf(abc.store->fileURL()).contains("boardOrder"));
    }

    void editsThatChangeNothingLeaveTheFileAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("completing a completed task") << "complete again";
        QTest::newRow("reopening an open task") << "reopen open";
        QTest::newRow("editing to the same text, priority and deadline") << "same edit";
        QTest::newRow("moving a task to where it is") << "same place";
    }

    void editsThatChangeNothingLeaveTheFileAlone()
    {
        QFETCH(QString, how);
        Board abc(m_directories.fresh());
        const QString file = abc.store->fileURL();
        // Sets up the state that the rows repeat: b has this priority and deadline, c is
        // completed, and the board reads a, b.
        abc.store->update(abc.ids["b"], QStringLiteral("b"), TodoPriority::high, instantFromSeconds(1766000000));
        abc.store->setCompleted(abc.ids["c"], true);
        // Stores a board order, so that a move which keeps it has nothing to add.
        abc.store->movePending(abc.ids["b"], abc.ids["a"], true);
        // Replacing a file gives it another inode, even when the bytes are the same. An equal
        // inode therefore shows that no write took place, which comparing bytes alone could not.
        const ino_t before = inodeOf(file);
        const QByteArray bytesBefore = bytesOf(file);
        QVERIFY(bytesBefore.contains("boardOrder"));

        // Each branch asks for what is already so. The text " b " equals "b" once it is cleaned,
        // and a already stands before b.
        if (how == "complete again")
            abc.store->setCompleted(abc.ids["c"], true);
        else if (how == "reopen open")
            abc.store->setCompleted(abc.ids["a"], false);
        else if (how == "same edit")
            abc.store->update(abc.ids["b"], QStringLiteral(" b "), TodoPriority::high, instantFromSeconds(1766000000));
        else
            abc.store->movePending(abc.ids["a"], abc.ids["b"], false);

        QCOMPARE(inodeOf(file), before);
        QCOMPARE(bytesOf(file), bytesBefore);
        QCOMPARE(texts(abc.store->pendingItems()), (QStringList{"a", "b"}));
        // An edit that does change the task replaces the file.
        abc.store->update(abc.ids["b"], QStringLiteral("b"), TodoPriority::low, instantFromSeconds(1766000000));
        QVERIFY(inodeOf(file) != before);
    }

    void firstMoveStoresEveryId()
    {
        Board abc(m_directories.fresh());
        abc.store->setCompleted(abc.ids["b"], true);
        abc.store->movePending(abc.ids["c"], abc.ids["a"], false);
        const Archive onDisk = Archive::decode(bytesOf(abc.store->fileURL()));
        QVERIFY(onDisk.boardOrder);
        // The completed b is stored as well, though it isn't on the board. Its place is then known
        // when it is reopened.
        QCOMPARE(*onDisk.boardOrder, (QList<QUuid>{abc.ids["c"], abc.ids["a"], abc.ids["b"]}));
        QCOMPARE(texts(abc.store->pendingItems()), (QStringList{"c", "a"}));
    }

    void otherWritersChangesSurvive()
    {
        const QString directory = m_directories.fresh();
        TodoStore first(directory, tickingClock());
        TodoStore second(directory, tickingClock());
        first.add(QStringLiteral("from first"), TodoPriority::normal, std::nullopt);
        // A change starts from the file and not from the store's own list, so second writes both
        // tasks. The first store still shows 1 until its own next change reads the file again and
        // brings it to 3.
        second.add(QStringLiteral("from second"), TodoPriority::normal, std::nullopt);
        QCOMPARE(second.items().size(), 2);
        QCOMPARE(first.items().size(), 1);
        first.add(QStringLiteral("first again"), TodoPriority::normal, std::nullopt);
        QCOMPARE(first.items().size(), 3);
    }

    void signalsJustBeforeTheListsChange()
    {
        TodoStore store(m_directories.fresh(), tickingClock());
        QList<qsizetype> sizesSeen;
        // The slot runs inside the emit, since both objects live in the same thread, and so it
        // sees the list before the change: 0 tasks at the first add and 1 at the second.
        connect(&store, &TodoStore::willChange, this, [&] { sizesSeen.append(store.items().size()); });
        store.add(QStringLiteral("one"), TodoPriority::normal, std::nullopt);
        store.add(QStringLiteral("two"), TodoPriority::normal, std::nullopt);
        QCOMPARE(sizesSeen, (QList<qsizetype>{0, 1}));
        // Changes that fail must not announce anything, so the count stays at 2.
        QVERIFY(failureOf([&] { store.add(QStringLiteral(" "), TodoPriority::normal, std::nullopt); }));
        QVERIFY(failureOf([&] { store.setCompleted(QUuid::createUuid(), true); }));
        QCOMPARE(sizesSeen.size(), 2);
    }

    void signalsOnceRightAfterEachChange()
    {
        TodoStore store(m_directories.fresh(), tickingClock());
        QList<qsizetype> sizesSeen;
        // Here the slot sees the finished state. The open tasks number 1 and 2 after the adds,
        // still 2 after the move, and 1 once "two" is completed.
        connect(&store, &TodoStore::changed, this, [&] { sizesSeen.append(store.pendingItems().size()); });
        const QUuid one = store.add(QStringLiteral("one"), TodoPriority::normal, std::nullopt).id;
        QCOMPARE(sizesSeen, (QList<qsizetype>{1}));
        const QUuid two = store.add(QStringLiteral("two"), TodoPriority::normal, std::nullopt).id;
        // A move that alters the board signals like any other change, although the number of tasks
        // stays the same.
        store.movePending(one, two, false);
        store.setCompleted(two, true);
        QCOMPARE(sizesSeen, (QList<qsizetype>{1, 2, 2, 1}));
        QVERIFY(failureOf([&] { store.add(QStringLiteral(" "), TodoPriority::normal, std::nullopt); }));
        QVERIFY(failureOf([&] { store.setCompleted(QUuid::createUuid(), true); }));
        QCOMPARE(sizesSeen.size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestTodoStore)
#include "TestTodoStore.moc"
