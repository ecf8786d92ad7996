#pragma once

#include "storage/record_store.h"

#include <QString>

namespace shared_messages {

// What a screen tells for `error`: a database's own reason when the stores are on a server (out of
// reach, gone away), never folder permissions that have nothing to do with it; else the screen's
// usual message about the data folder, `folderMessage`.
inline QString storageFailure(const RecordFileError& error, const QString& folderMessage) {
    if (const auto* server = dynamic_cast<const StorageError*>(&error))
        return server->reason();
    return folderMessage;
}

} // namespace shared_messages
