#pragma once

#include "backup/backup_job.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class Storage;

// Backups of a fleet kept in a PostgreSQL database, in the same archives as a folder's: the same
// entry names and bytes (the password store among them), so that any backup restores into a
// folder or into a database. The archives go into the Backup folder of the data folder `programDir`.
namespace backup {

// The entries of a backup of `storage`, read through its stores, in the order a folder's backup
// has them, with its password store when there is one.
QList<Item> itemsFrom(Storage& storage);

// One backup of the database at `database`, as takeBackup() takes one of a folder. The records are
// read as they stood at one moment, whatever other copies write meanwhile.
Outcome takeDatabaseBackup(const QString& programDir, const QString& database, const QDateTime& now,
                           Progress* progress = nullptr, const BackupOptions& options = {});

// Puts the database at `database` back as it was when `archivePath` (a backup of a folder or of a
// database) was taken: every store, the password store too, holds the archive's content and nothing
// else, all of it or, on any failure, none (one transaction). The data as it
// was before goes first into a backup of its own, whose path `outcome.path` gives. `afterEntry`
// runs after each entry is written (tests make it fail half-way).
Outcome restoreIntoDatabase(const QString& programDir, const QString& database, const QString& archivePath,
                            const QDateTime& now, Progress* progress = nullptr,
                            const std::function<void(const QString& entry)>& afterEntry = {});

} // namespace backup
