#pragma once

#include <QDateTime>
#include <QString>

class QTextStream;

namespace backup {

// `vestrano --data-dir DIR --backup`, for a scheduled job: writes one backup and returns 0, or
// returns 1 after one Italian line on `err` saying why.
// With `database` set, the fleet is that database's; the archive still goes into DIR's Backup folder.
int runBackupCommand(const QString& programDir, const QDateTime& now, QTextStream& out, QTextStream& err,
                     const QString& database = QString());

// `vestrano --verify-backup ARCHIVIO`: reads the archive through and returns 0 after one line on
// `out` when it is sound, or 1 after one line on `err` saying what is wrong.
int runVerifyCommand(const QString& archivePath, QTextStream& out, QTextStream& err);
// `vestrano --data-dir DIR --restore ARCHIVE`, the way back when the program will not start:
// the same restore as the Backup screen's, 0 when done, 1 after one Italian line on `err`.
// With `database` set, the archive goes into that database, all of it or nothing.
int runRestoreCommand(const QString& programDir, const QString& archivePath, const QDateTime& now, QTextStream& out,
                      QTextStream& err, const QString& database = QString());

} // namespace backup
