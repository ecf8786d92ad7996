#pragma once

#include "maintenance/maintenance_file.h"
#include "maintenance/odometer_reading.h"

#include <QHash>
#include <QList>
#include <QString>

// The odometer readings of the whole fleet, Letture_Km.pro in a data folder. Readings are
// appended under the file's lock; a wrong one is flagged as removed, never deleted.
// Every call throws RecordFileError (FileBusyError when another copy holds the file too long).
class OdometerLog {
public:
    explicit OdometerLog(Storage& storage) : m_stores(storage) {}
    explicit OdometerLog(const QString& programDir) : m_stores(programDir) {}

    QString path() const { return m_stores.where(OdometerReading::kFileName); }

    // The readings of one card in file order, the removed ones left out.
    QList<OdometerReading> readingsOf(qint64 cardId) const;
    // Every card's readings, in one scan of the file.
    QHash<qint64, QList<OdometerReading>> all() const;
    // Returns the new reading's id (its position).
    qint64 add(const OdometerReading& reading);
    // Flags the reading as removed; false, writing nothing, when another copy changed it since
    // `asLoaded` was read.
    bool remove(const OdometerReading& asLoaded);

private:
    std::unique_ptr<RecordStore> openForWrite() const;

    maintenance_file::Stores m_stores;
};
