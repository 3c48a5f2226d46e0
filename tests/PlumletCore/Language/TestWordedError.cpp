/*
 * Checks failures that carry a key and its arguments and are put into words when a language is
 * known. The rows of text() cover the filling of numbered placeholders, including arguments that
 * look like placeholders themselves. The other two tests cover the ways such a failure is read
 * elsewhere: through what(), and through NoteLanguage::error.
 */
#include "Language/NoteLanguage.h"
#include "Language/WordedError.h"

#include <QTest>

Q_DECLARE_METATYPE(LanguageChoice)

class TestWordedError : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<LanguageChoice>("language");
        QTest::addColumn<QString>("expected");
        const QString refused = QStringLiteral("服务器拒绝创建日历“%1”（HTTP %2）");
        const QString deletes = QStringLiteral("此次同步将删除本机 %2 项待办中的 %1 项，以及服务器上 %4 项中的 %3 项；"
                                               "如果这正是你想要的，请加上 --force 再运行");
        // Four different numbers, so a swapped pair would show: %1 is 3, %2 is 7, %3 is 2 and %4
        // is 9.
        const QStringList counts{"3", "7", "2", "9"};
        QTest::newRow("English in the key's order")
            << deletes << counts << LanguageChoice::en
            << "this sync would delete 3 of 7 tasks here and 2 of 9 on the server; run it with --force if that is what you "
               "want";
        // The key names %2 before %1, so the numbers decide which argument goes where, not the
        // order in which the placeholders appear.
        QTest::newRow("Chinese puts the second argument first")
            << deletes << counts << LanguageChoice::zhHans
            << "此次同步将删除本机 7 项待办中的 3 项，以及服务器上 9 项中的 2 项；如果这正是你想要的，请加上 --force 再运行";
        // All placeholders must be filled in one pass. Chained calls of QString::arg would put 403
        // into the calendar's name too and give “50403 off”.
        QTest::newRow("an argument holding a placeholder stays as written")
            << refused << QStringList{"50%2 off", "403"} << LanguageChoice::en
            << "the server refused to make the calendar “50%2 off” (HTTP 403)";
        QTest::newRow("an argument holding a placeholder, in Japanese")
            << refused << QStringList{"%1%1", "403"} << LanguageChoice::ja
            << "サーバがカレンダー「%1%1」の作成を拒否しました（HTTP 403）";
        QTest::newRow("an argument ending in a percent sign")
            << refused << QStringList{"100%", "409"} << LanguageChoice::pt
            << "o servidor se recusou a criar o calendário “100%” (HTTP 409)";
        QTest::newRow("a missing argument leaves its placeholder")
            << refused << QStringList{"Work"} << LanguageChoice::en
            << "the server refused to make the calendar “Work” (HTTP %2)";
        QTest::newRow("system reads as English")
            << QStringLiteral("服务器拒绝了用户名或密码") << QStringList() << LanguageChoice::system
            << "the server refused the user name or password";
        // Without an entry the key itself is the pattern, whatever the language: %2 takes “b” and
        // %1 takes “a”.
        QTest::newRow("a key outside the catalogue is filled as written")
            << QStringLiteral("%2 → %1") << QStringList{"a", "b"} << LanguageChoice::fr << "b → a";
    }

    void text()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, arguments);
        QFETCH(LanguageChoice, language);
        QFETCH(QString, expected);
        QCOMPARE(WordedError(key, arguments).text(language), expected);
    }

    // The log and anything that only knows std::exception read the English line.
    void whatIsTheEnglishLine()
    {
        const WordedError error(QStringLiteral("无法连接 %1：%2"),
                                {QStringLiteral("https://dav.example.org/zoé/"), QStringLiteral("Connection refused")});
        // what() returns plain bytes; they are read as UTF-8 here, and the accented letter and the
        // curly apostrophe must survive that.
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("https://dav.example.org/zoé/ can’t be reached: Connection refused"));
    }

    // The language that shows the failure is the one chosen when it is shown.
    void noteLanguageWordsItInTheCurrentLanguage()
    {
        // This constructor takes the first choice directly and needs no settings. The chosen
        // French wins over the preferred English.
        NoteLanguage language(LanguageChoice::fr, [] { return QStringList{QStringLiteral("en-US")}; });
        const WordedError error(QStringLiteral("没有密码：%1"), {QStringLiteral("No such secret")});
        QCOMPARE(language.error(error), QStringLiteral("aucun mot de passe\u00A0: No such secret"));
        // The same error object is worded again, so it must not hold on to the French text.
        language.setSelection(LanguageChoice::ko);
        QCOMPARE(language.error(error), QStringLiteral("암호 없음: No such secret"));
    }
};

QTEST_GUILESS_MAIN(TestWordedError)
#include "TestWordedError.moc"
