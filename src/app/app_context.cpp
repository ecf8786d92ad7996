#include "app/app_context.h"

#include "storage/file_storage.h"
#include "storage/storage_location.h"

Storage& AppContext::stores() {
    if (storage)
        return *storage;
    if (!database.isEmpty()) {
        storage = storage_location::open(database);
        return *storage;
    }
    if (!m_folderStorage || m_folderStorage->dataDir() != programDir)
        m_folderStorage = std::make_shared<FileStorage>(programDir);
    return *m_folderStorage;
}

void AppContext::useDatabase(const QString& address) {
    std::shared_ptr<Storage> opened = address.isEmpty() ? nullptr : storage_location::open(address);
    storage = std::move(opened);
    database = address;
}
