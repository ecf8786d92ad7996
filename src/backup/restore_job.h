#pragma once

#include "backup/backup_job.h"

#include <QDateTime>
#include <QString>

namespace backup {

// Whether an archive can be restored: readable, every entry a name a backup holds, and record
// files a whole number of records. The CRCs are checked while the files are extracted.
bool checkRestorable(const class ArchiveReader& archive, QString& error);

// Whether `path` is a folder a restore left in Backup with the data as it was before it.
bool isSafetyFolder(const QString& path);
// The files of such a folder as entries named like an archive's, checked as a restore checks an
// archive's: names a backup holds, record files a whole number of records.
bool readSafetyFolder(const QString& folder, QList<Entry>& entries, QString& error);
// The check of a safety folder as told to the user; `sound` says how it ended.
QString safetyFolderVerdict(const QString& folder, bool& sound);

// Puts the data folder back as it was when `archivePath` was taken, as one step for every copy
// of the program: the record files stay locked from the first look at the current data to the
// end, so no entry is saved in between and lost. Files that differ from the archive are
// extracted first; then every file of the folder the archive replaces or does not hold moves
// into a safety folder in Backup, and the extracted ones take their places. A failure before
// the swap leaves the folder as it was; a stop during the swap is finished at the next start.
// `outcome.path` is the safety folder: the data as it was before. `archivePath` may also be such
// a safety folder, which the restore only reads. Only the newest safety folders are kept.
Outcome restoreBackup(const QString& programDir, const QString& archivePath, const QDateTime& now,
                      Progress* progress = nullptr);

} // namespace backup
