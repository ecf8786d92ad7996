#include "app/app_context.h"

#include "storage/file_storage.h"

Storage& AppContext::stores() {
    if (storage)
        return *storage;
    if (!m_folderStorage || m_folderStorage->dataDir() != programDir)
        m_folderStorage = std::make_shared<FileStorage>(programDir);
    return *m_folderStorage;
}
