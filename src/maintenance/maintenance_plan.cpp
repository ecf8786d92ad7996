/*
 * Reads and writes the plan file through maintenance_file's stores. Reads scan the records and
 * drop those flagged removed. Writes open the file for writing, append or change one record, and
 * close it. An update is conditional: the stored bytes must still equal the encoding of the item
 * as it was loaded, which is how a change by another copy is detected. Removal is such an update
 * with the removed flag set.
 */
#include "maintenance/maintenance_plan.h"

#include "maintenance/maintenance_file.h"
#include "maintenance/record_text.h"

namespace {

std::unique_ptr<RecordStore> openForWrite(Storage& storage) {
    return maintenance_file::openForWrite(storage, MaintenanceItem::kFileName, MaintenanceItem::layout());
}

} // namespace

QList<MaintenanceItem> MaintenancePlan::itemsOf(qint64 cardId) const {
    QList<MaintenanceItem> found;
    const RecordLayout& layout = MaintenanceItem::layout();
    const auto& card = layout.field(MaintenanceItem::Scheda);
    // The card number is read straight from the raw record, so only records of the wanted card are
    // fully decoded.
    maintenance_file::scan(*m_stores, MaintenanceItem::kFileName, layout, [&](qint64 position, QByteArrayView record) {
        if (record_text::number(record, card.offset, card.capacity) != cardId)
            return;
        MaintenanceItem item = MaintenanceItem::decode(record, position);
        if (!item.removed)
            found.append(item);
    });
    return found;
}

QHash<qint64, QList<MaintenanceItem>> MaintenancePlan::all() const {
    QHash<qint64, QList<MaintenanceItem>> found;
    maintenance_file::scan(*m_stores, MaintenanceItem::kFileName, MaintenanceItem::layout(),
                           [&](qint64 position, QByteArrayView record) {
                               MaintenanceItem item = MaintenanceItem::decode(record, position);
                               if (!item.removed)
                                   found[item.cardId].append(item);
                           });
    return found;
}

std::optional<MaintenanceItem> MaintenancePlan::itemAt(qint64 id) const {
    const QByteArray record = maintenance_file::readAt(*m_stores, MaintenanceItem::kFileName, MaintenanceItem::layout(),
                                                       id);
    if (record.isEmpty())
        return std::nullopt;
    return MaintenanceItem::decode(record, id);
}

qint64 MaintenancePlan::add(const MaintenanceItem& item) {
    const auto store = openForWrite(*m_stores);
    // The id returned is the position that append gives the new record.
    const qint64 id = store->append(item.encode());
    store->close();
    return id;
}

bool MaintenancePlan::update(const MaintenanceItem& item, const MaintenanceItem& asLoaded) {
    const auto store = openForWrite(*m_stores);
    // The write goes ahead only if the stored record equals, byte for byte, the encoding of the
    // item as it was loaded.
    const QByteArray expected = asLoaded.encode();
    const bool written = store->updateIfUnchanged(
        item.id, item.encode(), [&](QByteArrayView stored) { return stored == QByteArrayView(expected); });
    store->close();
    return written;
}

bool MaintenancePlan::remove(const MaintenanceItem& asLoaded) {
    // The record is kept with its flag set, so positions and ids of the other items do not move.
    MaintenanceItem removed = asLoaded;
    removed.removed = true;
    return update(removed, asLoaded);
}
