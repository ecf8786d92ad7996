#pragma once

#include "maintenance/maintenance_file.h"
#include "maintenance/maintenance_item.h"

#include <QHash>
#include <QList>
#include <QString>

// The maintenance plans of the whole fleet, Piano_Manutenzione.pro in a data folder. Items are
// appended under the file's lock and changed in place; a removed item is flagged, never deleted.
// Every call throws RecordFileError (FileBusyError when another copy holds the file too long).
class MaintenancePlan {
public:
    explicit MaintenancePlan(Storage& storage) : m_stores(storage) {}
    explicit MaintenancePlan(const QString& programDir) : m_stores(programDir) {}

    QString path() const { return m_stores.where(MaintenanceItem::kFileName); }

    // One card's items in file order, the removed ones left out.
    QList<MaintenanceItem> itemsOf(qint64 cardId) const;
    // Every card's items, in one scan of the file.
    QHash<qint64, QList<MaintenanceItem>> all() const;
    // The item stored at `id`; nullopt when there is none.
    std::optional<MaintenanceItem> itemAt(qint64 id) const;
    // Returns the new item's id (its position).
    qint64 add(const MaintenanceItem& item);
    // Writes `item` over the record at item.id; false, writing nothing, when another copy changed
    // it since `asLoaded` was read.
    bool update(const MaintenanceItem& item, const MaintenanceItem& asLoaded);
    // update() with the removed flag set.
    bool remove(const MaintenanceItem& asLoaded);

private:
    maintenance_file::Stores m_stores;
};
