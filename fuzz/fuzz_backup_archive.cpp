// A backup archive the user restores, whatever bytes it holds: opened and checked as the restore
// checks it, every entry read through, and, when the checks let it pass, restored into a scratch
// data folder of its own. The restore must keep every file inside that folder, and a failed
// restore must leave the folder's files as they were.
#include "backup/backup_folder.h"
#include "backup/restore_job.h"
#include "backup/zip_archive.h"
#include "login/password_store.h"
#include "storage/data_files.h"
#include "vehicles/vehicle_record.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The restore syncs every file it writes; in memory that costs nothing.
QString scratchRoot() {
    static const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file under `dir` but the Backup folder, by relative path.
QMap<QString, QByteArray> filesIn(const QString& dir) {
    QMap<QString, QByteArray> files;
    const QString backups = QDir(backup::folderIn(dir)).absolutePath() + u'/';
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).absoluteFilePath();
        if (path.startsWith(backups))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(dir).relativeFilePath(path), file.readAll());
    }
    return files;
}

bool leftTemporaries(const QMap<QString, QByteArray>& files) {
    for (auto it = files.keyBegin(); it != files.keyEnd(); ++it)
        if (QFileInfo(*it).fileName().startsWith(QStringLiteral(".vestrano-")))
            return true;
    return false;
}

// The checks must have refused any entry that would land outside the data folder; if one got
// through, nothing is written and the fuzzer reports it.
void requireInside(const QString& dataDir, const QList<backup::Entry>& entries) {
    const QString inside = QDir::cleanPath(dataDir) + u'/';
    for (const backup::Entry& entry : entries)
        if (!QDir::cleanPath(backup::pathOf(dataDir, entry.name)).startsWith(inside))
            std::abort();
}

void restoreInto(const QString& dataDir, const QString& archivePath) {
    // The data as it was: a password store and one blank vehicle card, so the restore has files
    // to replace and to save first.
    if (!writeFile(dataDir + QLatin1String(PasswordStore::kFileName), "[Accesso]\r\nValore=00\r\n") ||
        !writeFile(dataDir + QLatin1String(data_files::kVehicleFileName), QByteArray(TSchedaVeicolo::kRecordSize, ' ')))
        return;
    const QMap<QString, QByteArray> before = filesIn(dataDir);
    backup::Progress progress;
    const backup::Outcome outcome = backup::restoreBackup(dataDir, archivePath,
                                                          QDateTime(QDate(2026, 12, 10), QTime(12, 0)), &progress);
    const QMap<QString, QByteArray> after = filesIn(dataDir);
    if (leftTemporaries(after))
        std::abort();
    if (!outcome.ok && !outcome.dataChanged && after != before)
        std::abort();
    if (outcome.ok) {
        const backup::ArchiveReader archive(archivePath);
        for (const backup::Entry& entry : archive.entries())
            if (after.value(entry.name).size() != entry.size)
                std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root(scratchRoot() + QStringLiteral("/vestrano-fuzz-XXXXXX"));
    static quint64 run = 0;
    // A fresh folder each time, so no run sees what an earlier one left.
    const QString dir = root.path() + QStringLiteral("/%1/").arg(++run);
    const QString dataDir = dir + QStringLiteral("dati/");
    const QString archivePath = dir + QStringLiteral("Vestrano_2026-12-01_120000.zip");
    if (!QDir().mkpath(dataDir) ||
        !writeFile(archivePath, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
        std::abort();

    bool restorable = false;
    {
        backup::ArchiveReader archive(archivePath);
        QString error;
        restorable = backup::checkRestorable(archive, error);
        if (archive.isOpen())
            (void)archive.verifyAll(error);
        if (restorable)
            requireInside(dataDir, archive.entries());
    }
    if (restorable)
        restoreInto(dataDir, archivePath);
    // Nothing may appear beside the data folder and the archive.
    if (QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size() != 2)
        std::abort();
    QDir(dir).removeRecursively();
    return 0;
}
