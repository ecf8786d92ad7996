/*
 * Works out the figures a row of the backup list shows, from an archive's directory or a safety
 * folder's file list, without extracting anything. count() sorts the entries by name: the vehicle
 * file gives the card count from its size, each year file gives a count of cost entries, and
 * entries under the photo and attachment folders are counted one by one. summariseAll merges
 * archives and safety folders into one list, newest first. yearsText and sizeText format two of
 * the columns.
 */
#include "backup/backup_summary.h"

#include "backup/restore_job.h"
#include "backup/zip_archive.h"
#include "costs/cost_record.h"
#include "storage/data_files.h"
#include "vehicles/attachment_files.h"
#include "vehicles/vehicle_photo.h"
#include "vehicles/vehicle_record.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace backup {

namespace {

// Counts come from byte sizes by integer division by the record size, so a trailing partial record
// is not counted. The else-if order means the vehicle file is never also tested as a year file.
void count(Summary& s, const QList<Entry>& entries) {
    const QString photos = QString::fromLatin1(vehicle_photo::kFolder) + u'/';
    const QString attachments = QString::fromLatin1(attachment_files::kFolder) + u'/';
    for (const Entry& entry : entries) {
        if (entry.name == QLatin1String(data_files::kVehicleFileName))
            s.cards = entry.size / TSchedaVeicolo::kRecordSize;
        else if (const QString year = yearOf(entry.name); !year.isEmpty())
            s.entriesByYear.append({year, entry.size / TSchedaCosto::kRecordSize});
        else if (entry.name.startsWith(photos))
            ++s.photos;
        else if (entry.name.startsWith(attachments))
            ++s.attachments;
    }
    // Pairs compare by year string first, so "2024" comes before "2025".
    std::sort(s.entriesByYear.begin(), s.entriesByYear.end());
}

} // namespace

Summary summarise(const BackupFile& file) {
    Summary s;
    s.path = file.path;
    s.takenAt = file.takenAt;
    // The size on disk is filled in even when the archive cannot be opened; readable and the
    // counts stay at their defaults then.
    s.bytes = QFileInfo(file.path).size();
    ArchiveReader archive(file.path);
    if (!archive.isOpen())
        return s;
    s.readable = true;
    s.occasion = occasionOf(archive);
    count(s, archive.entries());
    return s;
}

Summary summariseSafetyFolder(const BackupFile& folder) {
    Summary s;
    s.path = folder.path;
    s.takenAt = folder.takenAt;
    s.occasion = Occasion::BeforeRestore;
    s.isFolder = true;
    QList<Entry> entries;
    QString problem;
    s.readable = readSafetyFolder(folder.path, entries, problem);
    // The size is the sum of the listed files' sizes, not the space the folder takes on disk. The
    // counts are filled in only when the folder reads as a whole.
    for (const Entry& entry : entries)
        s.bytes += entry.size;
    if (s.readable)
        count(s, entries);
    return s;
}

QList<Summary> summariseAll(const QString& programDir) {
    QList<Summary> all;
    for (const BackupFile& file : listIn(programDir))
        all.append(summarise(file));
    for (const BackupFile& folder : safetyFoldersIn(programDir))
        all.append(summariseSafetyFolder(folder));
    // Newest first. stable_sort keeps archives ahead of folders that carry the same timestamp,
    // because archives are appended first.
    std::stable_sort(all.begin(), all.end(), [](const Summary& a, const Summary& b) { return a.takenAt > b.takenAt; });
    return all;
}

QString yearsText(const Summary& summary) {
    QStringList parts;
    for (const auto& [year, count] : summary.entriesByYear)
        parts.append(QStringLiteral("%1: %2").arg(year).arg(count));
    // For example, {("2024",120),("2025",87)} gives "2024: 120  ·  2025: 87", and an empty list
    // gives "nessun anno".
    return parts.isEmpty() ? QStringLiteral("nessun anno") : parts.join(QStringLiteral("  ·  "));
}

QString sizeText(qint64 bytes) {
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // Below 1 MiB the size is rounded up to whole KB, with at least 1: 0 gives 1 KB, 1025 gives 2
    // KB, and 1048575 gives "1.024 KB" with Italian grouping. From 1 MiB up it has one decimal and
    // an Italian comma: 13002342 gives "12,4 MB".
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(italian.toString(std::max<qint64>(1, (bytes + 1023) / 1024)));
    return QStringLiteral("%1 MB").arg(italian.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1));
}

} // namespace backup
