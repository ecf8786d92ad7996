#pragma once

#include "records/record_layout.h"
#include "storage/storage.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

// Reading and writing one of the maintenance record kinds of a fleet. Reading a store that is not
// there yet finds nothing and creates nothing: a fleet without maintenance data stays as it was
// until something is written.
namespace maintenance_file {

// The data folder with its trailing separator, as the record files' paths are made.
QString withSeparator(const QString& programDir);
QString pathIn(const QString& programDir, const char* fileName);

// The stores a log works on: the caller's, or those of a data folder for a caller that knows
// only the folder (a script, a test).
class Stores {
public:
    explicit Stores(Storage& storage) : m_storage(&storage) {}
    explicit Stores(const QString& programDir);

    Storage& operator*() const { return *m_storage; }
    Storage* operator->() const { return m_storage; }
    // Where `fileName`'s records are, for tests and messages: the file's path in a folder.
    QString where(const char* fileName) const;

private:
    std::shared_ptr<Storage> m_owned;
    Storage* m_storage;
};

// The store opened for a scan, or nothing when it does not exist yet. Throws RecordFileError.
std::unique_ptr<RecordStore> openForScan(Storage& storage, const char* fileName, const RecordLayout& layout);
// Opened for a write, created when it is missing. Throws RecordFileError.
std::unique_ptr<RecordStore> openForWrite(Storage& storage, const char* fileName, const RecordLayout& layout);

// Every record in order, read in large blocks. Throws RecordFileError.
void scan(Storage& storage, const char* fileName, const RecordLayout& layout,
          const std::function<void(qint64 position, QByteArrayView record)>& visit);
// The record at `position`; empty when there is no such record. Throws RecordFileError.
QByteArray readAt(Storage& storage, const char* fileName, const RecordLayout& layout, qint64 position);

} // namespace maintenance_file
