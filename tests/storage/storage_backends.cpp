#include "storage_backends.h"

#include "storage/file_storage.h"

const std::vector<StorageBackend>& storageBackends() {
    static const std::vector<StorageBackend> backends = {
        {"files", [](const QString& scratch) { return std::make_unique<FileStorage>(scratch + u'/'); }},
    };
    return backends;
}
