#include "backup/backup_triggers.h"

#include "backup/zip_archive.h"
#include "storage/data_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace backup {

QStringList dataStateOf(const QString& programDir) {
    const QDir dir(programDir);
    const auto stamp = [](const QFileInfo& info) {
        return QStringLiteral("%1 %2 %3")
            .arg(info.fileName())
            .arg(info.exists() ? info.size() : -1)
            .arg(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0);
    };
    QStringList state;
    const QFileInfoList top = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const data_files::FileKind& kind : data_files::all()) {
        if (!kind.backedUp)
            continue;
        if (!kind.folder.isEmpty()) {
            state.append(stamp(QFileInfo(dir.filePath(kind.folder))));
            continue;
        }
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(kind.pattern));
        for (const QFileInfo& info : top)
            if (pattern.match(info.fileName()).hasMatch())
                state.append(stamp(info));
    }
    return state;
}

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
    return newest->secsTo(now) >= qint64(kWhileOpenHours) * 3600;
}

} // namespace backup
