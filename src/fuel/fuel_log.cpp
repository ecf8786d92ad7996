#include "fuel/fuel_log.h"

QList<FuelEntry> FuelLog::entriesOf(qint64 cardId) const {
    const QString wanted = QString::number(cardId);
    QList<FuelEntry> found;
    // Looking must not leave an empty store behind in a fleet that never had a fill-up.
    maintenance_file::scan(*m_stores, kFileName, FuelEntry::layout(), [&](qint64 position, QByteArrayView record) {
        // Only the card id is decoded for the records of other vehicles.
        if (FuelEntry::layout().decodeField(record, 0) == wanted)
            if (auto entry = FuelEntry::decode(record, position))
                found.append(*entry);
    });
    return found;
}

qint64 FuelLog::add(const FuelEntry& entry) const {
    const auto store = maintenance_file::openForWrite(*m_stores, kFileName, FuelEntry::layout());
    const qint64 position = store->append(entry.encode());
    store->close();
    return position;
}
