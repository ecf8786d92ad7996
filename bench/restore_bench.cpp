// A restore of a large data folder beside `unzip` + `sync -f` of the same archive, in one run.
// Two cases: every file differs from the archive (the worst), and only the record files differ
// (the photos unchanged since the backup, as after a day of mistaken entries).
// Usage: restore_bench [cards entries runs]   (default 3000 cards with a photo each, 100000 entries, 3)
#include "backup/backup_folder.h"
#include "backup/backup_job.h"
#include "backup/restore_job.h"
#include "bench_timing.h"
#include "cost_generator.h"
#include "vehicle_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Photos as a camera leaves them: incompressible, about 150 KB each.
QByteArray photoBytes(int n, int state) {
    // The seed mixes card number and state, so each card gets different bytes in state 0 and state
    // 1 but the same bytes every time a state is rewritten (card 3 in state 1 seeds 22). The size
    // varies with the card: card 1500 gets 153600 + 500 bytes.
    QRandomGenerator random(static_cast<quint32>(n * 7 + state));
    QByteArray bytes(150 * 1024 + n % 1000, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

// True only if the file opens and every byte is written; a short write counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// State 0 is the one archived; state 1 is the data folder as it is before the restore.
bool writeState(const QString& dir, int cards, int entries, int state, bool photosToo) {
    // The photo folder must exist before any photo is written into it.
    QDir(dir).mkpath(QStringLiteral("Autoparco"));
    // State 1 has 10 more cards and 100 more entries, so its record files differ from the archived
    // ones in size as well as content (3010 cards and 100100 entries with the defaults).
    if (!bench::VehicleGenerator().writeFile(dir + QStringLiteral("Parco_Automezzi.pro"), cards + 10 * state) ||
        !bench::CostGenerator().writeFile(dir + QStringLiteral("2026.eur"), entries + 100 * state) ||
        !writeFile(dir + QStringLiteral("unins000.dll"), "[Accesso]\r\nValore=7A7B7C\r\n"))
        return false;
    // Without photosToo, the photos already on disk are left as the earlier state wrote them.
    if (photosToo)
        for (int n = 1; n <= cards; ++n)
            if (!writeFile(dir + QStringLiteral("Autoparco/Scheda_Veicolo_%1.jpg").arg(n), photoBytes(n, state)))
                return false;
    return true;
}

// Deletes every folder matching Prima_del_ripristino_* in the backup folder, so each timed restore
// starts from the same folder contents.
void removeSafetyFolders(const QString& dir) {
    const QDir backups(backup::folderIn(dir));
    for (const QString& name : backups.entryList({QStringLiteral("Prima_del_ripristino_*")}, QDir::Dirs))
        QDir(backups.filePath(name)).removeRecursively();
}

// Waits with no time limit; success needs a normal exit with code 0.
bool runTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Cards and entries are read only when both are given; a lone first argument is ignored.
    const int cards = argc > 2 ? std::atoi(argv[1]) : 3000;
    const int entries = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;

    QTemporaryDir temp;
    const QString dir = temp.path() + QStringLiteral("/data/");
    const QString unzipped = temp.path() + QStringLiteral("/unzipped");
    if (!writeState(dir, cards, entries, 0, true))
        return 1;
    // The backup is stamped a day before now, so the restore below runs at a later time than the
    // backup.
    const backup::Outcome taken = backup::takeBackup(dir, QDateTime::currentDateTime().addDays(-1));
    if (!taken.ok) {
        std::printf("backup failed: %s\n", qPrintable(taken.error));
        return 1;
    }
    const QString archive = temp.path() + QStringLiteral("/archivio.zip");
    // Both unzip and every restore read the archive from this one path.
    QFile::rename(taken.path, archive);
    std::printf("archive: %.1f MB (%d cards, %d cost entries, %d photos)\n", QFileInfo(archive).size() / 1048576.0,
                cards, entries, cards);

    // The previous extraction is removed untimed, so each run extracts into an empty folder; sync
    // -f puts the flush to disk in the timing.
    const double unzipMs = bench::medianMs(
        runs, [&] { QDir(unzipped).removeRecursively(); },
        [&] {
            if (!runTool(QStringLiteral("unzip"),
                         {QStringLiteral("-q"), QStringLiteral("-o"), archive, QStringLiteral("-d"), unzipped}) ||
                !runTool(QStringLiteral("sync"), {QStringLiteral("-f"), unzipped}))
                std::printf("unzip or sync failed\n");
        });
    std::printf("unzip + sync -f: %.0f ms\n", unzipMs);

    bool ok = true;
    // The first pass rewrites every photo in state 1; the second leaves the archived photos as
    // they are.
    for (const bool photosDiffer : {true, false}) {
        const double restoreMs = bench::medianMs(
            runs,
            [&] {
                // State 0 first, so every photo exists in its archived form, then state 1 over it.
                removeSafetyFolders(dir);
                writeState(dir, cards, entries, 0, true);
                writeState(dir, cards, entries, 1, photosDiffer);
            },
            [&] {
                // A failure is reported and remembered but timing goes on.
                const backup::Outcome restored = backup::restoreBackup(dir, archive, QDateTime::currentDateTime());
                if (!restored.ok) {
                    std::printf("restore failed: %s\n", qPrintable(restored.error));
                    ok = false;
                }
            });
        std::printf("restore, %s: %.0f ms = %.2f x unzip + sync\n",
                    photosDiffer ? "every file differs" : "only the record files differ", restoreMs,
                    restoreMs / unzipMs);
    }
    // The exit code reports only restore failures, not unzip or sync ones.
    return ok ? 0 : 1;
}
