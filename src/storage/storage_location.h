#pragma once

#include "storage/storage.h"

#include <QString>

#include <memory>

// Where a fleet is kept, as the user names it: a folder, or a PostgreSQL database by URL
// ("postgresql://user@host/db?sslmode=require") or key=value string ("service=fleet").
namespace storage_location {

bool isDatabase(const QString& location);
// Whether a database address carries a password (user:secret@ in a URL, password=...): the
// program never keeps one, it belongs in ~/.pgpass, PGPASSWORD or a service file.
bool holdsPassword(const QString& location);
// A folder with a trailing separator; a database's address as given.
QString normalized(const QString& location);
// Throws StorageError (a database that cannot be reached) or RecordFileError.
std::unique_ptr<Storage> open(const QString& location);

} // namespace storage_location
