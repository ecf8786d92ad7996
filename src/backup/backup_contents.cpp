/*
 * Lists what a backup of the data folder saves and answers questions about archive entry names by
 * asking data_files which kind a name has. itemsIn walks the kinds twice, first those at the top
 * of the folder and then those kept in subfolders, which fixes the archive order. An entry's kind
 * decides its record size, whether it may be restored and which year it holds.
 */
#include "backup/backup_contents.h"

#include "storage/data_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace backup {

namespace {

const QString kTemporaryPrefix = QStringLiteral(".vestrano-");

} // namespace

QList<Item> itemsIn(const QString& programDir, QString* problem) {
    QList<Item> items;
    const QDir dir(programDir);
    // Record files and the password store first, then the folders: the archive order.
    for (const data_files::FileKind& kind : data_files::all()) {
        if (!kind.backedUp || !kind.folder.isEmpty())
            continue;
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(kind.pattern));
        const QStringList names = dir.entryList(
            QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            if (!pattern.match(name).hasMatch())
                continue;
            const QFileInfo info(dir.filePath(name));
            // One matching entry that is not a regular file empties the whole list, so no backup
            // is written without that file.
            if (!info.isFile()) {
                if (problem)
                    *problem = QStringLiteral("%1 non è un file leggibile")
                                   .arg(QDir::toNativeSeparators(info.filePath()));
                return {};
            }
            items.append({name, info.filePath(), kind.recordSize});
        }
    }
    for (const data_files::FileKind& kind : data_files::all()) {
        if (!kind.backedUp || kind.folder.isEmpty())
            continue;
        const QDir sub(dir.filePath(kind.folder));
        // Regular files only: a link could lead outside the data folder.
        const QFileInfoList files = sub.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& info : files)
            if (!isTemporaryName(info.fileName()) && data_files::kindOf(kind.folder + u'/' + info.fileName()))
                items.append({kind.folder + u'/' + info.fileName(), info.filePath(), kind.recordSize});
    }
    return items;
}

int recordSizeOf(const QString& entryName) {
    const std::optional<data_files::FileKind> kind = data_files::kindOf(entryName);
    return kind ? kind->recordSize : 0;
}

bool isRestorableName(const QString& entryName) {
    const std::optional<data_files::FileKind> kind = data_files::kindOf(entryName);
    // A known kind is not enough: names that backups do not save are refused too, and only the
    // last path segment is tested for the temporary prefix.
    return kind && kind->backedUp && !isTemporaryName(entryName.section(u'/', -1));
}

QString yearOf(const QString& entryName) {
    const std::optional<data_files::FileKind> kind = data_files::kindOf(entryName);
    return kind && kind->kind == data_files::Kind::CostYear ? entryName.left(4) : QString();
}

bool isTemporaryName(const QString& fileName) {
    return fileName.startsWith(kTemporaryPrefix);
}

QString pathOf(const QString& programDir, const QString& entryName) {
    return QDir(programDir).filePath(entryName);
}

} // namespace backup
