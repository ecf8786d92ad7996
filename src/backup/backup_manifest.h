#pragma once

#include "backup/zip_archive.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The manifest each backup carries as its own entry: why and when it was taken, and for each
// file its length, record count and SHA-256, so that an archive can be checked whole long after
// it was written. Archives written before manifests have none and are checked as they always
// were (names, whole records, CRCs).
namespace backup {

// Why a backup was taken, as the list of backups tells it.
enum class Occasion { Unknown, Automatic, OnRequest, BeforeRestore };

struct ManifestFile {
    QString name;
    qint64 size = 0;
    qint64 records = -1; // for record files; -1 for any other file
    QByteArray sha256;
};

struct Manifest {
    Occasion occasion = Occasion::Unknown;
    QDateTime takenAt;
    QList<ManifestFile> files;
};

QByteArray manifestText(Occasion occasion, const QDateTime& takenAt, const QList<Entry>& written);
std::optional<Manifest> parseManifest(const QByteArray& text);

// "automatico", "manuale", "prima di un ripristino"; "non indicato" for an archive without a manifest.
QString occasionText(Occasion occasion);
// From the archive's manifest; Unknown when it has none or it cannot be read.
Occasion occasionOf(ArchiveReader& archive);

// What reading an archive through found.
struct ArchiveCheck {
    bool opened = false;            // the archive's directory could be read at all
    bool hasManifest = false;       // the files were compared with their SHA-256
    QList<Entry> files;             // as read back, with their SHA-256
    std::optional<QString> problem; // what is wrong, a lowercase phrase; none when sound
};

// Reads every file of the archive through: names a backup can hold, whole records, CRCs, and,
// when the archive has a manifest, the same files with the lengths, record counts and SHA-256
// it lists.
ArchiveCheck checkArchive(ArchiveReader& archive, Progress* progress = nullptr);
// The same for the archive at `archivePath`; `progress` (when given) is set to the bytes to read.
ArchiveCheck checkArchive(const QString& archivePath, Progress* progress = nullptr);

// Whether the archive can be trusted for a restore: nothing when sound, else one Italian
// sentence saying what is wrong. `progress` (when given) is set to the bytes to read.
std::optional<QString> verifyArchive(const QString& archivePath, Progress* progress = nullptr);

// The sentence telling the user how the check of `archivePath` ended.
QString verdictText(const QString& archivePath, const ArchiveCheck& check);

} // namespace backup
