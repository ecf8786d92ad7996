/*
 * Writes and reads the manifest, a JSON listing of each entry's name, size, SHA-256 and, for
 * record files, record count, and checks an archive against it. checkArchive needs an open archive
 * with restorable names. When a manifest is present it is parsed and matched to the entry list.
 * Every entry is then read through a SHA-256 hash and, with a manifest, compared with the listed
 * hash. An archive without a manifest is still read through, which verdictText reports as a CRC
 * check. verdictText turns the resulting ArchiveCheck into the one Italian sentence shown to the
 * user.
 */
#include "backup/backup_manifest.h"

#include "backup/backup_contents.h"
#include "backup/restore_job.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace backup {

namespace {

// Written under the "vestrano-backup" key; parseManifest accepts any value of 1 or more.
constexpr int kFormat = 1;

struct OccasionName {
    Occasion occasion;
    const char* stored;
    const char* shown;
};

// stored is the word written into the manifest and shown the Italian wording for the user. Unknown
// has no row, so it is never written and occasionText gives "non indicato" for it.
constexpr OccasionName kOccasions[] = {
    {Occasion::Automatic, "automatic", "automatico"},
    {Occasion::OnRequest, "on-request", "manuale"},
    {Occasion::BeforeRestore, "before-restore", "prima di un ripristino"},
};

QString filesText(qsizetype count, const char* one, const char* many) {
    // Example: a count of 1 gives "1 file confrontato", 3 gives "3 file confrontati".
    return count == 1 ? QStringLiteral("1 file %1").arg(QLatin1String(one))
                      : QStringLiteral("%1 file %2").arg(count).arg(QLatin1String(many));
}

std::optional<QString> listingProblem(const QList<Entry>& entries, const Manifest& manifest) {
    // The first pass refuses a name listed twice. The second matches each archive entry and erases
    // it, so whatever remains was listed but is absent from the archive.
    QHash<QString, ManifestFile> listed;
    for (const ManifestFile& file : manifest.files)
        if (listed.contains(file.name))
            return QStringLiteral("l'elenco di controllo nomina due volte %1").arg(file.name);
        else
            listed.insert(file.name, file);
    for (const Entry& entry : entries) {
        const auto it = listed.constFind(entry.name);
        if (it == listed.cend())
            return QStringLiteral("%1 non è nell'elenco di controllo dei file").arg(entry.name);
        const int recordSize = recordSizeOf(entry.name);
        // The record count is checked before the size, so a file off by whole records is reported
        // in records. Example: 300 bytes with a record size of 100 is 3 records; if 4 are listed,
        // the message says 3 instead of 4. A size that is not a whole multiple is truncated by the
        // division and then caught by the size test.
        if (recordSize > 0 && it->records != entry.size / recordSize)
            return QStringLiteral("%1 contiene %2 schede invece delle %3 elencate")
                .arg(entry.name)
                .arg(entry.size / recordSize)
                .arg(it->records);
        if (it->size != entry.size)
            return QStringLiteral("%1 è lungo %2 byte invece dei %3 elencati")
                .arg(entry.name)
                .arg(entry.size)
                .arg(it->size);
        listed.erase(it);
    }
    if (!listed.isEmpty()) {
        // The first in the manifest's own order, so the message does not depend on hashing.
        for (const ManifestFile& file : manifest.files)
            if (listed.contains(file.name))
                return QStringLiteral("nell'archivio manca %1").arg(file.name);
    }
    return std::nullopt;
}

} // namespace

QByteArray manifestText(Occasion occasion, const QDateTime& takenAt, const QList<Entry>& written) {
    QJsonArray files;
    for (const Entry& entry : written) {
        QJsonObject file{{QStringLiteral("name"), entry.name},
                         {QStringLiteral("size"), double(entry.size)},
                         {QStringLiteral("sha256"), QString::fromLatin1(entry.sha256.toHex())}};
        // Only record files get a "records" key; for other entries parseManifest reads the missing
        // key back as -1.
        if (const int recordSize = recordSizeOf(entry.name); recordSize > 0)
            file.insert(QStringLiteral("records"), double(entry.size / recordSize));
        files.append(file);
    }
    QJsonObject root{{QStringLiteral("vestrano-backup"), kFormat},
                     {QStringLiteral("taken"), takenAt.toString(Qt::ISODate)},
                     {QStringLiteral("files"), files}};
    for (const OccasionName& o : kOccasions)
        if (o.occasion == occasion)
            root.insert(QStringLiteral("occasion"), QLatin1String(o.stored));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Manifest> parseManifest(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // toInt gives 0 when the key is missing or not a number, so such a manifest fails this test
    // along with any format below 1.
    if (root.value(QStringLiteral("vestrano-backup")).toInt() < 1 || !root.value(QStringLiteral("files")).isArray())
        return std::nullopt;
    Manifest manifest;
    const QString occasion = root.value(QStringLiteral("occasion")).toString();
    // An unknown or missing occasion leaves manifest.occasion at its initial value.
    for (const OccasionName& o : kOccasions)
        if (occasion == QLatin1String(o.stored))
            manifest.occasion = o.occasion;
    // An unreadable "taken" gives an invalid QDateTime, not a refusal.
    manifest.takenAt = QDateTime::fromString(root.value(QStringLiteral("taken")).toString(), Qt::ISODate);
    for (const QJsonValue& value : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        ManifestFile f;
        f.name = file.value(QStringLiteral("name")).toString();
        const double size = file.value(QStringLiteral("size")).toDouble(-1);
        f.size = static_cast<qint64>(size);
        f.records = static_cast<qint64>(file.value(QStringLiteral("records")).toDouble(-1));
        const QString hex = file.value(QStringLiteral("sha256")).toString();
        f.sha256 = QByteArray::fromHex(hex.toLatin1());
        // double(f.size) != size refuses fractional sizes such as 10.5. QByteArray::fromHex skips
        // invalid characters, so requiring both 64 hex characters and 32 decoded bytes refuses a
        // hash containing them.
        if (f.name.isEmpty() || size < 0 || double(f.size) != size || f.sha256.size() != 32 || hex.size() != 64)
            return std::nullopt;
        manifest.files.append(f);
    }
    return manifest;
}

QString occasionText(Occasion occasion) {
    for (const OccasionName& o : kOccasions)
        if (o.occasion == occasion)
            return QString::fromUtf8(o.shown);
    return QStringLiteral("non indicato");
}

Occasion occasionOf(ArchiveReader& archive) {
    QByteArray text;
    QString error;
    // Failing to find, read or parse the manifest yields Unknown, not an error.
    if (!archive.hasManifest() || !archive.readManifest(text, error))
        return Occasion::Unknown;
    const std::optional<Manifest> manifest = parseManifest(text);
    return manifest ? manifest->occasion : Occasion::Unknown;
}

ArchiveCheck checkArchive(ArchiveReader& archive, Progress* progress) {
    ArchiveCheck check;
    if (!archive.isOpen()) {
        check.problem = archive.error();
        return check;
    }
    check.opened = true;
    QString error;
    // checkRestorable runs before the manifest or any entry is read; if it fails, its reason is
    // the whole verdict.
    if (!checkRestorable(archive, error)) {
        check.problem = error;
        return check;
    }
    std::optional<Manifest> manifest;
    if (archive.hasManifest()) {
        check.hasManifest = true;
        QByteArray text;
        if (archive.readManifest(text, error))
            manifest = parseManifest(text);
        if (!manifest) {
            check.problem = QStringLiteral("l'elenco di controllo dei file non si legge");
            return check;
        }
        // The assignment is the test: listingProblem's result becomes check.problem, and a set one
        // ends the check.
        if ((check.problem = listingProblem(archive.entries(), *manifest)))
            return check;
    }
    // Without a manifest this stays empty and no hash is compared, but the hashes are still
    // computed and returned in check.files.
    QHash<QString, QByteArray> listed;
    if (manifest)
        for (const ManifestFile& file : manifest->files)
            listed.insert(file.name, file.sha256);
    for (qsizetype i = 0; i < archive.entries().size(); ++i) {
        const Entry& entry = archive.entries()[i];
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The callback hashes each block and always returns true, so a failed read comes from the
        // reader itself.
        const bool read = archive.read(
            static_cast<int>(i),
            [&hash](QByteArrayView block, QString&) {
                hash.addData(block);
                return true;
            },
            error, progress);
        if (!read) {
            check.problem = QStringLiteral("%1: %2").arg(entry.name, error);
            return check;
        }
        check.files.append({entry.name, entry.size, hash.result()});
        // listed.value gives an empty array for an unlisted name, which never equals a 32-byte
        // hash.
        if (manifest && listed.value(entry.name) != check.files.last().sha256) {
            check.problem = QStringLiteral("il contenuto di %1 non corrisponde alla sua impronta SHA-256")
                                .arg(entry.name);
            return check;
        }
    }
    return check;
}

ArchiveCheck checkArchive(const QString& archivePath, Progress* progress) {
    // libzip would call a folder an internal error; say what it is.
    if (QFileInfo(archivePath).isDir()) {
        ArchiveCheck check;
        check.problem = QStringLiteral("è una cartella, non un archivio di backup");
        return check;
    }
    ArchiveReader archive(archivePath);
    // Here the total is the sum of entry sizes, each read once; takeBackupOf sets its own total
    // and calls the other overload.
    if (progress) {
        qint64 total = 0;
        for (const Entry& entry : archive.entries())
            total += entry.size;
        progress->done = 0;
        progress->total = total;
    }
    return checkArchive(archive, progress);
}

std::optional<QString> verifyArchive(const QString& archivePath, Progress* progress) {
    const ArchiveCheck check = checkArchive(archivePath, progress);
    if (!check.problem)
        return std::nullopt;
    return verdictText(archivePath, check);
}

QString verdictText(const QString& archivePath, const ArchiveCheck& check) {
    const QString name = QFileInfo(archivePath).fileName();
    // value_or gives an empty reason when none was recorded.
    if (!check.opened)
        return QStringLiteral("Impossibile leggere il backup %1: %2.").arg(name, check.problem.value_or(QString()));
    if (check.problem)
        return QStringLiteral("Il backup %1 è danneggiato: %2.").arg(name, *check.problem);
    // With a manifest the files were compared with their recorded hashes; without one, reading
    // them through is all that was checked.
    if (check.hasManifest)
        return QStringLiteral("Il backup %1 è integro: %2 con le impronte SHA-256 registrate quando è stato scritto.")
            .arg(name, filesText(check.files.size(), "confrontato", "confrontati"));
    return QStringLiteral("Il backup %1 è leggibile: %2 con il codice CRC. È stato scritto da una versione "
                          "precedente del programma, senza le impronte SHA-256 dei file.")
        .arg(name, filesText(check.files.size(), "controllato", "controllati"));
}

} // namespace backup
