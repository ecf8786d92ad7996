/*
 * Decides when extra backups happen. An archive counts as holding data once any entry other than
 * the password store is a known data file. A while-open backup needs a change since the last one.
 */
#include "backup/backup_triggers.h"

#include "backup/zip_archive.h"
#include "storage/data_files.h"

namespace backup {

bool holdsData(const QString& archivePath) {
    const ArchiveReader archive(archivePath);
    for (const Entry& entry : archive.entries()) {
        const auto kind = data_files::kindOf(entry.name);
        if (kind && kind->kind != data_files::Kind::PasswordStore)
            return true;
    }
    return false;
}

bool isDueWhileOpen(bool changed, const std::optional<QDateTime>& newest, bool newestHoldsData, const QDateTime& now) {
    if (!changed)
        return false;
    if (!newest || !newestHoldsData)
        return true;
    // With kWhileOpenHours at 4, a newest backup taken at 09:00 makes one due from 13:00 on,
    // provided the data changed.
    return newest->secsTo(now) >= qint64(kWhileOpenHours) * 3600;
}

} // namespace backup
