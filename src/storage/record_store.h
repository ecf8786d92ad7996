#pragma once

#include "records/record_file.h"
#include "records/record_layout.h"
#include "records/record_source.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

// Which record of a store: opaque to the screens. In a folder it is the 1-based position in the
// record file, so it is also the number the screens show.
using RecordId = qint64;

// A record's id as text, where it must outlive the program (the UIDs of an exported calendar,
// kept by phones): the same in every backend, since moving a fleet keeps its numbers.
inline QString recordIdText(RecordId id) {
    return QString::number(id);
}

// A failure of the storage that the user should read as it is (a server that cannot be reached),
// caught wherever a record file's failure is.
class StorageError : public RecordFileError {
public:
    explicit StorageError(const QString& reason) : RecordFileError(reason.toUtf8().constData()), m_reason(reason) {}
    // Italian, for the user.
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// Thrown when a store opened only for reading does not exist at all.
class MissingStoreError : public RecordFileError {
public:
    MissingStoreError() : RecordFileError("no such store") {}
};

// One kind of fixed-size records (the vehicle cards, one year of costs, ...), opened for one
// event. Records travel as their encoded bytes in the layout's format. Every failure throws
// RecordFileError (FileBusyError when another copy holds the records longer than a writer waits).
class RecordStore : public RecordSource {
public:
    virtual const RecordLayout& layout() const = 0;
    int recordSize() const override { return layout().recordSize(); }

    // Throws when `id` is not a stored record.
    virtual QByteArray read(RecordId id) = 0;
    // Writes over a stored record whatever another copy did to it meanwhile (the user said so).
    virtual void update(RecordId id, QByteArrayView record) = 0;
    // Writes over a stored record only while it still passes `unchanged`, checked and written as
    // one step. Returns false, writing nothing, when it fails the check.
    virtual bool updateIfUnchanged(RecordId id, QByteArrayView record,
                                   const std::function<bool(QByteArrayView stored)>& unchanged) = 0;
    // Adds a record after all others, never in a slot another copy takes at the same moment.
    virtual RecordId append(QByteArrayView record) = 0;
    // Appends `count` records, the i-th from `record(i)`: all of them or none. Returns the first id.
    virtual RecordId appendAll(int count, const std::function<QByteArray(int index)>& record) = 0;
    // Ends the event; a failure that only shows now is thrown.
    virtual void close() = 0;
    // Where the records are, for messages: a file's path, a database table.
    virtual QString describe() const = 0;
};

// Opens one store for one event (what a screen keeps to read its records again later).
using OpenRecordStore = std::function<std::unique_ptr<RecordStore>()>;
