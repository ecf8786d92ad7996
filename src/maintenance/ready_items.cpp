/*
 * Holds the fixed table of ready-made plan items and turns them into plan items. all() builds the
 * list once as a function-local static and hands out a reference to it. find() searches that list
 * by name, and makeItem() copies a ready item's intervals into a new MaintenanceItem for one card.
 * costReasonFor() picks the cost register's reason for an item, from its card deadline or, failing
 * that, from its name. Pointers returned by find() point into the static list, so they stay valid
 * for the rest of the program.
 */
#include "maintenance/ready_items.h"

namespace ready_items {

// Built on the first call, and the same list is returned to every caller. "Cambio gomme" and
// "Sostituzione pneumatici" share the cost reason "Cambio pneumatici". "Distribuzione" takes
// "Manutenzione ordinaria", the same reason an own item gets.
const QList<ReadyItem>& all() {
    // name, every km, every months, first months, lead km, lead days, card deadline, cost reason
    static const QList<ReadyItem> kItems = {
        {QStringLiteral("Revisione"), 0, 24, 48, 0, 30, CardDeadline::Revisione, QStringLiteral("Revisione")},
        {QStringLiteral("Tagliando"), 30000, 12, 0, 1000, 30, CardDeadline::Tagliando, QStringLiteral("Tagliando")},
        {QStringLiteral("Assicurazione"), 0, 12, 0, 0, 30, CardDeadline::Assicurazione,
         QStringLiteral("Assicurazione")},
        {QStringLiteral("Bollo"), 0, 12, 0, 0, 30, CardDeadline::Bollo, QStringLiteral("Bollo")},
        {QStringLiteral("Cambio olio"), 15000, 12, 0, 1000, 30, CardDeadline::None, QStringLiteral("Cambio olio")},
        {QStringLiteral("Cambio filtri"), 30000, 24, 0, 1000, 30, CardDeadline::None, QStringLiteral("Cambio filtri")},
        {QStringLiteral("Cambio gomme"), 0, 6, 0, 0, 15, CardDeadline::None, QStringLiteral("Cambio pneumatici")},
        {QStringLiteral("Sostituzione pneumatici"), 40000, 48, 0, 2000, 30, CardDeadline::None,
         QStringLiteral("Cambio pneumatici")},
        {QStringLiteral("Distribuzione"), 120000, 60, 0, 5000, 60, CardDeadline::None,
         QStringLiteral("Manutenzione ordinaria")},
        {QStringLiteral("Freni"), 40000, 24, 0, 2000, 30, CardDeadline::None, QStringLiteral("Revisione freni")},
        {QStringLiteral("Bollino blu"), 0, 12, 0, 0, 30, CardDeadline::None, QStringLiteral("Bollino blu")},
    };
    return kItems;
}

const ReadyItem* find(const QString& name) {
    // The name is trimmed before comparing, so " tagliando " matches "Tagliando". The first match
    // in list order wins; an empty or unknown name gives nullptr.
    for (const ReadyItem& item : all())
        if (item.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

// Only the plan fields are set; the rest keep MaintenanceItem's defaults. The cost reason is not
// copied: costReasonFor() finds it again through the item's name.
MaintenanceItem makeItem(const ReadyItem& ready, qint64 cardId, const QString& plate) {
    MaintenanceItem item;
    item.cardId = cardId;
    item.plate = plate;
    item.name = ready.name;
    item.everyKm = ready.everyKm;
    item.everyMonths = ready.everyMonths;
    item.firstMonths = ready.firstMonths;
    item.leadKm = ready.leadKm;
    item.leadDays = ready.leadDays;
    item.cardDeadline = ready.cardDeadline;
    return item;
}

QString costReasonFor(const MaintenanceItem& item) {
    // A card deadline decides before the name does, so such an item keeps its reason even after
    // being renamed.
    if (item.cardDeadline != CardDeadline::None)
        return card_deadline::name(item.cardDeadline);
    // Otherwise the name decides. A ready item the user renamed (say "Freni" to "Freni anteriori")
    // finds no match and takes the fallback below.
    if (const ReadyItem* ready = find(item.name))
        return ready->costReason;
    return QStringLiteral("Manutenzione ordinaria");
}

} // namespace ready_items
