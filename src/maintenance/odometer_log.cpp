/*
 * Reads and writes the fleet's odometer readings through the maintenance file helpers. Reads scan
 * the whole file and leave out readings flagged removed; each write opens the file, does one
 * append or one conditional update, and closes it again.
 */
#include "maintenance/odometer_log.h"

#include "maintenance/maintenance_file.h"
#include "maintenance/record_text.h"

std::unique_ptr<RecordStore> OdometerLog::openForWrite() const {
    return maintenance_file::openForWrite(*m_stores, OdometerReading::kFileName, OdometerReading::layout());
}

QList<OdometerReading> OdometerLog::readingsOf(qint64 cardId) const {
    QList<OdometerReading> found;
    const RecordLayout& layout = OdometerReading::layout();
    const auto& card = layout.field(OdometerReading::Scheda);
    maintenance_file::scan(*m_stores, OdometerReading::kFileName, layout, [&](qint64 position, QByteArrayView record) {
        // The card number is read from its field before decoding, so records of other cards are
        // never fully decoded.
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
    maintenance_file::scan(*m_stores, OdometerReading::kFileName, OdometerReading::layout(),
                           [&](qint64 position, QByteArrayView record) {
                               OdometerReading r = OdometerReading::decode(record, position);
                               if (!r.removed)
                                   found[r.cardId].append(r);
                           });
    return found;
}

qint64 OdometerLog::add(const OdometerReading& reading) {
    const auto store = openForWrite();
    OdometerReading stored = reading;
    // A new reading is always stored as live, whatever flag the caller passed.
    stored.removed = false;
    const qint64 id = store->append(stored.encode());
    store->close();
    return id;
}

bool OdometerLog::remove(const OdometerReading& asLoaded) {
    const auto store = openForWrite();
    OdometerReading removed = asLoaded;
    removed.removed = true;
    // The update goes through only when the stored bytes still equal asLoaded's encoding; any
    // change by another copy since loading leaves the record untouched.
    const QByteArray expected = asLoaded.encode();
    const bool written = store->updateIfUnchanged(
        asLoaded.id, removed.encode(), [&](QByteArrayView stored) { return stored == QByteArrayView(expected); });
    store->close();
    return written;
}
