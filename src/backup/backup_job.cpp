/*
 * Writes one backup archive and proves it before giving it its dated name. The archive and a
 * manifest built from what was actually written go under a temporary name, are synced, read back
 * through checkArchive, and compared with what writeArchive reported. Only then is it renamed into
 * place, the folder synced and the rotation run with the new archive kept. Any failure removes the
 * temporary file and returns the reason in Outcome.error.
 */
#include "backup/backup_job.h"

#include "backup/backup_errors.h"
#include "backup/backup_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace backup {

namespace {

// A temporary archive left by a program that was stopped half-way is removed by a later
// backup, once it is clearly not another copy's work in progress.
void removeStaleTemporaries(const QDir& folder, const QDateTime& now) {
    // Only files modified more than 24 hours before now are removed, so an archive another running
    // copy is writing is left alone.
    const QFileInfoList stale = folder.entryInfoList({QStringLiteral(".vestrano-*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : stale)
        if (info.lastModified().secsTo(now) > 24 * 3600)
            QFile::remove(info.filePath());
}

} // namespace

bool syncToDisk(const QString& path) {
    // Opened read-only so a folder can be synced too; syncing the folder is what makes a rename
    // inside it durable.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString nothingToSave() {
    return QStringLiteral("la cartella dei dati non contiene file da salvare");
}

Outcome takeBackup(const QString& programDir, const QDateTime& now, Progress* progress, const BackupOptions& options) {
    QString problem;
    const QList<Item> items = itemsIn(programDir, &problem);
    if (!problem.isEmpty()) {
        Outcome out;
        out.error = problem;
        return out;
    }
    return takeBackupOf(programDir, items, now, progress, options);
}

Outcome takeBackupOf(const QString& programDir, const QList<Item>& items, const QDateTime& now, Progress* progress,
                     const BackupOptions& options) {
    Outcome out;
    if (items.isEmpty()) {
        out.error = nothingToSave();
        return out;
    }
    const QString folderPath = folderIn(programDir);
    const QFileInfo folderInfo(folderPath);
    // A file standing where the Backup folder should be is refused explicitly.
    if ((folderInfo.exists() && !folderInfo.isDir()) || !QDir().mkpath(folderPath)) {
        out.error = QStringLiteral("impossibile creare la cartella %1").arg(QDir::toNativeSeparators(folderPath));
        return out;
    }
    const QDir folder(folderPath);
    removeStaleTemporaries(folder, now);

    if (progress) {
        qint64 total = 0;
        for (const Item& item : items)
            total += item.content ? 0 : QFileInfo(item.path).size();
        progress->done = 0;
        // Each byte counts twice: once when written, once when hashed again on read back.
        progress->total = 2 * total; // written once, read back once
    }

    const QString finalPath = freePathFor(programDir, now);
    // The pid keeps two running copies from sharing one temporary file; the .vestrano- prefix
    // keeps it out of listIn and lets removeStaleTemporaries find it.
    const QString temporary = folder.filePath(
        QStringLiteral(".vestrano-%1-%2").arg(QCoreApplication::applicationPid()).arg(QFileInfo(finalPath).fileName()));
    const auto fail = [&](const QString& why) {
        QFile::remove(temporary);
        out.error = why;
        return out;
    };

    QList<Entry> written;
    QString why;
    const ClosingEntry manifest{QString::fromLatin1(kManifestName),
                                [&](const QList<Entry>& files) { return manifestText(options.occasion, now, files); }};
    if (!writeArchive(temporary, items, progress, &written, why, &manifest, &out.busy))
        return fail(why);
    if (!syncToDisk(temporary))
        return fail(systemReason(errno));

    ArchiveReader reader(temporary);
    const ArchiveCheck check = checkArchive(reader, progress);
    if (!check.opened)
        return fail(QStringLiteral("l'archivio scritto non si rilegge: %1").arg(*check.problem));
    if (check.problem)
        return fail(QStringLiteral("l'archivio scritto non supera la verifica: %1").arg(*check.problem));
    // Count and order must both match: a missing manifest, a dropped entry or a reordering all
    // count as a mismatch.
    bool same = check.hasManifest && check.files.size() == written.size();
    for (qsizetype i = 0; same && i < written.size(); ++i)
        same = check.files[i].name == written[i].name && check.files[i].size == written[i].size &&
               check.files[i].sha256 == written[i].sha256;
    if (!same)
        return fail(QStringLiteral("l'archivio scritto non corrisponde ai file salvati"));

    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(finalPath).constData()) != 0)
        return fail(systemReason(errno));
    syncToDisk(folderPath);
    // The new archive is added to keep, so this rotation cannot remove it.
    rotate(programDir, now, options.keep + QStringList{finalPath});
    out.ok = true;
    out.path = finalPath;
    return out;
}

} // namespace backup
