#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Fixed-size records that can be read in order, a block at a time: what every full scan reads,
// whether the records sit in a file or come from a database. Failures throw RecordFileError.
class RecordSource {
public:
    virtual ~RecordSource() = default;

    virtual int recordSize() const = 0;
    virtual qint64 count() const = 0;
    // How many records one read of scan() takes: a read that fails loses the records of that
    // read, which scans that share the work out must lose too.
    virtual int scanBlockRecords() const = 0;
    // Records first .. first+n-1 (1-based) into `block`, back to back, in one read.
    virtual void readRecords(qint64 first, int n, QByteArray& block) = 0;
    // Every record in order, read in large blocks. The visitor may return false to stop.
    virtual void scan(const std::function<bool(qint64 position, QByteArrayView record)>& visit) = 0;
};
