/*
 * Checks backups when the fleet is kept in a PostgreSQL database instead of a data folder.
 * Archives taken from a database and from a folder must restore into either, byte for byte. A
 * restore stopped by a thrown error or a SIGKILL must leave the database unchanged, and
 * BackupRunner and the automatic backup must work on the database. An unreachable database must
 * give a worded error. Tests needing a server call VESTRANO_REQUIRE_POSTGRES first and take a
 * fresh database from ThrowAwayPostgres; each gets its own temporary directory from init.
 * Databases are compared by copying them out to a folder and comparing the file maps, as
 * databaseAsFiles does.
 */
#include "support/app_harness.h"
#include "support/fleet_fixture.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "backup/backup_command.h"
#include "backup/backup_folder.h"
#include "backup/backup_job.h"
#include "backup/backup_runner.h"
#include "backup/backup_summary.h"
#include "backup/database_backup.h"
#include "backup/restore_job.h"
#include "program/program.h"
#include "storage/copy_data.h"
#include "storage/file_storage.h"
#include "storage/pg_storage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace backup;

namespace {

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30, 0));

// What a database holds, as a folder would hold it.
QMap<QString, QByteArray> databaseAsFiles(const QString& url, const QString& scratch) {
    // The scratch folder is emptied first so files from an earlier call cannot stay in the map.
    const QString folder = scratch + QStringLiteral("/come_cartella");
    QDir(folder).removeRecursively();
    copy_data::copy(url, folder);
    return fleet_fixture::filesUnder(folder);
}

void login(AppHarness& app) {
    auto* field = app.control<QLineEdit>(QStringLiteral("frmPassword"), QStringLiteral("txtPassword"));
    AppHarness::type(field, QStringLiteral("bicchierelungo"));
    AppHarness::press(field, Qt::Key_Return);
}

} // namespace

class DatabaseBackupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Paths end with a slash, so file names are appended directly, as in local + "unins000.dll".
    QString path(const QString& name) const { return m_dir->filePath(name) + u'/'; }

private slots:
    // Runs before each test function; assigning a new QTemporaryDir deletes the previous one and
    // its files.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // A fleet moved into a database and backed up from there comes back into a folder byte for
    // byte, its password store with it: the archive is the one a folder's backup would be.
    void databaseBackup_restoresIntoAFolderAsTheOriginal() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString original = path(QStringLiteral("originale"));
        fleet_fixture::write(original);
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        copy_data::copy(original, url);
        const QString local = path(QStringLiteral("locale"));
        QDir().mkpath(local);

        // Backed up from the database with an empty local folder; the test expects verifyArchive
        // to report nothing for the new archive.
        const Outcome backup = takeDatabaseBackup(local, url, kNow);
        QVERIFY2(backup.ok, qPrintable(backup.error));
        QVERIFY(!verifyArchive(backup.path));

        const QString restored = path(QStringLiteral("ripristinata"));
        QDir().mkpath(restored);
        const Outcome restore = restoreBackup(restored, backup.path, kNow);
        QVERIFY2(restore.ok, qPrintable(restore.error));
        QCOMPARE(fleet_fixture::filesUnder(restored), fleet_fixture::filesUnder(original));
    }

    // And the other way: a folder's backup fills a database that held something else, the
    // password store with the rest; the data folder is left alone.
    void folderBackup_restoresIntoADatabase() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString original = path(QStringLiteral("originale"));
        fleet_fixture::write(original);
        const Outcome backup = takeBackup(original, kNow);
        QVERIFY2(backup.ok, qPrintable(backup.error));

        const QString other = path(QStringLiteral("altra"));
        fleet_fixture::write(other, false);
        // A 3370-byte record is appended so the database first holds something other than the
        // original fleet.
        FileStorage(other).vehicles()->append(QByteArray(3370, 'x'));
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        copy_data::copy(other, url);
        const QString local = path(QStringLiteral("locale"));
        QDir().mkpath(local);

        QString out, err;
        QTextStream o(&out), e(&err);
        // Restore command aimed at the database by its url; it must return 0 and write nothing to
        // err.
        QVERIFY2(runRestoreCommand(local, backup.path, kNow.addSecs(60), o, e, url) == 0, qPrintable(err));
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QCOMPARE(databaseAsFiles(url, m_dir->path()), fleet_fixture::filesUnder(original));
        // The password store file is not written into the local folder; it goes into the database
        // with the rest.
        QVERIFY(!QFile::exists(local + QStringLiteral("unins000.dll")));
        // What the database held before is kept in a backup of its own.
        QVERIFY2(out.contains(QStringLiteral("Backup")), qPrintable(out));
    }

    // Stopped half-way, by a failure or a kill, the restore leaves the database exactly as it
    // was: one transaction.
    void halfWay_leavesTheDatabaseAsItWas_data() {
        QTest::addColumn<bool>("kill");
        // after is the entry at which the restore is stopped; -1 means the last one.
        QTest::addColumn<int>("after");
        QTest::newRow("failure after the first entry") << false << 1;
        QTest::newRow("failure after the last entry") << false << -1;
        QTest::newRow("kill after the first entry") << true << 1;
        QTest::newRow("kill after a few entries") << true << 4;
        QTest::newRow("kill after the last entry") << true << -1;
    }
    void halfWay_leavesTheDatabaseAsItWas() {
        QFETCH(bool, kill);
        QFETCH(int, after);
        VESTRANO_REQUIRE_POSTGRES();
        const QString original = path(QStringLiteral("originale"));
        fleet_fixture::write(original);
        const Outcome backup = takeBackup(original, kNow);
        QVERIFY2(backup.ok, qPrintable(backup.error));
        int entries = 0;
        {
            // The reader is scoped so it is closed before the restore opens the same archive.
            ArchiveReader archive(backup.path);
            entries = static_cast<int>(archive.entries().size());
        }
        const int stopAt = after < 0 ? entries : after;

        const QString other = path(QStringLiteral("altra"));
        QDir().mkpath(other);
        FileStorage(other).vehicles()->append(QByteArray(3370, 'y'));
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        copy_data::copy(other, url);
        const auto before = databaseAsFiles(url, m_dir->path());
        const QString local = path(QStringLiteral("locale"));
        QDir().mkpath(local);

        int seen = 0;
        // Called once per entry: with stopAt 4, calls 1 to 3 return and the fourth throws or kills
        // the process.
        const auto stop = [&](const QString&) {
            if (++seen < stopAt)
                return;
            if (kill)
                ::raise(SIGKILL);
            throw StorageError(QStringLiteral("interrotto"));
        };
        if (kill) {
            // The kill rows run the restore in a forked child, so SIGKILL ends only the child; the
            // parent checks it died by that signal.
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                restoreIntoDatabase(local, url, backup.path, kNow, nullptr, stop);
                ::_exit(0);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            const Outcome restore = restoreIntoDatabase(local, url, backup.path, kNow, nullptr, stop);
            QVERIFY(!restore.ok);
            QCOMPARE(restore.error, QStringLiteral("interrotto"));
            // seen equals stopAt: no entry was handled after the throw.
            QCOMPARE(seen, stopAt);
            // The password store the restore wrote goes back with the database.
            QVERIFY(!QFile::exists(local + QStringLiteral("unins000.dll")));
        }
        // In every row the database matches the snapshot taken before the restore.
        QCOMPARE(databaseAsFiles(url, m_dir->path()), before);
    }

    // The Backup screen's runner on a fleet in a database: it backs up and restores the database
    // (over a connection of its own on the worker thread), not the data folder's files.
    void runner_backsUpAndRestoresTheDatabase() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString original = path(QStringLiteral("originale"));
        fleet_fixture::write(original, false);
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        copy_data::copy(original, url);

        AppHarness app;
        app.clock().set(kNow);
        // The program is pointed at the database; no password store is written here, and the
        // backup is started directly without login.
        app.context().useDatabase(url);
        app.start();
        BackupRunner& runner = app.program().backups();
        QVERIFY(runner.startBackup());
        runner.waitForEnd();
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QVERIFY2(app.dialogs().prompts().constFirst().text.startsWith(QStringLiteral("Backup eseguito: ")),
                 qPrintable(app.dialogs().prompts().constFirst().text));
        const QList<BackupFile> backups = listIn(app.dir());
        QCOMPARE(backups.size(), 1);

        // The database is changed after the backup and the clock moved a minute, so the restore
        // has something to undo and its archives get new names.
        PgStorage(url).vehicles()->append(QByteArray(3370, 'z'));
        app.clock().set(kNow.addSecs(60));
        QVERIFY(runner.startRestore(backups.constFirst().path));
        runner.waitForEnd();
        QCOMPARE(app.dialogs().prompts().size(), 2);
        QVERIFY2(app.dialogs().prompts().at(1).text.startsWith(QStringLiteral("Ripristino completato.")),
                 qPrintable(app.dialogs().prompts().at(1).text));
        QCOMPARE(databaseAsFiles(url, m_dir->path()), fleet_fixture::filesUnder(original));
        // The data folder still has no vehicles file: the runner worked on the database only.
        QVERIFY(!QFile::exists(app.path(QStringLiteral("Parco_Automezzi.pro"))));
    }

    // A restore into a database puts back the archive's password store, or leaves none when the
    // archive has none, as it does in a folder; the store the database had goes into the backup
    // taken before.
    void restore_putsTheArchivesPasswordStoreIntoTheDatabase_data() {
        QTest::addColumn<bool>("archiveHasOne");
        QTest::newRow("archive with a password store") << true;
        QTest::newRow("archive without one") << false;
    }
    void restore_putsTheArchivesPasswordStoreIntoTheDatabase() {
        QFETCH(bool, archiveHasOne);
        VESTRANO_REQUIRE_POSTGRES();
        const QString original = path(QStringLiteral("originale"));
        fleet_fixture::write(original, archiveHasOne);
        const Outcome backup = takeBackup(original, kNow);
        QVERIFY2(backup.ok, qPrintable(backup.error));
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        // The database's own password store, which the restore must replace and keep in the backup
        // it takes before.
        const QByteArray changed("[Accesso]\r\nValore=5755\r\n");
        PgStorage(url).passwordStore().write(changed);
        const QString local = path(QStringLiteral("locale"));
        QDir().mkpath(local);

        const Outcome restore = restoreIntoDatabase(local, url, backup.path, kNow.addSecs(60));
        QVERIFY2(restore.ok, qPrintable(restore.error));
        QCOMPARE(databaseAsFiles(url, m_dir->path()), fleet_fixture::filesUnder(original));
        const QString before = path(QStringLiteral("prima"));
        QDir().mkpath(before);
        // restore.path is that backup of the database as it was; restored into a folder it holds
        // only the password store, equal to changed.
        QVERIFY(restoreBackup(before, restore.path, kNow.addSecs(120)).ok);
        QCOMPARE(fleet_fixture::filesUnder(before).keys(), QStringList{QStringLiteral("unins000.dll")});
        QFile kept(before + QStringLiteral("unins000.dll"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), changed);
    }

    // Saved work on a database gets its backup as on a folder: after a change any copy saved, not
    // when nothing changed, and at closing.
    void automaticBackup_followsTheDatabasesChanges_data() {
        QTest::addColumn<bool>("change");
        QTest::newRow("a card saved by another copy") << true;
        QTest::newRow("nothing saved") << false;
    }
    void automaticBackup_followsTheDatabasesChanges() {
        QFETCH(bool, change);
        VESTRANO_REQUIRE_POSTGRES();
        const QString original = path(QStringLiteral("originale"));
        fleet_fixture::write(original);
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        copy_data::copy(original, url);

        AppHarness app;
        app.clock().set(kNow);
        app.context().useDatabase(url);
        app.start();
        BackupRunner& runner = app.program().backups();
        login(app);
        // With the fleet in the database, the first login of the day still takes a backup.
        runner.waitForEnd(); // the first backup of the day
        QCOMPARE(listIn(app.dir()).size(), 1);
        if (change)
            PgStorage(url).vehicles()->append(QByteArray(3370, 'n'));
        // Five hours on, the watch backs up only if a card was added to the database.
        app.clock().set(kNow.addSecs(5 * 3600));

        QCOMPARE(runner.checkWhileOpen(), change);
        runner.waitForEnd();
        QCOMPARE(listIn(app.dir()).size(), change ? 2 : 1);
        // The fixture fleet gives 30 cards; the appended record makes 31.
        QCOMPARE(summarise(listIn(app.dir()).constFirst()).cards, change ? 31 : 30);
        QVERIFY(!runner.checkWhileOpen());

        // Writing a photo counts as a change, so atClose adds an archive in both rows, without any
        // dialog.
        PgStorage(url).photos().write(QStringLiteral("Scheda_Veicolo_2.jpg"), "jpeg");
        app.clock().set(kNow.addSecs(5 * 3600 + 60));
        runner.atClose();
        QCOMPARE(listIn(app.dir()).size(), change ? 3 : 2);
        QCOMPARE(app.dialogs().texts(), QStringList());
        QVERIFY(!QFile::exists(app.path(QStringLiteral("Parco_Automezzi.pro"))));
    }

    void unreachableDatabase_isToldInWords() {
        QString out, err;
        QTextStream o(&out), e(&err);
        const QString local = path(QStringLiteral("locale"));
        QDir().mkpath(local);
        // A socket folder that does not exist: the command returns 1 and its error names the url.
        QCOMPARE(
            runBackupCommand(local, kNow, o, e, QStringLiteral("postgresql://parco@/parco?host=/nessuna/cartella")), 1);
        QVERIFY2(err.startsWith(QStringLiteral("Backup non riuscito: ")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("postgresql://parco@/parco")), qPrintable(err));
    }
};

VESTRANO_TEST(DatabaseBackupTest)
#include "database_backup_test.moc"
