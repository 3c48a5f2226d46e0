/*
 * Checks the drop side of row reordering by direct calls, with no window and no real drag. Each
 * RowDrop is given a session held by the test, which records the dragged task, the row under the
 * pointer and the half it is in. Updates and exits rewrite that target, and an accepted drop
 * empties the session at once and reports the move later, from the event loop. The last two tests
 * take the same path through TaskDragState, which keeps the session itself, takes ids as text and
 * announces a move by signal.
 */
#include "board/RowDrop.h"
#include "board/TaskDragState.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Letters among the digits make a change of case visible in this id; the other two are digits
// only.
const QUuid dragged = QUuid::fromString(QStringLiteral("{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}"));
const QUuid row = QUuid::fromString(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
const QUuid other = QUuid::fromString(QStringLiteral("{99999999-8888-4777-8666-555555555555}"));

QStringList ours() { return {TaskDragSession::mimeType()}; }

} // namespace

// Qt Test runs a slot that has a _data twin once for each row of its table. Every test builds its
// own session, so none depends on what another left behind.
class TestRowDrop : public QObject {
    Q_OBJECT

private slots:
    void payloadIsUpperCaseUuidText()
    {
        // The wire form is the 36 character text without braces, and reading it back must give the
        // same id.
        const QByteArray payload = TaskDragSession::payload(dragged);
        QCOMPARE(payload, QByteArray("0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9"));
        QCOMPARE(TaskDragSession::idFromPayload(payload), std::optional<QUuid>(dragged));
    }

    void payloadParsing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("isId");
        QTest::newRow("lower case") << QByteArray("0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9") << true;
        // QUuid::fromString also returns the nil id when it fails, so success has to be read from
        // the optional, not from isNull().
        QTest::newRow("nil uuid") << QByteArray("00000000-0000-0000-0000-000000000000") << true;
        // QUuid::fromString reads the braced form too, so refusing it takes a check beyond that
        // call.
        QTest::newRow("braced") << QByteArray("{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}") << false;
        QTest::newRow("no hyphens") << QByteArray("0F1E2D3C4B5A49788695A4B3C2D1E0F9") << false;
        QTest::newRow("trailing newline") << QByteArray("0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9\n") << false;
        QTest::newRow("text") << QByteArray("buy milk") << false;
        // A hex escape runs on through any hex digits after it; here the backslash or the hyphen
        // ends each one.
        QTest::newRow("invalid utf-8") << QByteArray("\xff\xfe\x80-4B5A-4978-8695-A4B3C2D1E0F9") << false;
        // Length and hyphens are right and only the last character is wrong, so checking the shape
        // alone would let it through.
        QTest::newRow("not hex") << QByteArray("0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0FZ") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void payloadParsing()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, isId);
        // Only whether an id came out is compared; the round trip above checks its value.
        QCOMPARE(TaskDragSession::idFromPayload(data).has_value(), isId);
    }

    void validation_data()
    {
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own drag of own type") << true << ours() << true;
        QTest::newRow("own type among others") << true << QStringList{"text/plain", TaskDragSession::mimeType()} << true;
        QTest::newRow("file from another application") << true << QStringList{"text/uri-list"} << false;
        QTest::newRow("plain text") << true << QStringList{"text/plain"} << false;
        // The format alone is not enough: without a session there is no task to move.
        QTest::newRow("own type without a drag in progress") << false << ours() << false;
        QTest::newRow("nothing offered") << true << QStringList{} << false;
    }

    void validation()
    {
        QFETCH(bool, dragging);
        QFETCH(QStringList, formats);
        QFETCH(bool, accepted);
        std::optional<TaskDragSession> session;
        if (dragging)
            session = TaskDragSession{dragged, std::nullopt, false};
        // The RowDrop works on the test's own session, not a copy, so the session is declared
        // first and outlives it.
        RowDrop drop(row, 40, session, [](const QUuid &, bool) {}, this);
        QCOMPARE(drop.validateDrop(formats), accepted);
    }

    void droppingMovesBeforeOrAfter_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("after");
        // The row is 40 high, so the side turns at 20: 19.99 still means before, 20.0 already
        // means after.
        QTest::newRow("top edge") << 0.0 << false;
        QTest::newRow("upper half") << 12.0 << false;
        QTest::newRow("just above the middle") << 19.99 << false;
        QTest::newRow("exactly the middle") << 20.0 << true;
        QTest::newRow("lower half") << 31.0 << true;
        QTest::newRow("bottom edge") << 40.0 << true;
    }

    void droppingMovesBeforeOrAfter()
    {
        QFETCH(double, y);
        QFETCH(bool, after);
        std::optional<TaskDragSession> session = TaskDragSession{dragged, std::nullopt, false};
        QList<std::pair<QUuid, bool>> accepted;
        RowDrop drop(row, 40, session, [&](const QUuid &source, bool a) { accepted.append({source, a}); }, this);

        drop.dropUpdated(y);
        QCOMPARE(session->target, std::optional<QUuid>(row));
        QCOMPARE(session->after, after);

        // The session is already empty when this returns, so the later callback cannot take the
        // task or the side from it.
        QVERIFY(drop.performDrop(y, ours(), TaskDragSession::payload(dragged)));
        QVERIFY(!session.has_value());
        QVERIFY(accepted.isEmpty()); // the store is called after the drop event, not inside it
        // Runs the event loop until the callback has come; on a timeout the test returns here,
        // before first() is called on an empty list.
        QTRY_COMPARE(accepted.size(), 1);
        QCOMPARE(accepted.first(), std::make_pair(dragged, after));
    }

    void markFollowsThePointerAndLeavesWithIt()
    {
        std::optional<TaskDragSession> session = TaskDragSession{dragged, std::nullopt, false};
        RowDrop first(row, 40, session, [](const QUuid &, bool) {}, this);
        // Both rows share one session, so at most one of them can be the target. Each has its own
        // middle: 20 for the first, 15 for this one.
        RowDrop second(other, 30, session, [](const QUuid &, bool) {}, this);

        first.dropUpdated(5);
        QCOMPARE(session, std::optional(TaskDragSession{dragged, row, false}));
        first.dropUpdated(25);
        QCOMPARE(session, std::optional(TaskDragSession{dragged, row, true}));
        // The new row is entered before the old one is left, so the late exit below must not wipe
        // the new target.
        second.dropUpdated(2);
        QCOMPARE(session, std::optional(TaskDragSession{dragged, other, false}));

        first.dropExited(); // a row that is not the target leaves the mark alone
        QCOMPARE(session, std::optional(TaskDragSession{dragged, other, false}));
        second.dropExited();
        QCOMPARE(session, std::optional(TaskDragSession{dragged, std::nullopt, false}));
    }

    void updatesWithoutADragChangeNothing()
    {
        // An update over a row must not create a session; only the start of a drag does.
        std::optional<TaskDragSession> session;
        RowDrop drop(row, 40, session, [](const QUuid &, bool) {}, this);
        drop.dropUpdated(10);
        drop.dropExited();
        QVERIFY(!session.has_value());
    }

    void refusedDrops_data()
    {
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<bool>("sessionCleared");
        // The session is empty from the outset here, so "cleared" just means that the refused drop
        // made none.
        QTest::newRow("no drag in progress") << false << ours() << false << true;
        // Foreign data is refused without ending the drag: the target and side stay as they were.
        QTest::newRow("foreign data") << true << QStringList{"text/plain"} << false << false;
    }

    void refusedDrops()
    {
        QFETCH(bool, dragging);
        QFETCH(QStringList, formats);
        QFETCH(bool, reported);
        QFETCH(bool, sessionCleared);
        std::optional<TaskDragSession> session;
        if (dragging)
            session = TaskDragSession{dragged, row, true};
        const std::optional<TaskDragSession> before = session;
        int moves = 0;
        RowDrop drop(row, 40, session, [&](const QUuid &, bool) { ++moves; }, this);
        QCOMPARE(drop.performDrop(30, formats, TaskDragSession::payload(dragged)), reported);
        QCOMPARE(!session.has_value(), sessionCleared);
        if (!sessionCleared)
            QCOMPARE(session, before);
        // Gives a deferred callback its chance to run; without this, a count of zero would prove
        // nothing.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(moves, 0);
    }

    // The format is right here but the data is not. Unlike a refused drop, this one returns true
    // and ends the session, yet moves nothing.
    void badPayloadMovesNothingAndClearsTheSession_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("data");
        QTest::newRow("no data") << std::optional<QByteArray>();
        QTest::newRow("not a uuid") << std::optional<QByteArray>("tomorrow 9am");
        // A well-formed id still has to match the task the session says is being dragged.
        QTest::newRow("another task") << std::optional<QByteArray>(TaskDragSession::payload(other));
        QTest::newRow("invalid utf-8") << std::optional<QByteArray>("\xc3\x28\xa0\xa1");
    }

    void badPayloadMovesNothingAndClearsTheSession()
    {
        QFETCH(std::optional<QByteArray>, data);
        std::optional<TaskDragSession> session = TaskDragSession{dragged, row, false};
        int moves = 0;
        RowDrop drop(row, 40, session, [&](const QUuid &, bool) { ++moves; }, this);
        QVERIFY(drop.performDrop(10, ours(), data));
        QVERIFY(!session.has_value());
        QCoreApplication::processEvents();
        QCOMPARE(moves, 0);
    }

    void stateSharesOneSessionAcrossRows()
    {
        TaskDragState state;
        QSignalSpy moves(&state, &TaskDragState::moveRequested);
        const QString source = QString::fromUtf8(TaskDragSession::payload(dragged));
        const QString target = QString::fromUtf8(TaskDragSession::payload(row));

        QVERIFY(!state.validate(ours()));
        // Started with lower case text, the state still gives its source back in upper case, the
        // form the payload uses.
        state.start(source.toLower());
        QVERIFY(state.active());
        QCOMPARE(state.source(), source);
        QVERIFY(state.validate(ours()));

        // The arguments are the pointer's y and then the row's height: 35 is past the middle of
        // 40, so the side is after.
        state.update(target, 35, 40);
        QCOMPARE(state.target(), target);
        QVERIFY(state.after());

        QVERIFY(state.drop(target, 35, 40, ours(), TaskDragSession::payload(dragged)));
        QVERIFY(!state.active());
        QCOMPARE(state.target(), QString());
        // wait() counts only signals emitted while it runs, so this also fails if the move was
        // announced inside drop().
        QVERIFY(moves.wait(1000));
        QCOMPARE(moves.first().at(0).value<QUuid>(), dragged);
        QCOMPARE(moves.first().at(1).value<QUuid>(), row);
        QCOMPARE(moves.first().at(2).toBool(), true);
    }

    void aNewDragReplacesAnAbandonedOne()
    {
        TaskDragState state;
        const QString target = QString::fromUtf8(TaskDragSession::payload(row));
        state.start(QString::fromUtf8(TaskDragSession::payload(other)));
        state.update(target, 5, 40);
        state.exit(target); // let go outside every row: the session stays, without a target
        QVERIFY(state.active());
        QCOMPARE(state.target(), QString());

        // Starting again without a drop in between must replace the whole session, not just its
        // source.
        state.start(QString::fromUtf8(TaskDragSession::payload(dragged)));
        QCOMPARE(state.source(), QString::fromUtf8(TaskDragSession::payload(dragged)));
        QCOMPARE(state.target(), QString());
        QVERIFY(!state.after());
    }
};

// The guiless main still provides the event loop that the deferred moves need, without a window
// system.
QTEST_GUILESS_MAIN(TestRowDrop)
#include "TestRowDrop.moc"
