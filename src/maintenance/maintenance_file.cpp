/*
 * Opens the maintenance record stores of a Storage for scans and writes. A store missing at read
 * time reads as empty. The file also builds the paths and labels used to name stores. Stores
 * either borrows a caller's Storage or owns a FileStorage on a folder.
 */
#include "maintenance/maintenance_file.h"

#include "storage/file_storage.h"

namespace maintenance_file {

QString withSeparator(const QString& programDir) {
    // An empty folder stays empty, so pathIn then gives the bare file name. "data" becomes
    // "data/", and "data/" is left alone.
    return programDir.isEmpty() || programDir.endsWith(u'/') ? programDir : programDir + u'/';
}

QString pathIn(const QString& programDir, const char* fileName) {
    return withSeparator(programDir) + QLatin1String(fileName);
}

Stores::Stores(const QString& programDir)
    : m_owned(std::make_shared<FileStorage>(withSeparator(programDir))), m_storage(m_owned.get()) {}

QString Stores::where(const char* fileName) const {
    // Only a folder-backed storage has a file path; any other storage is named by describe() with
    // the file name in brackets.
    if (const auto* folder = dynamic_cast<const FileStorage*>(m_storage))
        return pathIn(folder->dataDir(), fileName);
    return QStringLiteral("%1 (%2)").arg(m_storage->describe(), QLatin1String(fileName));
}

std::unique_ptr<RecordStore> openForScan(Storage& storage, const char* fileName, const RecordLayout& layout) {
    // Opened as for a write (not only read), so an import another copy left cut short is undone first.
    try {
        return storage.records(QLatin1String(fileName), layout, Storage::Open::Existing);
    } catch (const MissingStoreError&) {
        return nullptr;
    }
}

std::unique_ptr<RecordStore> openForWrite(Storage& storage, const char* fileName, const RecordLayout& layout) {
    return storage.records(QLatin1String(fileName), layout, Storage::Open::OrCreate);
}

void scan(Storage& storage, const char* fileName, const RecordLayout& layout,
          const std::function<void(qint64 position, QByteArrayView record)>& visit) {
    const auto store = openForScan(storage, fileName, layout);
    if (!store)
        return;
    store->scan([&](qint64 position, QByteArrayView record) {
        visit(position, record);
        return true;
    });
    store->close();
}

QByteArray readAt(Storage& storage, const char* fileName, const RecordLayout& layout, qint64 position) {
    const auto store = openForScan(storage, fileName, layout);
    // Positions run from 1 to count(). A position outside that range, or a missing store, reads as
    // an empty record.
    if (!store || position < 1 || position > store->count())
        return {};
    QByteArray record = store->read(position);
    store->close();
    return record;
}

} // namespace maintenance_file
