/*
 * Checks the wording of sync failures in every supported language. renders_data() obtains three
 * failures, two by provoking them and one by building it, and pairs each with six languages and
 * the text expected there. renders() then asks the failure for its text in the row's language.
 * English must match in full; another language must contain the expected fragment, use its own
 * script where it has one, and keep none of the longer English words. The values a failure names
 * are cut out before these last checks, since they stay the same in every language.
 */
#include "Credentials.h"
#include "DavClient.h"
#include "SyncError.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// QTest's data columns and QFETCH carry values by metatype, so both types are declared here, at
// global scope and ahead of their first use.
Q_DECLARE_METATYPE(LanguageChoice)
Q_DECLARE_METATYPE(std::shared_ptr<SyncError>)

namespace {

// Runs `produce` and returns a copy of the SyncError it throws, since the exception object itself
// ends with the handler. The copy holds just the SyncError part of a derived error. Null means
// nothing was thrown, which callers check before using it; an exception of another type passes
// through.
template<typename Produce>
std::shared_ptr<SyncError> caught(Produce produce)
{
    try {
        produce();
    } catch (const SyncError &error) {
        return std::make_shared<SyncError>(error);
    }
    return nullptr;
}

// `text` without the values a failure names, nor the command line's own option.
QString wordsOf(QString text, const QStringList &arguments)
{
    // Removes every occurrence, so a path or a reason in English can't be taken for an
    // untranslated word.
    for (const QString &argument : arguments)
        text.remove(argument);
    return text.remove(QStringLiteral("--force"));
}

// Characters a line in an East Asian language can't do without: Han, kana, Hangul.
QString scriptOf(LanguageChoice language)
{
    // Japanese is recognised by kana alone, because Han characters would also match a Chinese
    // line. Languages in Latin script get an empty pattern, which makes renders() skip the script
    // check.
    switch (language) {
    case LanguageChoice::zhHans:
        return QStringLiteral("[\\x{4E00}-\\x{9FFF}]");
    case LanguageChoice::ja:
        return QStringLiteral("[\\x{3040}-\\x{30FF}]");
    case LanguageChoice::ko:
        return QStringLiteral("[\\x{AC00}-\\x{D7AF}]");
    default:
        return QString();
    }
}

} // namespace

// A sync's failures as the user reads them: in each of the six languages, with what they
// name put in its place, and no English left in another language's line.
class TestSyncError : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void renders_data()
    {
        QTest::addColumn<std::shared_ptr<SyncError>>("failure");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<LanguageChoice>("language");
        QTest::addColumn<QString>("placed");

        // A failure naming a file of the user's.
        const QString passwordFile = m_dir.filePath(QStringLiteral("mot de passe.txt"));
        // Opening for writing creates the file, and closing it at once leaves it with no bytes.
        // The file has to exist, or reading it would fail for another reason than being empty.
        QFile empty(passwordFile);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        const auto emptyFile = caught([&] { Credentials::readPasswordFile(passwordFile); });
        QVERIFY(emptyFile);
        const QStringList file{passwordFile};
        // The English rows hold the whole line, as renders() compares them for equality. The other
        // languages give a fragment that shows where the argument lands in the sentence.
        QTest::newRow("empty password file, English")
            << emptyFile << file << LanguageChoice::en << QStringLiteral("the password file %1 is empty").arg(passwordFile);
        QTest::newRow("empty password file, Chinese")
            << emptyFile << file << LanguageChoice::zhHans << QStringLiteral("密码文件 %1 是空的").arg(passwordFile);
        QTest::newRow("empty password file, Korean")
            << emptyFile << file << LanguageChoice::ko << QStringLiteral("암호 파일 %1이(가)").arg(passwordFile);
        QTest::newRow("empty password file, Japanese")
            << emptyFile << file << LanguageChoice::ja << QStringLiteral("パスワードファイル %1 が空です").arg(passwordFile);
        QTest::newRow("empty password file, Portuguese")
            << emptyFile << file << LanguageChoice::pt << QStringLiteral("arquivo de senha %1 está vazio").arg(passwordFile);
        QTest::newRow("empty password file, French")
            << emptyFile << file << LanguageChoice::fr
            << QStringLiteral("fichier de mot de passe %1 est vide").arg(passwordFile);

        // A failure with the network's own reason: a port nothing listens on.
        QTcpServer probe;
        // Port 0 lets the system pick a free port. Once the probe is closed nothing listens there,
        // so a connection is refused at once instead of waiting for an answer.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString address = QStringLiteral("http://127.0.0.1:%1/dav/").arg(probe.serverPort());
        probe.close();
        const auto unreachable = caught([&] { DavClient(SyncAccount{}, QString(), 10000).send("PROPFIND", QUrl(address)); });
        QVERIFY(unreachable);
        // The reason comes from the network layer in English and is expected unchanged in each
        // language. Listing it among the arguments keeps "Connection" and "refused" from counting
        // as leftovers.
        const QString reason = QStringLiteral("Connection refused");
        const QStringList network{address, reason};
        QTest::newRow("unreachable server, English")
            << unreachable << network << LanguageChoice::en << address + QStringLiteral(" can’t be reached: ") + reason;
        QTest::newRow("unreachable server, Chinese")
            << unreachable << network << LanguageChoice::zhHans << QStringLiteral("无法连接 ") + address + u'：' + reason;
        QTest::newRow("unreachable server, Korean")
            << unreachable << network << LanguageChoice::ko << address + QStringLiteral("에 연결할 수 없습니다: ") + reason;
        QTest::newRow("unreachable server, Japanese")
            << unreachable << network << LanguageChoice::ja << address + QStringLiteral(" に接続できません：") + reason;
        QTest::newRow("unreachable server, Portuguese")
            << unreachable << network << LanguageChoice::pt << QStringLiteral("acessar ") + address + u':' + u' ' + reason;
        // French puts a no-break space before the colon, so the expected text spells it out as an
        // escape.
        QTest::newRow("unreachable server, French")
            << unreachable << network << LanguageChoice::fr
            << QStringLiteral("joindre ") + address + QStringLiteral("\u00A0: ") + reason;

        // The run that waits for a go-ahead: four counts, not all in the English order.
        const auto deletes = std::make_shared<SyncError>(SyncNeedsForce(3, 7, 2, 9));
        // Four different digits reveal a swapped count: English reads 3, 7, 2, 9 while Chinese
        // reads 7, 3, 9, 2.
        const QStringList counts{"3", "7", "2", "9"};
        QTest::newRow("mass deletion, English")
            << deletes << counts << LanguageChoice::en
            << QStringLiteral("this sync would delete 3 of 7 tasks here and 2 of 9 on the server; run it with --force if "
                              "that is what you want");
        QTest::newRow("mass deletion, Chinese")
            << deletes << counts << LanguageChoice::zhHans
            << QStringLiteral("本机 7 项待办中的 3 项，以及服务器上 9 项中的 2 项");
        QTest::newRow("mass deletion, Korean")
            << deletes << counts << LanguageChoice::ko << QStringLiteral("할 일 7개 중 3개와 서버의 9개 중 2개");
        QTest::newRow("mass deletion, Japanese")
            << deletes << counts << LanguageChoice::ja << QStringLiteral("タスク 7 件のうち 3 件と、サーバの 9 件のうち 2 件");
        QTest::newRow("mass deletion, Portuguese")
            << deletes << counts << LanguageChoice::pt << QStringLiteral("apagaria 3 de 7 tarefas aqui e 2 de 9 no servidor");
        QTest::newRow("mass deletion, French")
            << deletes << counts << LanguageChoice::fr
            << QStringLiteral("supprimerait 3 des 7 tâches de cet ordinateur et 2 des 9 tâches du serveur");
    }

    void renders()
    {
        QFETCH(std::shared_ptr<SyncError>, failure);
        QFETCH(QStringList, arguments);
        QFETCH(LanguageChoice, language);
        QFETCH(QString, placed);
        const QString line = failure->text(language);
        if (language == LanguageChoice::en) {
            // English reads as it always has, and as the log and what() read.
            QCOMPARE(line, placed);
            QCOMPARE(failure->message(), line);
            return;
        }
        QVERIFY2(line.contains(placed), qPrintable(line));

        // What remains is the translation's own wording, which the two checks below look at.
        const QString own = wordsOf(line, arguments);
        const QString script = scriptOf(language);
        if (!script.isEmpty())
            QVERIFY2(QRegularExpression(script).match(own).hasMatch(), qPrintable(line));
        // Words of one or two letters are left out, as they could turn up in another language by
        // chance. The curly apostrophe ends a word, so "can’t" is checked as "can".
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
        for (const QRegularExpressionMatch &english : word.globalMatch(wordsOf(failure->text(LanguageChoice::en), arguments))) {
            // The word must stand alone: "sync" would not be found inside "synchronisation".
            // Without Unicode properties \b treats Han, kana and Hangul as non-word characters, so
            // an English word set directly against them is still found.
            const QRegularExpression left(QStringLiteral("\\b%1\\b").arg(english.captured()),
                                          QRegularExpression::CaseInsensitiveOption);
            QVERIFY2(!left.match(own).hasMatch(), qPrintable(english.captured() + QStringLiteral(" in ") + line));
        }
    }
};

QTEST_GUILESS_MAIN(TestSyncError)
#include "TestSyncError.moc"
