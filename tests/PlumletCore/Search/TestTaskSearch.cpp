/*
 * Checks how a search picks tasks. SearchKey folds a task's text into a comparable key and splits
 * a search into words, and a text matches if it holds all of them. TaskSearch applies that to a
 * list and carries state from one call to the next, so its tests change the search and the tasks
 * between calls and compare the answers with known ones or with those of a new object.
 */
#include "Search/SearchKey.h"
#include "Search/TaskSearch.h"

#include <QTest>

// What a search finds: the same text written with other case, accents, widths or Chinese forms.
class TestTaskSearch : public QObject {
    Q_OBJECT

private:
    // Each call makes a new id, so two tasks with the same text are still different tasks.
    static TodoItem task(const QString &text)
    {
        return TodoItem{QUuid::createUuid(), text, TodoPriority::normal, currentInstant(), std::nullopt, std::nullopt};
    }

private slots:
    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("found");
        QTest::newRow("accent ignored") << "Café avec Léa" << "cafe" << true;
        QTest::newRow("accent in the search") << "cafe avec lea" << "CAFÉ" << true;
        QTest::newRow("case ignored") << "Call MOM" << "call mom" << true;
        QTest::newRow("full-width text") << "ｒｅｐｏｒｔ due" << "report" << true;
        QTest::newRow("full-width search") << "weekly report" << "ＲＥＰＯＲＴ" << true;
        QTest::newRow("traditional text, simplified search") << "明天開會議" << "会议" << true;
        QTest::newRow("simplified text, traditional search") << "准备会议材料" << "會議" << true;
        QTest::newRow("Korean") << "내일 회의 준비" << "회의" << true;
        // The Japanese spelling mixes both Chinese forms: 会 is the simplified one, 議 the
        // traditional one.
        QTest::newRow("Japanese") << "明日の会議" << "会議" << true;
        QTest::newRow("Portuguese tilde") << "Reunião amanhã" << "reuniao" << true;
        QTest::newRow("French cedilla") << "Leçon de français" << "lecon" << true;
        QTest::newRow("words in any order") << "buy oat milk" << "milk buy" << true;
        QTest::newRow("every word must be there") << "buy oat milk" << "milk bread" << false;
        QTest::newRow("different text") << "Café" << "tea" << false;
        // The two words share their first syllable. Ignoring accents must not go so far that
        // different second syllables become equal.
        QTest::newRow("different Korean syllable") << "회의" << "회사" << false;
        QTest::newRow("another ideograph") << "会议" << "会谈" << false;
        QTest::newRow("brackets and stars are plain text") << "fix (a+b)*c [x]" << "(a+b)*c" << true;
        QTest::newRow("a dot is no wildcard") << "abc" << "a.c" << false;
        QTest::newRow("a backslash is plain text") << "C:\\temp\\notes" << "c:\\temp" << true;
        QTest::newRow("accent as a combining mark in the text") << "cafe\u0301 cre\u0300me" << "café crème" << true;
        QTest::newRow("accent as a combining mark in the search") << "café crème" << "cafe\u0301" << true;
        // The search spells the same two syllables as four separate jamo.
        QTest::newRow("Korean jamo against syllables") << "회의" << "\u1112\u116C\u110B\u1174" << true;
        QTest::newRow("an ideographic space between words") << "buy oat milk" << "milk\u3000buy" << true;
        QTest::newRow("an ideograph beyond the basic plane") << "𠀀 party 🎉" << "𠀀" << true;
        QTest::newRow("an emoji") << "party 🎉 tonight" << "🎉" << true;
        // Both emoji begin with the same UTF-16 unit, D83C, and differ in the second, so half a
        // character must not count as a match.
        QTest::newRow("another emoji") << "party 🎉 tonight" << "🎈" << false;
        QTest::newRow("a search far longer than the text") << "short" << QString(100000, u'a') << false;
    }

    void matches()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, found);
        // Both sides have to be folded, the text by of() and the search by words(), before they
        // can be compared.
        QCOMPARE(SearchKey::matches(SearchKey::of(text), SearchKey::words(search)), found);
    }

    void filterKeepsOrderAndFollowsEdits()
    {
        TaskSearch search;
        QList<TodoItem> tasks{task("Rapport mensuel"), task("Appeler Zoé"), task("rapport annuel")};
        // A search of spaces holds no words, so nothing is filtered out.
        QCOMPARE(search.filter(tasks, "  "), tasks);
        QCOMPARE(search.filter(tasks, "RAPPORT"), (QList<TodoItem>{tasks[0], tasks[2]}));
        QCOMPARE(search.filter(tasks, "zoe"), (QList<TodoItem>{tasks[1]}));
        // The remembered key follows a changed text.
        tasks[1].text = QStringLiteral("Appeler Léa");
        // The task keeps its id, so anything remembered under that id has to be checked against
        // the text as well.
        QVERIFY(search.filter(tasks, "zoe").isEmpty());
        QCOMPARE(search.filter(tasks, "lea"), (QList<TodoItem>{tasks[1]}));
    }

    // Typing on, deleting back, adding and dropping words, and a list changed between
    // keystrokes: every answer is the one a fresh search gives.
    void keystrokesAnswerAsAFreshSearch()
    {
        QList<TodoItem> tasks{task("réunion budget"), task("Reunião amanhã"), task("rendez-vous Zoé"),
                              task("會議 réunion"), task("réu"), task("budget")};
        // Some steps narrow the search and others widen it. Going from “reun” back to “reu” must
        // bring back the task “réu”, which an answer built from the previous hits alone would
        // lack.
        const QStringList typed{"r", "re", "reu", "reun", "reu", "reu bud", "reu budget", "budget reu", "budget",
                                "", "réunion", "reunion 会", "reunion 会议", "x", "rendez"};
        TaskSearch incremental;
        for (const QString &search : typed) {
            TaskSearch fresh;
            QCOMPARE(incremental.filter(tasks, search), fresh.filter(tasks, search));
        }
        // The list changes under a search that keeps narrowing.
        incremental.filter(tasks, "re");
        // “ren” extends “re”, so looking through the earlier hits alone would be tempting, but
        // “rent” was not in the list then and “pay rent” had another text.
        tasks.append(task("rent"));
        tasks[0].text = QStringLiteral("pay rent");
        TaskSearch fresh;
        QCOMPARE(incremental.filter(tasks, "ren"), fresh.filter(tasks, "ren"));
        // The hits are “pay rent”, “rendez-vous Zoé” and “rent”. The fixed number catches the case
        // in which both objects are wrong in the same way.
        QCOMPARE(incremental.filter(tasks, "ren").size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestTaskSearch)
#include "TestTaskSearch.moc"
