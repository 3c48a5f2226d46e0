/*
 * Checks which language the command-line program speaks and where that choice comes from: the
 * --lang option, the stored setting or the system locale, in that order. Before every case init()
 * rebuilds the data and settings directories with one open and one completed task. The speaks()
 * table then runs the program and compares dates, labels and error messages in several languages.
 * Two more tests make sure that --lang holds for a single run and writes nothing to disk.
 */
#include "Storage/Archive.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 2025-03-10 07:30 in Shanghai, the zone every run here uses.
constexpr double created = 1'741'563'000;

// The ids differ in their first digit, so a short prefix such as A1B2 names one task, and A1B2C3D4
// is what the listings show for the completed one.
const QUuid doneId(QStringLiteral("{A1B2C3D4-0000-4000-8000-000000000001}"));
const QUuid openId(QStringLiteral("{B1B2C3D4-0000-4000-8000-000000000002}"));

} // namespace

class TestCliLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    QString configDir() const { return m_dir.filePath(QStringLiteral("config")); }
    // The program has to find its settings at this very path, starting from the XDG_CONFIG_HOME
    // that run() sets. If the two drifted apart, the stored-choice rows would see the default
    // language.
    QString storedSettings() const { return configDir() + QStringLiteral("/Plumlet/Plumlet.Preview.conf"); }

    // The file is written through Archive and not as text, so it keeps to the current format. The
    // directory must exist already, because opening the file doesn't create it.
    void writeTasks()
    {
        Archive archive;
        // Due a little under two hours from now, so the label reads 2 hours while the test runs.
        const double dueSoon = secondsSince1970(currentInstant()) + 7200 - 60;
        // The open task is due in 7140 seconds, 1 hour 59 minutes, and is expected to read as 2
        // hours. The completed one has fixed times: created 07:30, completed an hour later at
        // 08:30 and due at 09:30, as the French and Chinese rows spell out.
        archive.items = {
            {openId, QStringLiteral("Pay rent"), TodoPriority::high, instantFromSeconds(created + 60),
             instantFromSeconds(dueSoon), std::nullopt},
            {doneId, QStringLiteral("Buy milk"), TodoPriority::normal, instantFromSeconds(created),
             instantFromSeconds(created + 7200), instantFromSeconds(created + 3600)},
        };
        QFile file(dataDir() + QStringLiteral("/todos.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(archive.encode());
    }

    struct Run {
        int exitCode;
        QString out;
        QString err;
    };

    // Sets the zone to Shanghai for the fixed clock times and puts the locale in both LANG and
    // LC_ALL, since an inherited LC_ALL would outrank LANG. A run that hangs comes back as -1 with
    // a note in err, which matches no row.
    Run run(const QStringList &arguments, const QString &systemLocale)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PLUMLET_DATA_DIR"), dataDir());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Shanghai"));
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.insert(QStringLiteral("LANG"), systemLocale);
        environment.insert(QStringLiteral("LC_ALL"), systemLocale);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TUVELLE_CLI), arguments);
        if (!process.waitForFinished(30000))
            return {-1, {}, QStringLiteral("tuvelle-cli did not finish")};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    // QTest calls this before each row, not just once, so a stored language or a broken file can't
    // carry over to the next. Writing the tasks again also renews the deadline that is counted
    // from now.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(dataDir()).removeRecursively();
        QDir(configDir()).removeRecursively();
        QVERIFY(QDir().mkpath(dataDir()));
        QVERIFY(QDir().mkpath(configDir()));
        writeTasks();
    }

    // An empty stored value means no settings file. An empty out or err means that nothing may be
    // printed there; otherwise out is a part to be found, and err is a whole line if it ends in a
    // newline and a beginning if it doesn't.
    void speaks_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("systemLocale");
        QTest::addColumn<bool>("brokenFile");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString english = QStringLiteral("en_US.UTF-8");

        QTest::newRow("French list")
            << QStringList{"--lang", "fr", "list", "--all"} << "" << english << false << 0
            << "A1B2C3D4  [x]    Buy milk  (Créée 10/03/2025 07:30 · Échéance 10/03/2025 09:30 · "
               "Terminée 10/03/2025 08:30)\n"
            << "";
        QTest::newRow("Portuguese label for an open task")
            << QStringList{"--lang=pt", "list"} << "" << english << false << 0 << "· Faltam 2 horas)\n" << "";
        QTest::newRow("Chinese dates of a done task, no label")
            << QStringList{"--lang", "zh-Hans", "list", "--done"} << "" << english << false << 0
            << "A1B2C3D4  [x]    Buy milk  (创建 2025/03/10 07:30 · 截止 2025/03/10 09:30 · 完成 2025/03/10 08:30)\n"
            << "";
        QTest::newRow("stored Japanese choice is the default")
            << QStringList{"list"} << "ja" << english << false << 0 << "· 残り2時間)\n" << "";
        QTest::newRow("--lang wins over the stored choice")
            << QStringList{"--lang", "en", "list"} << "ja" << english << false << 0 << "· 2 hours left)\n" << "";
        // Choosing "system" on the command line also sets aside the stored French and goes by the
        // Korean locale.
        QTest::newRow("system follows the environment's language")
            << QStringList{"--lang", "system", "list"} << "fr" << "ko_KR.UTF-8" << false << 0 << "· 2시간 남음)\n"
            << "";
        // German isn't among the program's languages, so the system choice falls back to English.
        QTest::newRow("stored system choice, no language spoken")
            << QStringList{"list"} << "system" << "de_DE.UTF-8" << false << 0 << "· 2 hours left)\n" << "";
        QTest::newRow("unreadable file in Korean")
            << QStringList{"--lang", "ko", "list"} << "" << english << true << 1 << ""
            << "tuvelle-cli: 할 일을 읽을 수 없습니다. 원본 파일은 보존되었습니다. (";
        QTest::newRow("unreadable file, stored Portuguese")
            << QStringList{"done", "A1B2"} << "pt" << english << true << 1 << ""
            << "tuvelle-cli: Não foi possível ler as tarefas. O arquivo original foi preservado. (";
        // A failed exchange or sync setup speaks the same language; the file it names stays as it is.
        const QString binary = m_dir.filePath(QStringLiteral("binary.ics"));
        // Both files lie beside the data and config directories, not inside them: this function
        // runs once, before init() clears those two for each row.
        const QString emptyPassword = m_dir.filePath(QStringLiteral("empty password"));
        QFile binaryFile(binary);
        QVERIFY(binaryFile.open(QIODevice::WriteOnly));
        // The length is given because the text is 15 characters plus a zero byte; without it
        // QByteArray would stop at the zero. The file thus starts like a calendar but is binary.
        binaryFile.write(QByteArray("BEGIN:VCALENDAR\0", 16));
        binaryFile.close();
        QFile emptyFile(emptyPassword);
        // Opening for writing is enough to create the file with no content.
        QVERIFY(emptyFile.open(QIODevice::WriteOnly));
        emptyFile.close();
        QTest::newRow("failed import in French")
            << QStringList{"--lang", "fr", "import", binary} << "" << english << false << 1 << ""
            << "tuvelle-cli: le fichier n’est ni un fichier iCalendar ni un texte todo.txt\n";
        QTest::newRow("failed sync setup, stored Korean")
            << QStringList{"sync", "setup", "--url", "https://dav.example.org/", "--user", "zoé", "--password-file",
                           emptyPassword}
            << "ko" << english << false << 1 << ""
            << "tuvelle-cli: 암호 파일 " + emptyPassword + "이(가) 비어 있습니다\n";
        QTest::newRow("unknown language") << QStringList{"--lang", "de", "list"} << "" << english << false << 2 << ""
                                          << "tuvelle-cli: 'de' is not a language: give one of "
                                             "system|zh-Hans|ko|en|ja|pt|fr\n";
        QTest::newRow("language missing") << QStringList{"--lang"} << "" << english << false << 2 << ""
                                          << "tuvelle-cli: --lang needs a language: system|zh-Hans|ko|en|ja|pt|fr\n";
    }

    void speaks()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, stored);
        QFETCH(QString, systemLocale);
        QFETCH(bool, brokenFile);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // The settings object lives only in this block, since its destructor writes the file that
        // the program is about to read.
        if (!stored.isEmpty()) {
            QSettings settings(storedSettings(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("language"), stored);
        }
        // Replaces the valid file from init(). Leaving the block closes it, so the program sees
        // the whole broken text.
        if (brokenFile) {
            QFile file(dataDir() + QStringLiteral("/todos.json"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("{ not json");
        }
        const Run result = run(arguments, systemLocale);
        QCOMPARE(result.exitCode, exitCode);
        if (out.isEmpty())
            QCOMPARE(result.out, QString());
        else
            QVERIFY2(result.out.contains(out), qPrintable(result.out));
        // A full line compares exactly, and a usage mistake is followed by the usage; a storage
        // failure is followed by its file and reason.
        const QString firstLine = result.err.left(result.err.indexOf(u'\n') + 1);
        // Without a newline indexOf() gives -1, so firstLine is empty and rest holds the entire
        // output.
        const QString rest = result.err.mid(firstLine.size());
        // The code tells the two full-line cases apart: after 2 the usage must follow, after 1
        // nothing may. An err without a newline is for an unreadable file, whose path must appear
        // somewhere behind it.
        if (err.isEmpty())
            QCOMPARE(result.err, err);
        else if (err.endsWith(u'\n'))
            QVERIFY2(firstLine == err && (exitCode == 2 ? rest.startsWith("usage: tuvelle-cli ") : rest.isEmpty()),
                     qPrintable(result.err));
        else
            QVERIFY2(result.err.startsWith(err) && result.err.contains("todos.json"), qPrintable(result.err));
    }

    // The choice lives in memory: a run killed while it works leaves no file anywhere.
    void langOptionWritesNothing()
    {
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        // run() waits for the program to end, while this test has to look at the directories in
        // mid-run, so it handles the process itself.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PLUMLET_DATA_DIR"), dataDir());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        process.setProcessEnvironment(environment);
        // Reading lines from standard input, the program stays alive after its answer for as long
        // as the input is open.
        process.start(QStringLiteral(TUVELLE_CLI), {"--lang", "fr", "parse", "--jsonl"});
        QVERIFY(process.waitForStarted());
        // One answer proves the run is past choosing its language.
        process.write("{\"text\": \"demain\"}\n");
        QVERIFY(process.waitForReadyRead(30000));
        QVERIFY(process.readAll().startsWith("{\"text\""));
        // Lists hidden files too and reads both directories anew on each call. Both start out
        // empty: one was just created, and init() has cleared the other.
        const auto leftovers = [&] {
            return QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 + QDir(configDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        QCOMPARE(leftovers(), QStringList());
        // A killed process gets no chance to clean up, so a temporary file it had made would still
        // be there at the second look.
        process.kill();
        QVERIFY(process.waitForFinished());
        QCOMPARE(leftovers(), QStringList());
    }

    void langOptionLeavesTheStoredChoiceAlone()
    {
        {
            // The inner block ends the object's life, which saves the choice before the program
            // starts.
            QSettings settings(storedSettings(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("language"), QStringLiteral("ja"));
        }
        QCOMPARE(run({"--lang", "fr", "list"}, QStringLiteral("en_US.UTF-8")).exitCode, 0);
        QSettings settings(storedSettings(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("language")).toString(), QStringLiteral("ja"));
        // The value alone could survive while the run added something else, so the list of keys
        // must be unchanged as well.
        QCOMPARE(settings.allKeys(), QStringList{QStringLiteral("language")});
    }
};

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "TestCliLanguage.moc"
