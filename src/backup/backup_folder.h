#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The Backup folder of the data folder: one Vestrano_YYYY-MM-DD_HHMMSS.zip per backup, named
// when it was taken. Only complete, verified archives ever carry such a name.
namespace backup {

inline constexpr int kKept = 30;       // the newest backups, whatever their age
inline constexpr int kMonthsKept = 12; // and the newest of each month back this far
inline constexpr int kAutomaticAfterHours = 24;
inline constexpr int kWarnAfterDays = 7;

struct BackupFile {
    QString path;
    QDateTime takenAt;
};

QString folderIn(const QString& programDir);
QString fileNameFor(const QDateTime& takenAt);
std::optional<QDateTime> takenAtOf(const QString& fileName);

// The backups in the folder, newest first.
QList<BackupFile> listIn(const QString& programDir);
// The newest backup taken up to `now`. A name dated later comes from a copy of the program whose
// clock is ahead: it says nothing about how recent the data's last backup is.
std::optional<BackupFile> newestFileIn(const QString& programDir, const QDateTime& now);
std::optional<QDateTime> newestIn(const QString& programDir, const QDateTime& now);

// A new backup is due when there is none or the newest is 24 hours old.
bool isDue(const std::optional<QDateTime>& newest, const QDateTime& now);
// The user is warned when the newest backup is more than 7 days old.
bool isOverdue(const std::optional<QDateTime>& newest, const QDateTime& now);

// A path for a backup taken at `now` that no other backup has.
QString freePathFor(const QString& programDir, QDateTime now);
// The backups to remove from `all` (newest first): every one dated up to `now` beyond the newest
// kKept, except the newest of each of the last kMonthsKept months and those in `keep`. Names
// dated after `now` are neither counted nor removed: the copy whose clock wrote them rotates them.
QStringList expiredAmong(const QList<BackupFile>& all, const QDateTime& now, const QStringList& keep);
// Removes the backups expiredAmong() names.
void rotate(const QString& programDir, const QDateTime& now, const QStringList& keep = {});

// The folders a restore leaves in Backup, holding the data as it was before it:
// Prima_del_ripristino_YYYY-MM-DD_HHMMSS, with "_2", "_3"... for a second one in the same second.
inline constexpr int kSafetyFoldersKept = 3;
QString safetyFolderNameFor(const QDateTime& takenAt);
std::optional<QDateTime> takenAtOfSafetyFolder(const QString& name);
// The safety folders in the Backup folder, newest first.
QList<BackupFile> safetyFoldersIn(const QString& programDir);
// The safety folders to remove from `all` (newest first): those beyond the newest
// kSafetyFoldersKept, except those in `keep` (the one a restore is reading from).
QStringList expiredSafetyFolders(const QList<BackupFile>& all, const QStringList& keep);
void rotateSafetyFolders(const QString& programDir, const QStringList& keep = {});

} // namespace backup
