#include "storage_backends.h"

#include "storage/file_storage.h"
#include "storage/pg_storage.h"
#include "support/throwaway_postgres.h"

const std::vector<StorageBackend>& storageBackends() {
    static const std::vector<StorageBackend> backends = [] {
        std::vector<StorageBackend> all = {
            {"files", [](const QString& scratch) { return std::make_unique<FileStorage>(scratch + u'/'); }},
        };
        // Under CI a missing server fails the database's own tests, so it is never passed over unseen.
        if (ThrowAwayPostgres::instance().available())
            all.push_back({"postgresql", [](const QString&) {
                               return std::make_unique<PgStorage>(ThrowAwayPostgres::instance().freshDatabase());
                           }});
        return all;
    }();
    return backends;
}
