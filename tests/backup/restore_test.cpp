/*
 * Tests restoring a data folder, either from a backup archive or from a safety folder that an
 * earlier restore set aside. Each test builds a temporary data folder, takes or fakes a backup,
 * and changes the folder. It then runs a restore through restoreBackup, runRestoreCommand or the
 * program binary, and compares snapshots of the data folder and of the safety folder returned in
 * Outcome::path. Two tests use processes: one forks a writer that appends records during a
 * restore, and one kills the real binary at random moments before calling
 * repairInterruptedRestore. The remaining tests call the retention, verdict and message functions
 * directly.
 */
#include "backup_fixture.h"
#include "support/test_registry.h"

#include "backup/backup_command.h"
#include "backup/backup_errors.h"
#include "backup/backup_folder.h"
#include "backup/backup_job.h"
#include "backup/restore_job.h"
#include "backup/restore_journal.h"
#include "records/file_lock.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace backup;

namespace {

// A fixed clock, so that names built from dates are the same on every run; backups are dated some
// days before it.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30, 0));

// A folder with many files of every kind, so that a swap has many steps to stop between.
// Two seeds give two states that share some names, differ in others and agree on the password.
void writeState(const QString& dir, int seed) {
    QDir().mkpath(dir + QStringLiteral("Autoparco"));
    QDir().mkpath(dir + QStringLiteral("Documenti_Allegati"));
    // The record file always holds whole records: seed 1 writes 3 and seed 2 writes 4.
    fixtures::writeFile(dir + QStringLiteral("Parco_Automezzi.pro"),
                        randomBytes((2 + seed) * TSchedaVeicolo::kRecordSize, seed));
    fixtures::writeFile(dir + QStringLiteral("2025.eur"), randomBytes(4 * TSchedaCosto::kRecordSize, seed + 10));
    // Seed 1 writes 2027.eur and seed 2 writes 2028.eur, so each state has a year file the other
    // lacks.
    fixtures::writeFile(dir + QStringLiteral("202%1.eur").arg(6 + seed), randomBytes(TSchedaCosto::kRecordSize, seed));
    fixtures::writeFile(dir + QStringLiteral("unins000.dll"), QByteArrayLiteral("[Accesso]\r\nValore=4142\r\n"));
    for (int i = 0; i < 30; ++i) {
        // Seed 1 numbers the files 15..44 and seed 2 numbers them 30..59, so names 30..44 are
        // shared. Their bytes still differ because the random seed includes the state's seed: 130
        // against 230 for n = 30.
        const int n = i + 15 * seed;
        fixtures::writeFile(dir + QStringLiteral("Autoparco/Scheda_Veicolo_%1.jpg").arg(n),
                            randomBytes(4000 + n, static_cast<quint32>(100 * seed + n)));
        fixtures::writeFile(dir + QStringLiteral("Documenti_Allegati/doc %1.pdf").arg(n),
                            randomBytes(3000 + n, static_cast<quint32>(1000 * seed + n)));
    }
}

// Takes a backup dated two days before kNow and moves it to the given path. Any failure aborts the
// whole run through qFatal, because later checks would be meaningless without the archive.
QString archiveOf(const QString& dir, const QString& to) {
    const Outcome taken = takeBackup(dir, kNow.addDays(-2));
    if (!taken.ok || !QFile::rename(taken.path, to))
        qFatal("cannot write the archive: %s", qPrintable(taken.error));
    return to;
}

// Collects, recursively and including hidden entries, every path whose name starts with
// ".vestrano-"; the kill test expects none after a repair.
QStringList leftovers(const QString& dir) {
    QStringList found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().startsWith(QStringLiteral(".vestrano-")))
            found.append(path);
    }
    return found;
}

// Lists entry names in sorted order, hidden ones included; used to count the safety folders kept.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Builds one record of spaces that begins with "TOKEN" and an 8-digit zero-padded number, so 42
// gives "TOKEN00000042".
QByteArray tokenRecord(int token) {
    QByteArray record(TSchedaVeicolo::kRecordSize, ' ');
    const QByteArray tag = QByteArrayLiteral("TOKEN") + QByteArray::number(token).rightJustified(8, '0');
    record.replace(0, tag.size(), tag);
    return record;
}

// Walks the file one whole record at a time and ignores a trailing partial record. It keeps the
// number from each record that starts with "TOKEN"; records written by writeDataFolder are random
// and are skipped.
QSet<int> tokensIn(const QString& path) {
    QSet<int> tokens;
    const QByteArray bytes = fixtures::readFile(path);
    for (qsizetype at = 0; at + TSchedaVeicolo::kRecordSize <= bytes.size(); at += TSchedaVeicolo::kRecordSize)
        if (bytes.mid(at, 5) == "TOKEN")
            tokens.insert(bytes.mid(at + 5, 8).toInt());
    return tokens;
}

} // namespace

class RestoreTest : public QObject {
    Q_OBJECT
private slots:
    // Each zip error code from 1 to 32 must come out as a non-empty message that contains no
    // digit, so no raw code reaches the user.
    void archiveErrors_areSaidInWords() {
        for (int code = 1; code <= 32; ++code) {
            const QString reason = zipReason(code, 0);
            QVERIFY2(!reason.isEmpty() && !reason.contains(QRegularExpression(QStringLiteral("[0-9]"))),
                     qPrintable(QStringLiteral("%1: %2").arg(code).arg(reason)));
        }
    }

    void restoringTheOldest_keepsItAndEveryOtherBackup() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        // The restored backup is dated 40 days back. The copies below are named for the days 1 to
        // kKept-1 back, so there are kKept backups and the restored one is the oldest.
        const Outcome oldest = takeBackup(dir, kNow.addDays(-40));
        QVERIFY2(oldest.ok, qPrintable(oldest.error));
        for (int day = 1; day < kKept; ++day)
            QVERIFY(QFile::copy(oldest.path, folderIn(dir) + u'/' + fileNameFor(kNow.addDays(-day))));
        // A cost file written after the backup. After the restore it must hold what the archive
        // has: two records from seed 3.
        fixtures::writeFile(dir + QStringLiteral("2026.eur"), randomBytes(TSchedaCosto::kRecordSize, 8));

        const Outcome restored = restoreBackup(dir, oldest.path, kNow);
        QVERIFY2(restored.ok, qPrintable(restored.error));
        // The restore must neither prune the archive it came from nor change the number of
        // backups.
        QVERIFY(QFile::exists(oldest.path));
        QCOMPARE(listIn(dir).size(), kKept);
        QCOMPARE(fixtures::readFile(dir + QStringLiteral("2026.eur")), randomBytes(2 * TSchedaCosto::kRecordSize, 3));
    }

    void attachmentWithALongName_isRestored() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        // A 250-character file name inside the attachments folder.
        const QString name = QStringLiteral("Documenti_Allegati/") + QString(246, u'a') + QStringLiteral(".pdf");
        fixtures::writeFile(dir + name, "then");
        const Outcome taken = takeBackup(dir, kNow.addDays(-1));
        QVERIFY2(taken.ok, qPrintable(taken.error));
        fixtures::writeFile(dir + name, "now");

        const Outcome restored = restoreBackup(dir, taken.path, kNow);
        QVERIFY2(restored.ok, qPrintable(restored.error));
        QCOMPARE(fixtures::readFile(dir + name), QByteArray("then"));
        // Outcome::path names the safety folder, which must hold the content the restore replaced.
        QCOMPARE(fixtures::readFile(restored.path + u'/' + name), QByteArray("now"));
    }

    // The way back from a restore that was a mistake: its safety folder, restored by the verb.
    void safetyFolder_isRestored_andStaysAsItWas() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        const Outcome taken = takeBackup(dir, kNow.addDays(-1));
        QVERIFY2(taken.ok, qPrintable(taken.error));
        // Three kinds of change after the backup: a file rewritten, a photo replaced and a photo
        // deleted.
        fixtures::writeFile(dir + QStringLiteral("2026.eur"), randomBytes(4 * TSchedaCosto::kRecordSize, 9));
        fixtures::writeFile(dir + QStringLiteral("Autoparco/Scheda_Veicolo_2.jpg"), randomBytes(3000, 10));
        QFile::remove(dir + QStringLiteral("Autoparco/Scheda_Veicolo_3.jpg"));
        const QMap<QString, QByteArray> before = snapshot(dir);
        const Outcome first = restoreBackup(dir, taken.path, kNow);
        QVERIFY2(first.ok, qPrintable(first.error));
        const QMap<QString, QByteArray> safety = snapshot(first.path + u'/');
        bool sound = false;
        // The first restore's safety folder must be judged sound before it is used as a source.
        QVERIFY(safetyFolderVerdict(first.path, sound).contains(QStringLiteral(" è integra: ")));
        QVERIFY(sound);

        QString outText;
        QString errText;
        QTextStream outStream(&outText);
        QTextStream errStream(&errText);
        // One minute later, so that the second safety folder gets a name with a different
        // timestamp.
        QCOMPARE(runRestoreCommand(dir, first.path, kNow.addSecs(60), outStream, errStream), 0);
        QCOMPARE(errText, QString());

        QCOMPARE(snapshot(dir), before);
        // Restoring from a safety folder must leave that folder byte for byte as it was.
        QCOMPARE(snapshot(first.path + u'/'), safety);
        const QList<BackupFile> folders = safetyFoldersIn(dir);
        QCOMPARE(folders.size(), 2);
        // The newest safety folder comes first. It holds the state after the first restore, which
        // includes the photo that the archive brought back.
        QVERIFY(folders.first().path != first.path);
        QVERIFY(snapshot(folders.first().path + u'/').contains(QStringLiteral("Autoparco/Scheda_Veicolo_3.jpg")));
    }

    void safetyFolder_withAPartRecord_isRefused() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        // A folder named like a safety folder, holding a cost file one byte longer than a whole
        // record.
        const QString folder = folderIn(dir) + QStringLiteral("/Prima_del_ripristino_2026-03-01_101010");
        QDir().mkpath(folder);
        fixtures::writeFile(folder + QStringLiteral("/2025.eur"), QByteArray(TSchedaCosto::kRecordSize + 1, 'x'));
        const QMap<QString, QByteArray> before = snapshot(dir);
        const Outcome outcome = restoreBackup(dir, folder, kNow);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error, QStringLiteral("2025.eur non contiene un numero intero di schede"));
        // A refused restore leaves the data folder unchanged.
        QCOMPARE(snapshot(dir), before);
        bool sound = true;
        QCOMPARE(safetyFolderVerdict(folder, sound),
                 QStringLiteral("La cartella Prima_del_ripristino_2026-03-01_101010 è danneggiata: 2025.eur non "
                                "contiene un numero intero di schede."));
        QVERIFY(!sound);
    }

    void safetyFolders_retention_data() {
        // count is the number of safety folders, dated today and then one day earlier each;
        // indices are 0 for the newest.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("restoredFrom"); // -1: none
        QTest::addColumn<QList<int>>("expired");
        QTest::newRow("three") << 3 << -1 << QList<int>{};
        // With five folders the three newest stay and the indices 3 and 4 expire.
        QTest::newRow("five") << 5 << -1 << QList<int>{3, 4};
        // The folder being restored from is spared even when it is old enough to expire, so only
        // index 3 goes.
        QTest::newRow("restoring the oldest") << 5 << 4 << QList<int>{3};
        // Sparing a folder that retention keeps anyway changes nothing, so index 3 still expires.
        QTest::newRow("restoring a kept one") << 4 << 1 << QList<int>{3};
    }
    void safetyFolders_retention() {
        QFETCH(int, count);
        QFETCH(int, restoredFrom);
        QFETCH(QList<int>, expired);
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        for (int i = 0; i < count; ++i)
            QDir().mkpath(folderIn(dir) + u'/' + safetyFolderNameFor(kNow.addDays(-i)));
        // A second one in the same second is the newer one; a look-alike is no safety folder.
        QDir().mkpath(folderIn(dir) + u'/' + safetyFolderNameFor(kNow) + QStringLiteral("_2"));
        QDir().mkpath(folderIn(dir) + QStringLiteral("/Prima_del_ripristino_copia"));
        const QList<BackupFile> all = safetyFoldersIn(dir);
        // The look-alike is not counted, but the "_2" folder is, which gives count + 1.
        QCOMPARE(all.size(), count + 1);
        QVERIFY(all.first().path.endsWith(QStringLiteral("_2")));
        QStringList keep;
        if (restoredFrom >= 0)
            keep.append(all[restoredFrom + 1].path);
        QStringList expect;
        for (int i : expired)
            expect.append(all[i + 1].path);
        // The "_2" folder is left out, so the indices in the data rows refer only to the dated
        // folders.
        QCOMPARE(expiredSafetyFolders(all.mid(1), keep), expect);
    }

    // A save that got the lock of a file the restore has meanwhile replaced would land in the
    // copy that went aside.
    void saveIntoAFileReplacedMeanwhile_isToldBusy() {
        QTemporaryDir temp;
        const QString path = temp.filePath(QStringLiteral("Parco_Automezzi.pro"));
        fixtures::writeFile(path, tokenRecord(1));
        RecordFile file(path, TSchedaVeicolo::kRecordSize);
        fixtures::writeFile(temp.filePath(QStringLiteral("fresh")), tokenRecord(2));
        // Replaces the file under the name after the RecordFile was made, the way a restore's swap
        // does.
        QVERIFY(::rename(QFile::encodeName(temp.filePath(QStringLiteral("fresh"))).constData(),
                         QFile::encodeName(path).constData()) == 0);
        QVERIFY_THROWS_EXCEPTION(FileBusyError, file.append(tokenRecord(3)));
        // The refused append must not reach the new file either; only token 2 stays.
        QCOMPARE(tokensIn(path), QSet<int>{2});
    }

    // Another program saves cards without pause while the restore runs: every card it was told
    // is saved is in the restored folder or in the data kept aside, never in neither.
    void savesFromAnotherProgram_duringARestore_areNeverLost() {
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        // A 24 MiB attachment, written differently before and after the archive, so that the
        // restore has enough bytes to copy to overlap many saves.
        fixtures::writeFile(dir + QStringLiteral("Documenti_Allegati/grande.bin"), randomBytes(24 << 20, 20));
        const QString archive = archiveOf(dir, temp.filePath(QStringLiteral("archivio.zip")));
        fixtures::writeFile(dir + QStringLiteral("Documenti_Allegati/grande.bin"), randomBytes(24 << 20, 21));
        const QString cards = dir + QStringLiteral("Parco_Automezzi.pro");

        int report[2];
        // The child writes one line per save, "token status", into the pipe for the parent to
        // read.
        QVERIFY(::pipe(report) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            // Runs until the parent kills it. Each save opens a new RecordFile and reports ok,
            // busy or error; a short write ends the child through _exit.
            for (int token = 1;; ++token) {
                const char* said = "ok";
                try {
                    RecordFile(cards, TSchedaVeicolo::kRecordSize).append(tokenRecord(token));
                } catch (const FileBusyError&) {
                    said = "busy";
                } catch (const RecordFileError&) {
                    said = "error";
                }
                const QByteArray line = QByteArray::number(token) + ' ' + said + '\n';
                if (::write(report[1], line.constData(), static_cast<size_t>(line.size())) != line.size())
                    ::_exit(1);
            }
        }
        ::close(report[1]);
        FILE* reports = ::fdopen(report[0], "r");
        QList<QByteArray> lines;
        const auto readLines = [&](int n) {
            char line[64];
            for (int i = 0; i < n && std::fgets(line, sizeof line, reports); ++i)
                lines.append(QByteArray(line).trimmed());
        };
        // Twenty reports before the restore and twenty after show that saves were running on both
        // sides of it.
        readLines(20);
        const Outcome restored = restoreBackup(dir, archive, kNow);
        readLines(20);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Reads to end of file. This works because the parent closed its write end and the killed
        // child held the only other one.
        readLines(1 << 30);
        std::fclose(reports);
        QVERIFY2(restored.ok, qPrintable(restored.error));

        // A card can survive either in the restored folder or in the copy the restore set aside in
        // its safety folder.
        const QSet<int> kept = tokensIn(cards) + tokensIn(restored.path + QStringLiteral("/Parco_Automezzi.pro"));
        int saved = 0;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.split(' ');
            // Only saves told "ok" must survive; busy and error reports promise nothing.
            if (fields.value(1) != "ok")
                continue;
            ++saved;
            QVERIFY2(kept.contains(fields[0].toInt()), qPrintable(QStringLiteral("card %1 lost").arg(fields[0])));
        }
        QVERIFY2(saved > 0, qPrintable(QStringLiteral("%1 reports").arg(lines.size())));
        qInfo("%d of %d saves told saved, all of them kept", saved, static_cast<int>(lines.size()));
        // No append may leave a partial record behind.
        QCOMPARE(QFileInfo(cards).size() % TSchedaVeicolo::kRecordSize, 0);
    }

    // The real program restoring, killed at random moments: the next start finds the folder as it
    // was or as the archive has it, never a mix, and no file of ours left over.
    void killedRestore_isFinishedOrUndoneAtTheNextStart() {
        // The program binary is found through an environment variable set for the tests.
        const QString binary = qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
        QVERIFY2(QFileInfo(binary).isExecutable(), qPrintable(binary));
        QTemporaryDir temp;
        const QString then = temp.path() + QStringLiteral("/then/");
        writeState(then, 1);
        const QMap<QString, QByteArray> archived = snapshot(then);
        const QString archive = archiveOf(then, temp.filePath(QStringLiteral("archivio.zip")));
        const QString dir = temp.path() + QStringLiteral("/data/");
        writeState(dir, 2);
        const QMap<QString, QByteArray> current = snapshot(dir);
        // Both states must differ from each other, or "as it was" and "as the archive has it"
        // could not be told apart.
        QVERIFY(current != archived);

        // Returns the exit code, -2 if the process did not exit normally (which includes being
        // killed), or -1 if it never started. A negative delay lets the restore run to its end.
        const auto run = [&](qint64 killAfterUs) {
            QProcess restore;
            restore.start(binary, {QStringLiteral("--data-dir"), dir, QStringLiteral("--restore"), archive});
            if (!restore.waitForStarted())
                return -1;
            if (killAfterUs >= 0) {
                QThread::usleep(static_cast<unsigned long>(killAfterUs));
                restore.kill();
            }
            restore.waitForFinished();
            return restore.exitStatus() == QProcess::NormalExit ? restore.exitCode() : -2;
        };
        // Brings back the seed-2 state before each round.
        const auto reset = [&] {
            QDir(dir).removeRecursively();
            writeState(dir, 2);
        };

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(run(-1), 0);
        // Times one whole restore, with a floor of 1000 µs, so that kill moments fall across the
        // span of a real restore. The restore must succeed and leave the archived state.
        const qint64 wholeUs = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
        QCOMPARE(snapshot(dir), archived);

        // A fixed seed, so a failing round can be repeated with the same kill moments.
        QRandomGenerator random(7);
        int restoredCount = 0;
        for (int round = 0; round < 40; ++round) {
            reset();
            run(random.bounded(static_cast<int>(wholeUs)));
            // The repair must finish or undo whatever the killed process left; a returned string
            // describes what it could not repair.
            const std::optional<QString> unrepaired = repairInterruptedRestore(dir);
            QVERIFY2(!unrepaired, qPrintable(unrepaired.value_or(QString())));
            const QMap<QString, QByteArray> after = snapshot(dir);
            const QStringList kept = entriesOf(folderIn(dir));
            QCOMPARE(leftovers(dir), QStringList());
            if (after == archived) {
                ++restoredCount;
                // A completed restore leaves exactly one entry in the backup folder: the safety
                // folder holding the state from before.
                QCOMPARE(kept.size(), 1);
                QCOMPARE(snapshot(folderIn(dir) + u'/' + kept.first() + u'/'), current);
            } else {
                QVERIFY2(after == current, qPrintable(QStringLiteral("round %1: a mix").arg(round)));
                // An undone restore leaves no safety folder behind.
                QCOMPARE(kept, QStringList());
            }
        }
        qInfo("%d of 40 killed restores had finished or were finished at the next start", restoredCount);
    }

    void commandLine_exitCodes_data() {
        QTest::addColumn<bool>("archiveThere");
        QTest::addColumn<int>("code");
        // out is only the beginning of the expected standard output, because the path of the
        // safety folder follows it.
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("done") << true << 0 << "Ripristino completato. I dati di prima del ripristino sono in "
                              << "";
        QTest::newRow("no archive") << false << 1 << ""
                                    << "Ripristino non riuscito: l'archivio %1 non esiste.\n";
    }
    void commandLine_exitCodes() {
        QFETCH(bool, archiveThere);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir temp;
        const QString dir = temp.path() + u'/';
        writeDataFolder(dir);
        const QString archive = archiveThere ? archiveOf(dir, temp.filePath(QStringLiteral("a.zip")))
                                             : temp.filePath(QStringLiteral("nessuno.zip"));
        QString outText;
        QString errText;
        QTextStream outStream(&outText);
        QTextStream errStream(&errText);
        QCOMPARE(runRestoreCommand(dir, archive, kNow, outStream, errStream), code);
        // A "%1" in the expected error is filled with the archive path in native form.
        QCOMPARE(errText, err.contains(u'%') ? err.arg(QDir::toNativeSeparators(archive)) : err);
        // An empty expected out means nothing may be printed on standard output.
        QVERIFY(out.isEmpty() ? outText.isEmpty() : outText.startsWith(out));
    }
};

VESTRANO_TEST(RestoreTest)
#include "restore_test.moc"
