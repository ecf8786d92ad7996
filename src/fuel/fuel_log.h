#pragma once

#include "fuel/fuel_entry.h"
#include "maintenance/maintenance_file.h"

#include <QList>
#include <QString>

// Rifornimenti.pro in a data folder: every fill-up of every vehicle, appended under the lock
// like the cost entries, never rewritten.
class FuelLog {
public:
    static constexpr const char* kFileName = "Rifornimenti.pro";
    static QString pathIn(const QString& programDir) { return programDir + QLatin1String(kFileName); }

    explicit FuelLog(Storage& storage) : m_stores(storage) {}
    explicit FuelLog(const QString& programDir) : m_stores(programDir) {}

    // The card's fill-ups in store order, in one scan; records that cannot be read are passed over.
    // Throws RecordFileError when the store cannot be opened or read.
    QList<FuelEntry> entriesOf(qint64 cardId) const;
    // Synced before it returns; the new record's position. Throws RecordFileError.
    qint64 add(const FuelEntry& entry) const;

private:
    maintenance_file::Stores m_stores;
};
