/*
 * Tests the backup layer. takeBackup writes a dated zip into folderIn and prunes old ones;
 * restoreBackup replaces the data from an archive after moving the current data aside; summarise,
 * verifyArchive and the command runners report on archives and set exit codes. Fixtures build data
 * folders, crafted archives written with writeArchive, and archives with edited manifests. All
 * dates derive from kNow, so file names and retention are repeatable. One test forks a child that
 * appends under an OFD lock, to show a backup copies only whole records.
 */
#include "backup_fixture.h"
#include "support/file_size_limit.h"
#include "support/lock_waiters.h"
#include "support/other_copy_lock.h"
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "backup/backup_command.h"
#include "backup/backup_folder.h"
#include "backup/backup_job.h"
#include "backup/backup_manifest.h"
#include "backup/backup_summary.h"
#include "backup/restore_job.h"
#include "backup/zip_archive.h"
#include "costs/cost_record.h"
#include "vehicles/vehicle_record.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace backup;

namespace {

// Every archive name and date in the tests derives from this fixed time, so the expected names can
// be written out in full.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30, 0));

// Names are sorted, so two lists of the same folder compare equal whatever order the directory
// holds them in.
QStringList backupFolderNames(const QString& dir) {
    return QDir(folderIn(dir)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// An archive with any names and contents, for restores of archives we did not write.
QString craftArchive(const QString& dir, const QList<QPair<QString, QByteArray>>& entries) {
    // Each entry goes into a numbered scratch file under craft/ and is listed as an Item that
    // archives it under the given name. The archive is dated three days before kNow and has no
    // manifest. The scratch folder is removed afterwards so it does not show up in snapshots.
    // qFatal stops the whole run, because a broken fixture is not a test result.
    QList<Item> items;
    QDir(dir).mkpath(QStringLiteral("craft"));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString source = dir + QStringLiteral("craft/%1").arg(i);
        fixtures::writeFile(source, entries[i].second);
        items.append({entries[i].first, source, 0});
    }
    QDir().mkpath(folderIn(dir));
    const QString path = folderIn(dir) + u'/' + fileNameFor(kNow.addDays(-3));
    QString error;
    if (!writeArchive(path, items, nullptr, nullptr, error))
        qFatal("cannot write the archive: %s", qPrintable(error));
    QDir(dir + QStringLiteral("craft")).removeRecursively();
    return path;
}

// A backup of the data folder in `dir` whose manifest `manifest` makes from what went in (nothing
// for an archive written before manifests), dated two days before kNow.
QString archiveWith(const QString& dir, const std::function<QByteArray(QList<Entry>)>& manifest) {
    // itemsIn gathers the same items a backup would. The callback becomes the closing manifest
    // entry only when it is set; a null callback gives an archive without a manifest. Being dated
    // two days back, the name matches takeBackup(kNow.addDays(-2)), which the verify test's
    // expected name relies on.
    QString error;
    const QList<Item> items = itemsIn(dir, &error);
    QDir().mkpath(folderIn(dir));
    const QString path = folderIn(dir) + u'/' + fileNameFor(kNow.addDays(-2));
    const ClosingEntry closing{QString::fromLatin1(kManifestName), manifest};
    if (!writeArchive(path, items, nullptr, nullptr, error, manifest ? &closing : nullptr))
        qFatal("cannot write the archive: %s", qPrintable(error));
    return path;
}

// Both ends are included, so days(0, 30) gives 31 ages.
QList<int> days(int from, int to) {
    QList<int> all;
    for (int day = from; day <= to; ++day)
        all.append(day);
    return all;
}

} // namespace

class BackupJobTest : public QObject {
    Q_OBJECT
private slots:
    void backupThenRestore_givesByteIdenticalFiles() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        const QMap<QString, QByteArray> before = snapshot(dir);

        const Outcome taken = takeBackup(dir, kNow);
        QVERIFY2(taken.ok, qPrintable(taken.error));
        QCOMPARE(QFileInfo(taken.path).fileName(), QStringLiteral("Vestrano_2026-03-14_093000.zip"));
        QCOMPARE(backupFolderNames(dir), QStringList{QStringLiteral("Vestrano_2026-03-14_093000.zip")});

        // The counts trace back to the fixture: 3 cards, 5 and 2 records by year, 2 photos and 1
        // attachment. OnRequest is expected because takeBackup was called directly.
        const Summary summary = summarise({taken.path, kNow});
        QVERIFY(summary.readable);
        QCOMPARE(summary.cards, 3);
        QCOMPARE(yearsText(summary), QStringLiteral("2025: 5  ·  2026: 2"));
        QCOMPARE(summary.photos, 2);
        QCOMPARE(summary.attachments, 1);
        QCOMPARE(summary.occasion, Occasion::OnRequest);

        // The user then loses and damages data, and adds some.
        fixtures::writeFile(dir + QStringLiteral("Parco_Automezzi.pro"), QByteArray(10, 'x'));
        QFile::remove(dir + QStringLiteral("2026.eur"));
        QDir(dir + QStringLiteral("Autoparco")).removeRecursively();
        fixtures::writeFile(dir + QStringLiteral("Documenti_Allegati/libretto è.pdf"), "changed");
        fixtures::writeFile(dir + QStringLiteral("2027.eur"), randomBytes(TSchedaCosto::kRecordSize, 7));
        fixtures::writeFile(dir + QStringLiteral("Documenti_Allegati/nuovo.pdf"), "later");
        QMap<QString, QByteArray> changed = snapshot(dir);
        changed.remove(QStringLiteral("Parco_Automezzi.xls")); // not the program's: it stays where it is

        // Restoring one minute after kNow names the aside folder with 093100.
        const Outcome restored = restoreBackup(dir, taken.path, kNow.addSecs(60));
        QVERIFY2(restored.ok, qPrintable(restored.error));
        QCOMPARE(snapshot(dir), before);
        // The data as it was before the restore is kept aside, whole.
        QCOMPARE(QFileInfo(restored.path).fileName(), QStringLiteral("Prima_del_ripristino_2026-03-14_093100"));
        // The aside folder holds the damaged and added files too, such as 2027.eur and nuovo.pdf,
        // exactly as they were.
        QCOMPARE(snapshot(restored.path + u'/'), changed);
    }

    void recordFiles_areSavedAsWholeRecords() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        // A tail the program ignores (a record cut short) does not go into the backup.
        fixtures::writeFile(dir + QStringLiteral("2024.eur"), QByteArray(2 * TSchedaCosto::kRecordSize + 100, 'a'));
        // An empty document goes in as it is, listed in the manifest like any other.
        QDir(dir).mkpath(QStringLiteral("Documenti_Allegati"));
        fixtures::writeFile(dir + QStringLiteral("Documenti_Allegati/vuoto.txt"), QByteArray());
        const Outcome taken = takeBackup(dir, kNow);
        QVERIFY2(taken.ok, qPrintable(taken.error));
        ArchiveReader archive(taken.path);
        QCOMPARE(archive.entries().size(), 2);
        // 2024.eur holds two records plus 100 bytes, and only the 2 whole records are archived.
        // The check also relies on the year file coming before the document.
        QCOMPARE(archive.entries().first().size, qint64(2 * TSchedaCosto::kRecordSize));
        QCOMPARE(archive.entries().last().size, 0);
        // verifyArchive returns nullopt for a sound archive.
        QCOMPARE(verifyArchive(taken.path), std::nullopt);
    }

    // Closing the program abandons a backup under way: nothing committed, nothing left behind,
    // the earlier backups as they were.
    void abandoned_leavesNoArchiveAndTheEarlierOnes() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        const Outcome earlier = takeBackup(dir, kNow.addDays(-1));
        QVERIFY2(earlier.ok, qPrintable(earlier.error));
        const QByteArray earlierBytes = fixtures::readFile(earlier.path);

        // Setting abandoned before the call makes the job stop at its first check: it fails with a
        // message, and the folder keeps only the earlier archive, unchanged.
        Progress progress;
        progress.abandoned = true;
        const Outcome taken = takeBackup(dir, kNow, &progress);
        QVERIFY(!taken.ok);
        QVERIFY(!taken.error.isEmpty());
        QCOMPARE(QDir(folderIn(dir)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(earlier.path).fileName()});
        QCOMPARE(fixtures::readFile(earlier.path), earlierBytes);
    }

    void rotation_keepsTheNewest30() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        QDir().mkpath(folderIn(dir));
        for (int day = 1; day <= 30; ++day)
            fixtures::writeFile(folderIn(dir) + u'/' + fileNameFor(kNow.addDays(-day)), "old");
        fixtures::writeFile(folderIn(dir) + QStringLiteral("/appunti.txt"), "not a backup");

        // There are 30 old backups plus this one, 31 in all, so the oldest, 30 days back, goes.
        // appunti.txt does not match the backup name pattern and stays.
        const Outcome taken = takeBackup(dir, kNow);
        QVERIFY2(taken.ok, qPrintable(taken.error));
        const QList<BackupFile> kept = listIn(dir);
        QCOMPARE(kept.size(), 30);
        // listIn lists the newest first.
        QCOMPARE(kept.first().takenAt, kNow);
        QCOMPARE(kept.last().takenAt, kNow.addDays(-29));
        QVERIFY(!QFile::exists(folderIn(dir) + u'/' + fileNameFor(kNow.addDays(-30))));
        QVERIFY(QFile::exists(folderIn(dir) + QStringLiteral("/appunti.txt")));
    }

    void failedBackup_leavesOlderBackupsAndTellsWhy_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << "disk full"
                                   << "spazio su disco esaurito";
        QTest::newRow("vehicle file is a folder") << "folder"
                                                  << "Parco_Automezzi.pro non è un file leggibile";
        QTest::newRow("Backup is a file") << "backup file"
                                          << "impossibile creare la cartella";
    }
    void failedBackup_leavesOlderBackupsAndTellsWhy() {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        // A large extra year file makes the archive big enough to exceed the 200 KiB limit used in
        // the disk-full case.
        fixtures::writeFile(dir + QStringLiteral("2027.eur"), randomBytes(400 * TSchedaCosto::kRecordSize, 7));
        const Outcome older = takeBackup(dir, kNow.addDays(-2));
        QVERIFY2(older.ok, qPrintable(older.error));
        const QByteArray olderBytes = fixtures::readFile(older.path);

        Outcome outcome;
        if (damage == QLatin1String("disk full")) {
            // The limit object lives only inside this branch, so the earlier backup and the checks
            // below run without it.
            FileSizeLimit full(200 * 1024);
            outcome = takeBackup(dir, kNow);
        } else if (damage == QLatin1String("folder")) {
            QFile::remove(dir + QStringLiteral("Parco_Automezzi.pro"));
            QDir(dir).mkdir(QStringLiteral("Parco_Automezzi.pro"));
            outcome = takeBackup(dir, kNow);
        } else {
            // A separate folder whose Backup entry is a plain file: the backup cannot create its
            // folder and must leave that file alone. dir itself is untouched, so the checks on it
            // below still hold.
            const QString other = temp.path() + QStringLiteral("/other/");
            writeDataFolder(other);
            fixtures::writeFile(other + QStringLiteral("Backup"), "a file");
            outcome = takeBackup(other, kNow);
            QCOMPARE(fixtures::readFile(other + QStringLiteral("Backup")), QByteArray("a file"));
        }
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
        QCOMPARE(backupFolderNames(dir), QStringList{QFileInfo(older.path).fileName()});
        QCOMPARE(fixtures::readFile(older.path), olderBytes);
    }

    void appendFromAnotherProgram_isWhollyInOrOut() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        const QString year = dir + QStringLiteral("2026.eur");
        constexpr int size = TSchedaCosto::kRecordSize;
        fixtures::writeFile(year, QByteArray(size, 'A'));

        // The other program appends under the append lock, and writes each record's second half
        // before its first: a copy taken without the lock would hold records with a blank start.
        // Each round it stops half-way, lets a backup start, and finishes the record only once the
        // backup waits for its lock (or, should the backup take no lock, once it is over).
        constexpr int rounds = 6;
        // halfWritten carries the child's word that half a record is on disk. backupDone carries
        // the parent's word that a backup has finished.
        int halfWritten[2];
        int backupDone[2];
        QVERIFY(::pipe(halfWritten) == 0 && ::pipe(backupDone) == 0);
        const LockWaitSignal lockWait;
        const pid_t child = fork();
        if (child == 0) {
            ::close(halfWritten[0]);
            ::close(backupDone[1]);
            const QByteArray path = QFile::encodeName(year);
            for (int i = 0; i < rounds; ++i) {
                // l_start and l_len stay zero, which locks the whole file. F_OFD_SETLKW blocks
                // until the lock is free.
                const int fd = ::open(path.constData(), O_RDWR);
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                ::fcntl(fd, F_OFD_SETLKW, &lock);
                // Writing the second half first leaves a gap at the record's start, which reads as
                // zero bytes until the first half is written.
                const off_t end = ::lseek(fd, 0, SEEK_END);
                char half[size];
                // The fill byte changes each round, so every record is a single repeated byte and
                // differs from the first 'A' record.
                std::memset(half, 'B' + i % 20, sizeof half);
                (void)!::pwrite(fd, half, size - size / 2, end + size / 2);
                (void)!::write(halfWritten[1], "h", 1);
                lockWait.waitForLockWait(backupDone[0]);
                (void)!::pwrite(fd, half, size / 2, end);
                lock.l_type = F_UNLCK;
                ::fcntl(fd, F_OFD_SETLKW, &lock);
                ::close(fd);
                char c = 0;
                // The read blocks until the parent reports a finished backup. End of file means
                // the parent closed the pipe, and the loop stops.
                if (::read(backupDone[0], &c, 1) != 1)
                    break;
            }
            // _exit leaves the child without running the parent's cleanup or Qt destructors.
            _exit(0);
        }
        ::close(halfWritten[1]);
        ::close(backupDone[0]);
        // Should a check below fail, the child is not left waiting for the next backup.
        const auto stopChild = qScopeGuard([&] {
            ::close(halfWritten[0]);
            ::close(backupDone[1]);
            ::waitpid(child, nullptr, 0);
        });
        QList<qint64> counts;
        for (int round = 0; round < rounds; ++round) {
            char c = 0;
            // Waits until a record is half written before starting the backup.
            QCOMPARE(::read(halfWritten[0], &c, 1), ssize_t(1));
            const Outcome taken = takeBackup(dir, kNow.addSecs(round));
            QCOMPARE(::write(backupDone[1], "d", 1), ssize_t(1));
            QVERIFY2(taken.ok, qPrintable(taken.error));
            ArchiveReader archive(taken.path);
            QByteArray copy;
            QString error;
            QVERIFY(archive.read(
                0, [&copy](QByteArrayView block, QString&) { return copy.append(block), true; }, error));
            // Every record must be one repeated byte; a copy taken mid-write would start with zero
            // bytes and fail here.
            QCOMPARE(copy.size() % size, 0);
            for (qsizetype at = 0; at < copy.size(); at += size) {
                const QByteArray record = copy.mid(at, size);
                QCOMPARE(record.count(record.at(0)), qsizetype(size)); // never half a record
            }
            counts.append(copy.size() / size);
        }
        // Each backup waited for the record the other program was writing, and took it whole.
        QCOMPARE(counts, (QList<qint64>{2, 3, 4, 5, 6, 7}));
    }

    void restoreOfABadArchive_changesNothingAndTellsWhy_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("damaged data") << "crc"
                                      << "CRC";
        QTest::newRow("cut short") << "truncated"
                                   << "archivio zip integro";
        QTest::newRow("name outside the folder") << "escape"
                                                 << "file non previsto: ../fuori.txt";
        QTest::newRow("year file not whole records") << "partial"
                                                     << "2025.eur non contiene un numero intero";
        QTest::newRow("a folder in a file's place") << "blocked"
                                                    << "impossibile sostituire";
    }
    void restoreOfABadArchive_changesNothingAndTellsWhy() {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        const Outcome taken = takeBackup(dir, kNow.addDays(-1));
        QVERIFY2(taken.ok, qPrintable(taken.error));
        QString archive = taken.path;

        // The data has moved on since the backup.
        fixtures::writeFile(dir + QStringLiteral("Parco_Automezzi.pro"),
                            randomBytes(4 * TSchedaVeicolo::kRecordSize, 9));
        // randomBytes(20000, 4) rebuilds Scheda_Veicolo_1.jpg exactly, so a 64-byte slice from
        // offset 5000 finds it inside the archive. XOR with 0x55 changes that byte.
        if (damage == QLatin1String("crc")) {
            // Photos are stored as they are: one flipped byte of a photo's data breaks its CRC.
            QByteArray bytes = fixtures::readFile(archive);
            const QByteArray photo = randomBytes(20000, 4);
            const qsizetype at = bytes.indexOf(photo.mid(5000, 64));
            QVERIFY(at > 0);
            bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
            fixtures::writeFile(archive, bytes);
            // A photo the same as in the archive is left alone: this one has changed since.
            fixtures::writeFile(dir + QStringLiteral("Autoparco/Scheda_Veicolo_1.jpg"), "changed");
        } else if (damage == QLatin1String("truncated")) {
            // Keeping only the first 30000 bytes cuts off the end of the zip, where its central
            // directory lies.
            fixtures::writeFile(archive, fixtures::readFile(archive).left(30000));
        } else if (damage == QLatin1String("escape")) {
            // The second name climbs out of the data folder; the check after the restore confirms
            // no fuori.txt appeared beside it.
            archive = craftArchive(dir, {{QStringLiteral("2025.eur"), QByteArray(TSchedaCosto::kRecordSize, 'z')},
                                         {QStringLiteral("../fuori.txt"), "x"}});
        } else if (damage == QLatin1String("partial")) {
            // One record plus a single byte is not a whole number of records.
            archive = craftArchive(dir, {{QStringLiteral("2025.eur"), QByteArray(TSchedaCosto::kRecordSize + 1, 'z')}});
        } else {
            // A folder where the backup has a photo: the files before it were replaced already.
            QFile::remove(dir + QStringLiteral("Autoparco/Scheda_Veicolo_3.jpg"));
            QVERIFY(QDir(dir).mkpath(QStringLiteral("Autoparco/Scheda_Veicolo_3.jpg")));
        }
        // The snapshot is taken after the damage, so comparing with it shows the failed restore
        // changed nothing.
        const QMap<QString, QByteArray> before = snapshot(dir);
        const QStringList backupsBefore = backupFolderNames(dir);

        const Outcome restored = restoreBackup(dir, archive, kNow);
        QVERIFY(!restored.ok);
        QVERIFY2(restored.error.contains(reason), qPrintable(restored.error));
        QVERIFY(!restored.dataChanged);
        QCOMPARE(snapshot(dir), before);
        QVERIFY(!QFile::exists(temp.path() + QStringLiteral("/fuori.txt")));
        QCOMPARE(QDir(folderIn(dir)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), backupsBefore);
        // No scratch entries matching .vestrano-* may be left in the data folder.
        QCOMPARE(QDir(dir).entryList({QStringLiteral(".vestrano-*")}, QDir::AllEntries | QDir::Hidden), {});
    }

    void retention_keepsNewest30AndOneAMonthForAYear_data() {
        // Each row gives ages to list, ages whose paths are passed as must-keep, and the ages
        // expected to be removed, in order.
        QTest::addColumn<QList<int>>("ages"); // days before kNow; below 0: dated after the clock
        QTest::addColumn<QList<int>>("keep");
        QTest::addColumn<QList<int>>("removed");
        // Age 30 (12 February) goes even though it is older than all the newest 30, because
        // February already has newer kept archives.
        QTest::newRow("the newest 30") << days(0, 30) << QList<int>() << QList<int>{30};
        // 45 and 50: January; 340: April 2025, within the year; 370 and 400: March and February 2025.
        QTest::newRow("the newest of each month for a year")
            << days(0, 29) + QList<int>{45, 50, 340, 370, 400} << QList<int>() << QList<int>{50, 370, 400};
        QTest::newRow("names after the clock neither count nor go")
            << QList<int>{-400, -2, -1} + days(0, 30) << QList<int>() << QList<int>{30};
        QTest::newRow("archives it must keep stay")
            << days(0, 39) << QList<int>{35, 39} << QList<int>{30, 31, 32, 33, 34, 36, 37, 38};
    }
    void retention_keepsNewest30AndOneAMonthForAYear() {
        QFETCH(QList<int>, ages);
        QFETCH(QList<int>, keep);
        QFETCH(QList<int>, removed);
        // Paths sit in an unused /b/ folder: expiredAmong works from the listed names and dates,
        // and no files are created.
        const auto pathOf = [](int age) { return QStringLiteral("/b/") + fileNameFor(kNow.addDays(-age)); };
        QList<BackupFile> all;
        // Sorting ages ascending builds the list newest first, the order listIn returns.
        std::sort(ages.begin(), ages.end());
        for (int age : ages)
            all.append({pathOf(age), kNow.addDays(-age)});
        QStringList keepPaths;
        for (int age : keep)
            keepPaths.append(pathOf(age));
        QStringList expected;
        for (int age : removed)
            expected.append(pathOf(age));
        QCOMPARE(expiredAmong(all, kNow, keepPaths), expected);
    }

    // A copy of the program whose clock is ahead leaves names dated in the future: they must not
    // push the backup just taken out of the folder.
    void backupCommand_withNamesDatedAhead_keepsTheBackupItReports() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        QDir().mkpath(folderIn(dir));
        for (int day = 1; day <= 30; ++day)
            fixtures::writeFile(folderIn(dir) + u'/' + fileNameFor(kNow.addDays(day)), "ahead");
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        QCOMPARE(runBackupCommand(dir, kNow, out, err), 0);
        // The report is "Backup eseguito: " followed by the path, so the text after ": " is the
        // archive path.
        const QString reported = outText.trimmed().section(QStringLiteral(": "), 1);
        QCOMPARE(QFileInfo(reported).fileName(), fileNameFor(kNow));
        QVERIFY2(QFile::exists(reported), qPrintable(outText));
        // The 30 future names plus the new backup: none are removed.
        QCOMPARE(listIn(dir).size(), 31);
    }

    void verify_tellsSoundFromDamaged_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("verdict");
        // Dated 12 March, two days before kNow, which matches both takeBackup(kNow.addDays(-2))
        // and archiveWith.
        const QString name = QStringLiteral("Vestrano_2026-03-12_093000.zip");
        const QString damaged = QStringLiteral("Il backup %1 è danneggiato: %2.").arg(name);
        // The 7 files are the vehicle file, two year files, the store file, two photos and the
        // attachment; the spreadsheet is not archived.
        QTest::newRow("sound") << "" << 0
                               << QStringLiteral("Il backup %1 è integro: 7 file confrontati con le impronte "
                                                 "SHA-256 registrate quando è stato scritto.")
                                      .arg(name);
        QTest::newRow("written before manifests")
            << "no manifest" << 0
            << QStringLiteral("Il backup %1 è leggibile: 7 file controllati con il codice CRC. È stato scritto da "
                              "una versione precedente del programma, senza le impronte SHA-256 dei file.")
                   .arg(name);
        QTest::newRow("content other than its SHA-256")
            << "content" << 1
            << damaged.arg(QStringLiteral("il contenuto di 2025.eur non corrisponde alla sua impronta SHA-256"));
        QTest::newRow("record count other than listed")
            << "records" << 1 << damaged.arg(QStringLiteral("2025.eur contiene 5 schede invece delle 4 elencate"));
        QTest::newRow("a listed file missing")
            << "missing" << 1 << damaged.arg(QStringLiteral("nell'archivio manca 2024.eur"));
        QTest::newRow("a file not listed")
            << "unlisted" << 1
            << damaged.arg(QStringLiteral("Documenti_Allegati/libretto è.pdf non è nell'elenco di controllo dei file"));
        QTest::newRow("manifest unreadable")
            << "garbage" << 1 << damaged.arg(QStringLiteral("l'elenco di controllo dei file non si legge"));
        QTest::newRow("damaged data") << "crc" << 1
                                      << damaged.arg(QStringLiteral(
                                             "Autoparco/Scheda_Veicolo_1.jpg: dati danneggiati (controllo CRC non "
                                             "superato)"));
        QTest::newRow("cut short") << "truncated" << 1
                                   << QStringLiteral("Impossibile leggere il backup %1: il file non è un archivio "
                                                     "zip integro.")
                                          .arg(name);
        QTest::newRow("a folder") << "folder" << 1
                                  << QStringLiteral("Impossibile leggere il backup %1: è una cartella, non un "
                                                    "archivio di backup.")
                                         .arg(name);
    }
    void verify_tellsSoundFromDamaged() {
        QFETCH(QString, damage);
        QFETCH(int, code);
        QFETCH(QString, verdict);
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        // listing turns an edit of the entry list into a manifest callback that applies the edit
        // and then writes the manifest text.
        const auto listing = [](const std::function<void(QList<Entry>&)>& edit) {
            return [edit](QList<Entry> files) {
                edit(files);
                return manifestText(Occasion::OnRequest, kNow, files);
            };
        };
        // entry assumes the name is present; every name used below is in the fixture folder.
        const auto entry = [](QList<Entry>& files, const QString& name) -> Entry& {
            return *std::find_if(files.begin(), files.end(), [&name](const Entry& e) { return e.name == name; });
        };
        QString archive;
        if (damage.isEmpty() || damage == QLatin1String("crc") || damage == QLatin1String("truncated") ||
            damage == QLatin1String("folder")) {
            const Outcome taken = takeBackup(dir, kNow.addDays(-2));
            QVERIFY2(taken.ok, qPrintable(taken.error));
            archive = taken.path;
        } else if (damage == QLatin1String("no manifest")) {
            archive = archiveWith(dir, nullptr);
        } else if (damage == QLatin1String("content")) {
            archive = archiveWith(dir, listing([&](QList<Entry>& files) {
                                      entry(files, QStringLiteral("2025.eur")).sha256 = QCryptographicHash::hash(
                                          "other", QCryptographicHash::Sha256);
                                  }));
        } else if (damage == QLatin1String("records")) {
            archive = archiveWith(dir, listing([&](QList<Entry>& files) {
                                      // The archive holds 5 records of 2025.eur, so listing 4
                                      // gives "5 schede invece delle 4".
                                      entry(files, QStringLiteral("2025.eur")).size = 4 * TSchedaCosto::kRecordSize;
                                  }));
        } else if (damage == QLatin1String("missing")) {
            archive = archiveWith(
                dir, listing([](QList<Entry>& files) {
                    // Lists a file that the archive does not contain.
                    files.append({QStringLiteral("2024.eur"), TSchedaCosto::kRecordSize, QByteArray(32, 'x')});
                }));
        } else if (damage == QLatin1String("unlisted")) {
            // Dropping the last entry leaves the attachment unlisted, which the expected message
            // shows comes last.
            archive = archiveWith(dir, listing([](QList<Entry>& files) { files.removeLast(); }));
        } else if (damage == QLatin1String("garbage")) {
            // Manifest text cut off in the middle.
            archive = archiveWith(dir, [](QList<Entry>) { return QByteArray("{\"files\": [tr"); });
        }
        if (damage == QLatin1String("crc")) {
            QByteArray bytes = fixtures::readFile(archive);
            const qsizetype at = bytes.indexOf(randomBytes(20000, 4).mid(5000, 64));
            QVERIFY(at > 0);
            bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
            fixtures::writeFile(archive, bytes);
        } else if (damage == QLatin1String("truncated")) {
            fixtures::writeFile(archive, fixtures::readFile(archive).left(30000));
        } else if (damage == QLatin1String("folder")) {
            QVERIFY(QFile::remove(archive));
            // A folder now stands at the archive's path.
            QVERIFY(QDir().mkpath(archive));
        }

        const std::optional<QString> problem = verifyArchive(archive);
        QCOMPARE(problem.has_value(), code != 0);
        if (problem)
            QCOMPARE(*problem, verdict);
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        // The command prints the same verdict: to out with code 0, to err with code 1.
        QCOMPARE(runVerifyCommand(archive, out, err), code);
        QCOMPARE(code == 0 ? outText : errText, verdict + u'\n');
        QVERIFY(code == 0 ? errText.isEmpty() : outText.isEmpty());
    }

    void commandLine_exitCodes_data() {
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("done") << true << 0 << "Backup eseguito: "
                              << "";
        QTest::newRow("failed") << false << 1 << ""
                                << "Backup non riuscito: la cartella dei dati non contiene file da salvare.\n";
    }
    void commandLine_exitCodes() {
        QFETCH(bool, usable);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        // Left empty, the folder holds nothing to save, and the command fails with code 1.
        if (usable)
            writeDataFolder(dir);
        QString outText;
        QString errText;
        QTextStream outStream(&outText);
        QTextStream errStream(&errText);
        QCOMPARE(runBackupCommand(dir, kNow, outStream, errStream), code);
        QCOMPARE(errText, err);
        // Only the start of the output is checked, because the archive path follows it.
        QVERIFY(out.isEmpty() ? outText.isEmpty() : outText.startsWith(out));
        QCOMPARE(listIn(dir).size(), usable ? 1 : 0);
    }

    // A copy that holds a year file for longer than the backup waits: the scheduled job fails
    // and says why, and no partial archive is left.
    void commandLine_whileAnotherCopyWrites_saysSo() {
        const ShortLockWait shortWait;
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        // Another copy of the program holds 2026.eur for the whole test.
        OtherCopyLock other(dir + QStringLiteral("2026.eur"));
        QString outText;
        QString errText;
        QTextStream outStream(&outText);
        QTextStream errStream(&errText);
        QCOMPARE(runBackupCommand(dir, kNow, outStream, errStream), 1);
        // The message names the locked file's full path.
        QCOMPARE(errText, QStringLiteral("Backup non riuscito: un'altra copia del programma sta scrivendo in ") + dir +
                              QStringLiteral("2026.eur; riprovare tra poco.\n"));
        QVERIFY(outText.isEmpty());
        // Neither an archive nor a partial file is left in the backup folder.
        QCOMPARE(backupFolderNames(dir), QStringList());
    }
};

// The moc include below is needed because a Q_OBJECT class is declared in this .cpp file.
VESTRANO_TEST(BackupJobTest)
#include "backup_job_test.moc"
