/*
 * Tests the data_folder functions one at a time. resolve picks the data folder from a filled-in
 * Facts, and gather fills Facts from the environment variable and from a settings file that
 * remember wrote. installedDir and deliveredDir find the delivered folder beside bin. seed copies
 * a delivered file only when the data folder lacks it, deliveredFile prefers the data folder's
 * copy, and problemWith explains why a folder is unusable. Each test builds its own temporary
 * folder or Facts, so the tests need no order among themselves.
 */
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "app/data_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using data_folder::Source;

namespace {

// Content of the delivered store file; the tests only compare these bytes, so what they hold does
// not matter.
const QByteArray kDelivered = QByteArrayLiteral("[Accesso]\r\nValore=54FD055F4243285080D67FE73419\r\n");
const QString kStore = QStringLiteral("unins000.dll");

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to real
// content instead of aborting the test.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Needed so Source can be a QTest column type and pass through QFETCH and QTEST.
Q_DECLARE_METATYPE(data_folder::Source)

class DataFolderTest : public QObject {
    Q_OBJECT
private slots:
    // The rows walk the precedence: option, then environment, then the chosen folder, then the
    // program folder if it is writable and not installed, else the per-user folder. Every expected
    // dir ends with '/'. Only the chosen folder gives mayCreate false. For example, with option
    // and environment empty and /net/chosen set, the result is /net/chosen/ from Source::Chosen.
    void resolve_order_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("executableWritable");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<Source>("source");
        QTest::addColumn<bool>("mayCreate");
        // exe = /opt/v/bin, per-user = /home/u/.local/share/Vestrano
        QTest::newRow("option beats all") << "/data/opt"
                                          << "/data/env"
                                          << "/net/chosen" << true << false << "/data/opt/" << Source::Option << true;
        QTest::newRow("variable beats choice")
            << ""
            << "/data/env"
            << "/net/chosen" << true << false << "/data/env/" << Source::Environment << true;
        QTest::newRow("choice beats program folder")
            << ""
            << ""
            << "/net/chosen" << true << false << "/net/chosen/" << Source::Chosen << false;
        QTest::newRow("writable program folder")
            << ""
            << ""
            << "" << true << false << "/opt/v/bin/" << Source::ExecutableFolder << true;
        QTest::newRow("read-only program folder")
            << ""
            << ""
            << "" << false << false << "/home/u/.local/share/Vestrano/" << Source::PerUser << true;
        // Being installed sends data to the per-user folder even though the program folder is
        // writable.
        QTest::newRow("installed, even if writable")
            << ""
            << ""
            << "" << true << true << "/home/u/.local/share/Vestrano/" << Source::PerUser << true;
    }
    // The program and per-user folders are fixed to the paths named in the data rows; only the
    // five fetched facts change from row to row.
    void resolve_order() {
        QFETCH(QString, option);
        QFETCH(QString, environment);
        QFETCH(QString, chosen);
        QFETCH(bool, executableWritable);
        QFETCH(bool, installed);
        data_folder::Facts facts;
        facts.option = option;
        facts.environment = environment;
        facts.chosen = chosen;
        facts.executableFolder = QStringLiteral("/opt/v/bin");
        facts.executableFolderWritable = executableWritable;
        facts.installed = installed;
        facts.perUser = QStringLiteral("/home/u/.local/share/Vestrano");
        const data_folder::Resolved resolved = data_folder::resolve(facts);
        // QTEST compares against the named column of the current row, so the expected values live
        // only in the data function.
        QTEST(resolved.dir, "expected");
        QTEST(resolved.source, "source");
        QTEST(resolved.mayCreate, "mayCreate");
    }

    // A relative option is taken against the process's current directory and gets a trailing
    // slash; run from /work, "dati" becomes /work/dati/.
    void resolve_relativeOptionMadeAbsolute() {
        data_folder::Facts facts;
        facts.option = QStringLiteral("dati");
        QCOMPARE(data_folder::resolve(facts).dir, QDir::current().absoluteFilePath(QStringLiteral("dati")) + u'/');
    }

    // remember stores the chosen folder in the settings file and gather reads it back. The
    // environment variable is unset straight after the first gather, so the last check shows
    // gather reads it afresh on each call. An empty settings path gives an empty choice.
    void gather_readsVariableAndRememberedChoice() {
        QTemporaryDir temp;
        const QString settings = temp.filePath(QStringLiteral("vestrano.ini"));
        QVERIFY(data_folder::remember(settings, temp.filePath(QStringLiteral("shared"))));
        qputenv("VESTRANO_DATA_DIR", "/data/env");
        const data_folder::Facts facts = data_folder::gather(QString(), settings);
        qunsetenv("VESTRANO_DATA_DIR");
        QCOMPARE(facts.environment, QStringLiteral("/data/env"));
        QCOMPARE(facts.chosen, temp.filePath(QStringLiteral("shared")));
        QVERIFY(data_folder::gather(QString(), QString()).chosen.isEmpty());
        QVERIFY(data_folder::gather(QString(), settings).environment.isEmpty());
    }

    // With no usr/share/<name> folder, installedDir is empty and deliveredDir falls back to the
    // bin folder itself. Once the folder exists, both return its canonical path with a slash. The
    // expectation is canonical too, so a temporary path reached through a symbolic link still
    // matches.
    void installedCopy_foundBesideBin() {
        QTemporaryDir temp;
        QDir root(temp.path());
        root.mkpath(QStringLiteral("usr/bin"));
        QVERIFY(data_folder::installedDir(root.filePath(QStringLiteral("usr/bin"))).isEmpty());
        QCOMPARE(data_folder::deliveredDir(root.filePath(QStringLiteral("usr/bin"))),
                 root.filePath(QStringLiteral("usr/bin")) + u'/');
        root.mkpath(QStringLiteral("usr/share/vestrano"));
        const QString shared = QDir(root.filePath(QStringLiteral("usr/share/vestrano"))).canonicalPath() + u'/';
        QCOMPARE(data_folder::installedDir(root.filePath(QStringLiteral("usr/bin"))), shared);
        QCOMPARE(data_folder::deliveredDir(root.filePath(QStringLiteral("usr/bin"))), shared);
    }

    // Covers three cases: the first start copies, a later start keeps what the user changed, and a
    // missing delivered file is not an error.
    void seed_copiesOnlyWhenMissing() {
        QTemporaryDir temp;
        const QString delivered = temp.filePath(QStringLiteral("share/"));
        const QString data = temp.filePath(QStringLiteral("data/"));
        QDir().mkpath(delivered);
        QDir().mkpath(data);
        fixtures::writeFile(delivered + kStore, kDelivered);

        // The data folder has no store yet, so this call copies the delivered one byte for byte.
        QVERIFY(data_folder::seed(data, delivered, kStore));
        QCOMPARE(contentOf(data + kStore), kDelivered);

        // A password the user changed survives every later start.
        const QByteArray changed = QByteArrayLiteral("[Accesso]\r\nValore=57\r\n");
        fixtures::writeFile(data + kStore, changed);
        QVERIFY(data_folder::seed(data, delivered, kStore));
        QCOMPARE(contentOf(data + kStore), changed);

        // Nothing delivered: nothing to do, and nothing made up.
        const QString other = temp.filePath(QStringLiteral("other/"));
        QDir().mkpath(other);
        // The delivered folder "none/" does not exist: seed still reports success and creates
        // nothing.
        QVERIFY(data_folder::seed(other, temp.filePath(QStringLiteral("none/")), kStore));
        QVERIFY(!QFile::exists(other + kStore));
    }

    // The target "gone/" was never created, so the copy cannot succeed; seed returns false and
    // fills the optional error text.
    void seed_failedCopyReported() {
        QTemporaryDir temp;
        const QString delivered = temp.filePath(QStringLiteral("share/"));
        QDir().mkpath(delivered);
        fixtures::writeFile(delivered + kStore, kDelivered);
        QString error;
        QVERIFY(!data_folder::seed(temp.filePath(QStringLiteral("gone/")), delivered, kStore, &error));
        QVERIFY(!error.isEmpty());
    }

    // deliveredFile returns the data folder's copy if it exists, else the delivered copy if that
    // exists, else the data folder path. Here that traces as: neither exists, then only the
    // delivered copy exists, then both exist. An empty delivered folder still gives the data path.
    void deliveredFile_dataFolderCopyFirst() {
        QTemporaryDir temp;
        const QString data = temp.filePath(QStringLiteral("data/"));
        const QString delivered = temp.filePath(QStringLiteral("share/"));
        QDir().mkpath(data);
        QDir().mkpath(delivered);
        const QString guide = QStringLiteral("Guida.pdf");
        QCOMPARE(data_folder::deliveredFile(data, delivered, guide), data + guide);
        fixtures::writeFile(delivered + guide, "%PDF");
        QCOMPARE(data_folder::deliveredFile(data, delivered, guide), delivered + guide);
        fixtures::writeFile(data + guide, "%PDF");
        QCOMPARE(data_folder::deliveredFile(data, delivered, guide), data + guide);
        QCOMPARE(data_folder::deliveredFile(data, QString(), guide), data + guide);
    }

    // An empty message means the folder is usable, and problemWith must then return a null
    // QString.
    void problemWith_data() {
        QTest::addColumn<QString>("relative"); // inside a temporary folder; "" is the folder itself
        QTest::addColumn<QString>("message");  // %1: the path
        QTest::newRow("usable") << ""
                                << "";
        QTest::newRow("missing") << "non_montata"
                                 << "Attenzione: la cartella %1 non esiste o non è raggiungibile.";
        QTest::newRow("a file") << "file.txt"
                                << "Attenzione: %1 non è una cartella.";
    }
    void problemWith() {
        QFETCH(QString, relative);
        QFETCH(QString, message);
        QTemporaryDir temp;
        fixtures::writeFile(temp.filePath(QStringLiteral("file.txt")), "x");
        // "file.txt" is created just above as a plain file, and "non_montata" is never created.
        const QString dir = relative.isEmpty() ? temp.path() : temp.filePath(relative);
        QCOMPARE(data_folder::problemWith(dir), message.isEmpty() ? QString() : message.arg(dir));
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("file.txt")}); // the write probe leaves nothing behind
    }

    void problemWith_folderThatRefusesFiles() {
        // The tests run as root, whom permission bits never stop; /proc refuses new files anyway.
        if (!QFileInfo(QStringLiteral("/proc")).isDir())
            QSKIP("no /proc here");
        // The message is compared exactly, including its line break characters.
        QCOMPARE(data_folder::problemWith(QStringLiteral("/proc")),
                 QStringLiteral("Attenzione: non è possibile scrivere nella cartella /proc.\n\r\n\r"
                                "Accertarsi di possedere i privilegi di scrittura nella cartella."));
    }
};

// The moc include below is needed because a Q_OBJECT class is declared in this .cpp file.
VESTRANO_TEST(DataFolderTest)
#include "data_folder_test.moc"
