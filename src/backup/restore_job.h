#pragma once

#include "backup/backup_job.h"

#include <QDateTime>
#include <QString>

namespace backup {

// Whether an archive can be restored: readable, every entry a name a backup holds, and record
// files a whole number of records. The CRCs are checked while the files are extracted.
bool checkRestorable(const class ArchiveReader& archive, QString& error);

// Puts the data folder back as it was when `archivePath` was taken, as one step for every copy
// of the program: the record files stay locked from the first look at the current data to the
// end, so no entry is saved in between and lost. Files that differ from the archive are
// extracted first; then every file of the folder the archive replaces or does not hold moves
// into a safety folder in Backup, and the extracted ones take their places. A failure before
// the swap leaves the folder as it was; a stop during the swap is finished at the next start.
// `outcome.path` is the safety folder: the data as it was before.
Outcome restoreBackup(const QString& programDir, const QString& archivePath, const QDateTime& now,
                      Progress* progress = nullptr);

} // namespace backup
