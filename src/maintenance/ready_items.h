#pragma once

#include "maintenance/maintenance_item.h"

#include <QList>
#include <QString>

// The items a plan is usually made of, with the intervals a workshop suggests; the user picks
// one and adjusts it, or writes an own item.
namespace ready_items {

struct ReadyItem {
    QString name;
    int everyKm = 0;
    int everyMonths = 0;
    int firstMonths = 0;
    int leadKm = 0;
    int leadDays = 0;
    CardDeadline cardDeadline = CardDeadline::None;
    QString costReason; // the reason its cost entry takes in the cost register
};

// In the order the plan offers them: the four card deadlines first.
const QList<ReadyItem>& all();
// The ready item of that name (any letter case), if any.
const ReadyItem* find(const QString& name);

// A plan item for the card made from a ready item (not yet done, nothing known of the last time).
MaintenanceItem makeItem(const ReadyItem& ready, qint64 cardId, const QString& plate);

// The cost register's reason for what was done on `item`: the card deadline's own word, the
// ready item's reason, "Manutenzione ordinaria" for an own item.
QString costReasonFor(const MaintenanceItem& item);

} // namespace ready_items
