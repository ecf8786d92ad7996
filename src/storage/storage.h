#pragma once

#include "storage/blob_store.h"
#include "storage/record_store.h"
#include "storage/whole_file_store.h"

#include <QList>
#include <QString>

#include <memory>

// Everything a fleet keeps, one instance per data folder or database: the only way up the floors
// reads or writes records. Stores are opened for one event and closed after it.
class Storage {
public:
    enum class Open {
        OrCreate, // a missing store is created empty; an existing one that cannot be opened is never replaced
        Existing, // as OrCreate, but a missing store throws MissingStoreError and nothing is created
        ReadOnly, // only read, nothing created or repaired (scheduled jobs, lookups); missing as Existing
    };

    virtual ~Storage() = default;

    virtual std::unique_ptr<RecordStore> vehicles(Open open = Open::OrCreate) = 0;
    virtual std::unique_ptr<RecordStore> costYear(int year, Open open = Open::OrCreate) = 0;
    // Where the cards are, for messages: the file's path, a database table.
    virtual QString describeVehicles() const = 0;
    // Where a year's entries are, for the screens to show: its file's path, a database table.
    virtual QString describeCostYear(int year) const = 0;
    // The years that have a cost register, in ascending order.
    virtual QList<int> costYears() = 0;
    // A record file a later feature adds, by the name the data folder keeps it under (declared in
    // data_files); a database keeps it in a table named after it.
    virtual std::unique_ptr<RecordStore> records(const QString& fileName, const RecordLayout& layout,
                                                 Open open = Open::OrCreate) = 0;
    virtual BlobStore& photos() = 0;
    virtual BlobStore& documents() = 0;
    // The folder's path or the database's address without a password, for messages.
    virtual QString describe() const = 0;

    // The password store: one for the whole fleet, wherever its copies run.
    virtual WholeFileStore& passwordStore() = 0;
    // A mark of everything saved so far; changedSince() tells whether anything was saved after
    // it was taken (the backup after changes). A mark it cannot read counts as a change.
    virtual QByteArray changeMark() = 0;
    virtual bool changedSince(const QByteArray& mark) = 0;
};
