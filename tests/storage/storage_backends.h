#pragma once

#include "storage/storage.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The storages the store tests run on, each made fresh for one test row. A backend that needs a
// server adds itself only when one is there to test against.
struct StorageBackend {
    const char* name;
    // `scratch` is an empty temporary folder the backend may use.
    std::function<std::unique_ptr<Storage>(const QString& scratch)> make;
};

const std::vector<StorageBackend>& storageBackends();
