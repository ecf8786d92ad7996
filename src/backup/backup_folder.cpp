/*
 * Names, finds and prunes the dated backup archives and the pre-restore safety folders in the
 * Backup folder. Names carry the time taken, so listings parse them back and sort them newest
 * first, and the due, overdue and expiry tests all work from that order. Safety folders follow the
 * same scheme with an optional numeric suffix for several in one second. Rotation removes only
 * what the matching expired function names.
 */
#include "backup/backup_folder.h"

#include "storage/data_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace backup {

namespace {

// Quoted parts are literal text for QDateTime; one pattern both writes and parses names, so the
// two stay in step.
const QString kNamePattern = QStringLiteral("'Vestrano_'yyyy-MM-dd_HHmmss'.zip'");

const QString kSafetyPrefix = QStringLiteral("Prima_del_ripristino_");

// The "_2" of a second safety folder in one second orders it after the first.
int safetySuffixOf(const QString& name) {
    // 17 is the length of the yyyy-MM-dd_HHmmss part. Anything longer ends in "_N", and mid(base +
    // 1) skips the underscore; a bare name counts as 1, so it sorts after its "_2" sibling in a
    // newest-first list.
    const qsizetype base = kSafetyPrefix.size() + 17;
    return name.size() > base ? name.mid(base + 1).toInt() : 1;
}

} // namespace

QString folderIn(const QString& programDir) {
    return QDir(programDir).filePath(QLatin1String(data_files::kBackupFolder));
}

QString fileNameFor(const QDateTime& takenAt) {
    return takenAt.toString(kNamePattern);
}

std::optional<QDateTime> takenAtOf(const QString& fileName) {
    // The glob in listIn also matches names like Vestrano_old.zip; only names of exactly this
    // shape reach fromString, which then rejects impossible values such as month 13.
    static const QRegularExpression shape(QStringLiteral("^Vestrano_\\d{4}-\\d{2}-\\d{2}_\\d{6}\\.zip$"));
    if (!shape.match(fileName).hasMatch())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(fileName, kNamePattern);
    if (!at.isValid())
        return std::nullopt;
    return at;
}

QList<BackupFile> listIn(const QString& programDir) {
    const QDir dir(folderIn(programDir));
    QList<BackupFile> found;
    for (const QString& name : dir.entryList({QStringLiteral("Vestrano_*.zip")}, QDir::Files))
        if (const auto at = takenAtOf(name))
            found.append({dir.filePath(name), *at});
    std::sort(found.begin(), found.end(),
              [](const BackupFile& a, const BackupFile& b) { return a.takenAt > b.takenAt; });
    return found;
}

std::optional<BackupFile> newestFileIn(const QString& programDir, const QDateTime& now) {
    for (const BackupFile& file : listIn(programDir))
        if (file.takenAt <= now)
            return file;
    return std::nullopt;
}

std::optional<QDateTime> newestIn(const QString& programDir, const QDateTime& now) {
    const std::optional<BackupFile> newest = newestFileIn(programDir, now);
    return newest ? std::optional<QDateTime>(newest->takenAt) : std::nullopt;
}

bool isDue(const std::optional<QDateTime>& newest, const QDateTime& now) {
    // Example: a backup taken 86400 seconds before now is exactly 24 hours old, so a new one is
    // due.
    return !newest || newest->secsTo(now) >= qint64(kAutomaticAfterHours) * 3600;
}

bool isOverdue(const std::optional<QDateTime>& newest, const QDateTime& now) {
    // Strictly more than 7 × 86400 = 604800 seconds. Having no backup at all is not overdue here;
    // isDue handles that case.
    return newest && newest->secsTo(now) > qint64(kWarnAfterDays) * 24 * 3600;
}

QString freePathFor(const QString& programDir, QDateTime now) {
    const QDir dir(folderIn(programDir));
    // Two backups in one second (a backup now, then the one before a restore) keep both.
    while (QFile::exists(dir.filePath(fileNameFor(now))))
        now = now.addSecs(1);
    return dir.filePath(fileNameFor(now));
}

QStringList expiredAmong(const QList<BackupFile>& all, const QDateTime& now, const QStringList& keep) {
    QSet<QString> kept;
    // keep is compared by file name only, so a path written in another form still matches.
    for (const QString& path : keep)
        kept.insert(QFileInfo(path).fileName());
    // Months are numbered continuously so differences work across years: December of one year and
    // January of the next differ by 1.
    const auto monthOf = [](const QDate& date) { return date.year() * 12 + date.month() - 1; };
    const int thisMonth = monthOf(now.date());
    QSet<int> monthsSeen;
    int counted = 0;
    QStringList expired;
    for (const BackupFile& file : all) {
        if (file.takenAt > now)
            continue;
        const int month = monthOf(file.takenAt.date());
        // The list is newest first, so the first file met in a month is that month's newest.
        const bool newestOfItsMonth = !monthsSeen.contains(month);
        monthsSeen.insert(month);
        // Future-dated names were skipped above and take no place among the kKept. Example with
        // kKept 30: the 31st backup survives only as the newest of a month 0 to 11 months back, or
        // when named in keep.
        if (++counted <= kKept || (newestOfItsMonth && thisMonth - month < kMonthsKept) ||
            kept.contains(QFileInfo(file.path).fileName()))
            continue;
        expired.append(file.path);
    }
    return expired;
}

void rotate(const QString& programDir, const QDateTime& now, const QStringList& keep) {
    for (const QString& path : expiredAmong(listIn(programDir), now, keep))
        QFile::remove(path);
}

QString safetyFolderNameFor(const QDateTime& takenAt) {
    return kSafetyPrefix + takenAt.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
}

std::optional<QDateTime> takenAtOfSafetyFolder(const QString& name) {
    static const QRegularExpression shape(
        QStringLiteral("^Prima_del_ripristino_(\\d{4}-\\d{2}-\\d{2}_\\d{6})(_[1-9]\\d{0,5})?$"));
    const QRegularExpressionMatch match = shape.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_HHmmss"));
    if (!at.isValid())
        return std::nullopt;
    return at;
}

QList<BackupFile> safetyFoldersIn(const QString& programDir) {
    const QDir dir(folderIn(programDir));
    QList<BackupFile> found;
    for (const QString& name : dir.entryList({kSafetyPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (const auto at = takenAtOfSafetyFolder(name))
            found.append({dir.filePath(name), *at});
    // Equal times fall back to the suffix, so "_3" sorts before "_2", which sorts before the bare
    // name.
    std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
        if (a.takenAt != b.takenAt)
            return a.takenAt > b.takenAt;
        return safetySuffixOf(QFileInfo(a.path).fileName()) > safetySuffixOf(QFileInfo(b.path).fileName());
    });
    return found;
}

QStringList expiredSafetyFolders(const QList<BackupFile>& all, const QStringList& keep) {
    QSet<QString> kept;
    for (const QString& path : keep)
        kept.insert(QFileInfo(path).fileName());
    QStringList expired;
    // The first kSafetyFoldersKept entries, the newest three, are never removed; later ones go
    // unless named in keep.
    for (qsizetype i = kSafetyFoldersKept; i < all.size(); ++i)
        if (!kept.contains(QFileInfo(all[i].path).fileName()))
            expired.append(all[i].path);
    return expired;
}

void rotateSafetyFolders(const QString& programDir, const QStringList& keep) {
    for (const QString& path : expiredSafetyFolders(safetyFoldersIn(programDir), keep))
        QDir(path).removeRecursively();
}

} // namespace backup
