#include "fuel/fuel_log.h"

#include "records/record_file.h"

#include <QFileInfo>

QList<FuelEntry> FuelLog::entriesOf(qint64 cardId) const {
    // Looking must not leave an empty file behind in a folder that never had a fill-up.
    if (!QFileInfo::exists(m_path))
        return {};
    RecordFile file(m_path, FuelEntry::layout().recordSize());
    const QString wanted = QString::number(cardId);
    QList<FuelEntry> found;
    file.scan([&](qint64 position, QByteArrayView record) {
        // Only the card id is decoded for the records of other vehicles.
        if (FuelEntry::layout().decodeField(record, 0) == wanted)
            if (auto entry = FuelEntry::decode(record, position))
                found.append(*entry);
        return true;
    });
    file.close();
    return found;
}

qint64 FuelLog::add(const FuelEntry& entry) const {
    RecordFile file(m_path, FuelEntry::layout().recordSize());
    const qint64 position = file.append(entry.encode());
    file.close();
    return position;
}
