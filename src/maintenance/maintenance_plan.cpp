#include "maintenance/maintenance_plan.h"

#include "maintenance/maintenance_file.h"
#include "maintenance/record_text.h"

MaintenancePlan::MaintenancePlan(const QString& programDir)
    : m_path(maintenance_file::pathIn(programDir, MaintenanceItem::kFileName)) {}

QList<MaintenanceItem> MaintenancePlan::itemsOf(qint64 cardId) const {
    QList<MaintenanceItem> found;
    const RecordLayout& layout = MaintenanceItem::layout();
    const auto& card = layout.field(MaintenanceItem::Scheda);
    maintenance_file::scan(m_path, layout.recordSize(), [&](qint64 position, QByteArrayView record) {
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
    maintenance_file::scan(m_path, MaintenanceItem::layout().recordSize(), [&](qint64 position, QByteArrayView record) {
        MaintenanceItem item = MaintenanceItem::decode(record, position);
        if (!item.removed)
            found[item.cardId].append(item);
    });
    return found;
}

std::optional<MaintenanceItem> MaintenancePlan::itemAt(qint64 id) const {
    const QByteArray record = maintenance_file::readAt(m_path, MaintenanceItem::layout().recordSize(), id);
    if (record.isEmpty())
        return std::nullopt;
    return MaintenanceItem::decode(record, id);
}

qint64 MaintenancePlan::add(const MaintenanceItem& item) {
    RecordFile file(m_path, MaintenanceItem::layout().recordSize());
    return file.append(item.encode());
}

bool MaintenancePlan::update(const MaintenanceItem& item, const MaintenanceItem& asLoaded) {
    RecordFile file(m_path, MaintenanceItem::layout().recordSize());
    const QByteArray expected = asLoaded.encode();
    return file.updateIfUnchanged(item.id, item.encode(),
                                  [&](QByteArrayView stored) { return stored == QByteArrayView(expected); });
}

bool MaintenancePlan::remove(const MaintenanceItem& asLoaded) {
    MaintenanceItem removed = asLoaded;
    removed.removed = true;
    return update(removed, asLoaded);
}
