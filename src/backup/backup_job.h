#pragma once

#include "backup/backup_manifest.h"
#include "backup/zip_archive.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace backup {

struct Outcome {
    bool ok = false;
    QString path;             // the new backup (for a restore: the backup of the data as it was before)
    QString error;            // why not, in Italian
    bool dataChanged = false; // a failed restore that could not put every file back
    bool busy = false;        // another copy held a record file for the whole wait: worth trying again
    QString report;           // for a check of a backup: the verdict told to the user
};

struct BackupOptions {
    Occasion occasion = Occasion::OnRequest;
    // Backups the rotation after this one must not remove (the archive being restored).
    QStringList keep;
};

// Takes one backup of the data folder. The archive, with its manifest, is written under a
// temporary name in the Backup folder, synced, read back whole and compared with what went in
// (CRCs and SHA-256), and only then given its dated name; then the rotation runs, which never
// removes this backup. A failure leaves every older backup as it was.
Outcome takeBackup(const QString& programDir, const QDateTime& now, Progress* progress = nullptr,
                   const BackupOptions& options = {});

// The same for `items` gathered elsewhere (a database's stores); the archive still goes into the
// Backup folder of `programDir`.
Outcome takeBackupOf(const QString& programDir, const QList<Item>& items, const QDateTime& now,
                     Progress* progress = nullptr, const BackupOptions& options = {});

// What a backup with nothing in it is refused with.
QString nothingToSave();

// Syncs a file or a folder entry to disk; false when the system refuses.
bool syncToDisk(const QString& path);

} // namespace backup
