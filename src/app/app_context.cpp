#include "app/app_context.h"

#include "storage/data_files.h"
#include "storage/file_storage.h"
#include "storage/storage_location.h"

namespace {

// A database without a password store gets the one delivered with the program, as a new data
// folder does; one already there, or put there meanwhile by another copy, is never replaced.
std::unique_ptr<Storage> openSeeded(const QString& address, const QString& deliveredDir) {
    std::unique_ptr<Storage> opened = storage_location::open(address);
    if (deliveredDir.isEmpty())
        return opened;
    std::optional<QByteArray> delivered;
    try {
        delivered = FolderWholeFile(deliveredDir + QLatin1String(data_files::kPasswordStoreName))
                        .read(data_files::kPasswordStoreMaxSize);
    } catch (const RecordFileError&) {
        // Nothing to seed with: the login then finds no store, as in a folder.
    }
    if (delivered)
        opened->passwordStore().seed(*delivered);
    return opened;
}

} // namespace

Storage& AppContext::stores() {
    if (storage)
        return *storage;
    if (!database.isEmpty()) {
        storage = openSeeded(database, deliveredDir);
        return *storage;
    }
    if (!m_folderStorage || m_folderStorage->dataDir() != programDir)
        m_folderStorage = std::make_shared<FileStorage>(programDir);
    return *m_folderStorage;
}

void AppContext::useDatabase(const QString& address) {
    std::shared_ptr<Storage> opened = address.isEmpty() ? nullptr : openSeeded(address, deliveredDir);
    storage = std::move(opened);
    database = address;
}
