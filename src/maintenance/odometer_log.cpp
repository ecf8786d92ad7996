#include "maintenance/odometer_log.h"

#include "maintenance/maintenance_file.h"
#include "maintenance/record_text.h"

OdometerLog::OdometerLog(const QString& programDir)
    : m_path(maintenance_file::pathIn(programDir, OdometerReading::kFileName)) {}

QList<OdometerReading> OdometerLog::readingsOf(qint64 cardId) const {
    QList<OdometerReading> found;
    const RecordLayout& layout = OdometerReading::layout();
    const auto& card = layout.field(OdometerReading::Scheda);
    maintenance_file::scan(m_path, layout.recordSize(), [&](qint64 position, QByteArrayView record) {
        if (record_text::number(record, card.offset, card.capacity) != cardId)
            return;
        OdometerReading r = OdometerReading::decode(record, position);
        if (!r.removed)
            found.append(r);
    });
    return found;
}

QHash<qint64, QList<OdometerReading>> OdometerLog::all() const {
    QHash<qint64, QList<OdometerReading>> found;
    maintenance_file::scan(m_path, OdometerReading::layout().recordSize(), [&](qint64 position, QByteArrayView record) {
        OdometerReading r = OdometerReading::decode(record, position);
        if (!r.removed)
            found[r.cardId].append(r);
    });
    return found;
}

qint64 OdometerLog::add(const OdometerReading& reading) {
    RecordFile file(m_path, OdometerReading::layout().recordSize());
    OdometerReading stored = reading;
    stored.removed = false;
    return file.append(stored.encode());
}

bool OdometerLog::remove(const OdometerReading& asLoaded) {
    RecordFile file(m_path, OdometerReading::layout().recordSize());
    OdometerReading removed = asLoaded;
    removed.removed = true;
    const QByteArray expected = asLoaded.encode();
    return file.updateIfUnchanged(asLoaded.id, removed.encode(),
                                  [&](QByteArrayView stored) { return stored == QByteArrayView(expected); });
}
