/*
 * Stores backed by one data folder. FileStorage builds every path by appending a fixed name to the
 * data folder's string. It hands record files to FileRecordStore::open, photos and documents to
 * two FolderBlobStores, and the password store to a FolderWholeFile. FileRecordStore forwards each
 * record call to its RecordFile. FolderBlobStore confines names to bare names inside its folder
 * and creates the folder before each write. changeMark sums up the sizes and times of the
 * backed-up files, so callers find changes by comparing two marks.
 */
#include "storage/file_storage.h"

#include "records/whole_file_save.h"
#include "storage/data_files.h"
#include "storage/record_layouts.h"
#include "storage/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

FileRecordStore::FileRecordStore(std::unique_ptr<RecordFile> file, const RecordLayout& layout, const QString& where)
    : m_file(std::move(file)), m_layout(layout), m_where(where) {}

std::unique_ptr<FileRecordStore> FileRecordStore::open(const QString& path, const RecordLayout& layout,
                                                       Storage::Open mode) {
    const QFileInfo info(path);
    // Unless the mode is OrCreate, a file that is absent throws MissingStoreError instead of being
    // opened.
    if (mode != Storage::Open::OrCreate && !info.exists())
        throw MissingStoreError();
    // Writable modes give RecordFile the path to open itself. Only the read-only path below opens
    // the file here.
    if (mode != Storage::Open::ReadOnly)
        return std::make_unique<FileRecordStore>(std::make_unique<RecordFile>(path, layout.recordSize()), layout, path);
    // Only read: a folder or a device in the file's place is refused.
    auto file = std::make_unique<QFile>(path);
    if (!info.isFile() || !file->open(QIODevice::ReadOnly))
        throw RecordFileError("cannot open");
    return std::make_unique<FileRecordStore>(std::make_unique<RecordFile>(std::move(file), layout.recordSize()), layout,
                                             path);
}

// Anything that is not a bare name maps to an empty path, and every caller takes empty as a
// refusal, so no name reaches outside the folder.
QString FolderBlobStore::pathOf(const QString& name) const {
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return QString();
    return m_folder + u'/' + name;
}

bool FolderBlobStore::exists(const QString& name) {
    const QString path = pathOf(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::optional<QByteArray> FolderBlobStore::read(const QString& name, qint64 maxBytes) {
    const std::unique_ptr<QIODevice> file = open(name, maxBytes);
    if (!file)
        return std::nullopt;
    // Bounded even when the file grows while it is read.
    QByteArray content = file->read(maxBytes + 1);
    // Reading one byte past the limit tells a file of exactly maxBytes (accepted) from a larger
    // one. With a limit of 100, 101 bytes read means nullopt. The cast holds because open() only
    // ever returns a QFile.
    if (content.size() > maxBytes || static_cast<QFile&>(*file).error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

bool FolderBlobStore::write(const QString& name, const QByteArray& content, QString* reason) {
    const QString path = pathOf(name);
    if (path.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("nome non valido");
        return false;
    }
    // The folder is made first. Either failure leaves its reason in `reason`.
    return prepare(reason) && saveWholeFile(path, content, reason);
}

bool FolderBlobStore::prepare(QString* reason) {
    if (QDir().mkpath(m_folder))
        return true;
    if (reason)
        *reason = QStringLiteral("impossibile creare la cartella %1").arg(QDir::toNativeSeparators(m_folder));
    return false;
}

std::unique_ptr<QIODevice> FolderBlobStore::open(const QString& name, qint64 maxBytes) {
    const QString path = pathOf(name);
    auto file = std::make_unique<QFile>();
    // An invalid name and a file openRegularFile refuses both give nullptr.
    if (path.isEmpty() || !openRegularFile(path, maxBytes, *file))
        return nullptr;
    return file;
}

bool FolderBlobStore::writeFrom(const QString& name, const QString& sourcePath, qint64, QString* reason) {
    const QString path = pathOf(name);
    if (path.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("nome non valido");
        return false;
    }
    return prepare(reason) && copyWholeFile(sourcePath, path, reason);
}

QString FolderBlobStore::localPath(const QString& name) {
    return pathOf(name);
}

QStringList FolderBlobStore::list() {
    // Hidden files are included and subfolders left out, sorted by name.
    return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

FileStorage::FileStorage(const QString& dataDir)
    : m_dataDir(dataDir), m_photos(dataDir + QLatin1String(data_files::kPhotoFolder)),
      m_documents(dataDir + QLatin1String(data_files::kAttachmentFolder)),
      m_passwords(dataDir + QLatin1String(data_files::kPasswordStoreName)) {}

// Each line reads "name size msecs". A missing entry gives -1 and 0, so its appearing or vanishing
// also changes the mark.
QByteArray FileStorage::changeMark() {
    const QDir dir(m_dataDir);
    const auto stamp = [](const QFileInfo& info) {
        return QStringLiteral("%1 %2 %3")
            .arg(info.fileName())
            .arg(info.exists() ? info.size() : -1)
            .arg(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0);
    };
    QStringList state;
    // The top of the folder is listed once and matched against each top-level kind's pattern, with
    // case counting.
    const QFileInfoList top = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const data_files::FileKind& kind : data_files::all()) {
        // Kinds not backed up, such as the Backup folder and import journals, are left out, so
        // they never change the mark.
        if (!kind.backedUp)
            continue;
        if (!kind.folder.isEmpty()) {
            // A folder kind is stamped by the folder itself, not by the files in it.
            state.append(stamp(QFileInfo(dir.filePath(kind.folder))));
            continue;
        }
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(kind.pattern));
        for (const QFileInfo& info : top)
            if (pattern.match(info.fileName()).hasMatch())
                state.append(stamp(info));
    }
    // Table order, then sorted names, so the same folder state always gives the same bytes.
    return state.join(u'\n').toUtf8();
}

QString FileStorage::vehiclesPath(const QString& dataDir) {
    return dataDir + QLatin1String(data_files::kVehicleFileName);
}

QString FileStorage::costYearPath(const QString& dataDir, int year) {
    // Padded to four digits: year 7 gives "0007.eur", which the CostYear pattern accepts.
    return dataDir + QStringLiteral("%1.eur").arg(year, 4, 10, QLatin1Char('0'));
}

std::unique_ptr<RecordStore> FileStorage::vehicles(Open open) {
    return FileRecordStore::open(vehiclesPath(m_dataDir), record_layouts::vehicle(), open);
}

std::unique_ptr<RecordStore> FileStorage::costYear(int year, Open open) {
    // A year of four digits names the file; no other becomes one (none is open yet: -1).
    if (year < 0 || year > 9999)
        throw RecordFileError("no such year");
    return FileRecordStore::open(costYearPath(m_dataDir, year), record_layouts::cost(), open);
}

QList<int> FileStorage::costYears() {
    // The glob only narrows the listing. This anchored pattern keeps exactly four digits and
    // ".eur", with case counting.
    static const QRegularExpression kYearFile(QStringLiteral("^([0-9]{4})\\.eur$"));
    QList<int> years;
    for (const QString& name : QDir(m_dataDir).entryList({QStringLiteral("*.eur")}, QDir::Files)) {
        if (const QRegularExpressionMatch m = kYearFile.match(name); m.hasMatch())
            years.append(m.captured(1).toInt());
    }
    // Sorted here, so years come out in ascending order.
    std::sort(years.begin(), years.end());
    return years;
}

std::unique_ptr<RecordStore> FileStorage::records(const QString& fileName, const RecordLayout& layout, Open open) {
    // The name is appended as given, with no check of its own.
    return FileRecordStore::open(m_dataDir + fileName, layout, open);
}
