#pragma once

#include "costs/cost_record.h"
#include "fuel/fuel_entry.h"

#include <QString>

struct TSchedaVeicolo;

// The cost entry a fill-up makes when the user asks for it: the vehicle's texts from its card,
// the fill-up's date and amount, reason "Rifornimento carburante", paid (at the pump).
namespace fuel_cost_entry {

inline const QString kReason = QStringLiteral("Rifornimento carburante");

TSchedaCosto make(const TSchedaVeicolo& card, const FuelEntry& fillUp);
// "2026" for a fill-up of 2026: the cost year file it goes into.
QString yearOf(const FuelEntry& fillUp);

} // namespace fuel_cost_entry
