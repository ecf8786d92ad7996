#pragma once

#include "fuel/fuel_entry.h"

#include <QList>
#include <QString>

#include <optional>

// Fuel use from a vehicle's fill-ups. Only a full tank tells how much was burnt: the litres of a
// full tank, and of the partial fills since the previous full tank, were burnt over the km
// between the two full tanks. Pure functions.
namespace fuel_consumption {

// The fill-ups as the vehicle went: by date, then km; equal ones keep their order.
QList<FuelEntry> inTravelOrder(QList<FuelEntry> entries);

// For each fill-up of `ordered` (travel order), the l/100 km of the stretch its full tank
// closes; nullopt for a partial fill, the first full tank, a full tank whose km are not past the
// previous full tank's, and a fill-up without litres (which is no fill-up and is passed over).
QList<std::optional<double>> litresPer100Km(const QList<FuelEntry>& ordered);

// The vehicle's usual figure: the median of its figures, so one slip does not move it; nullopt
// with fewer than kUsualFrom figures.
inline constexpr int kUsualFrom = 3;
std::optional<double> usual(const QList<std::optional<double>>& figures);

// A figure is far from the usual one when it is half again as much, or a third less.
inline constexpr double kFarFactor = 1.5;

// Why a fill-up about to be stored looks unlikely.
struct Doubt {
    enum class Kind { None, KmNotPastEarlier, KmNotBelowLater, FarFromUsual } kind = Kind::None;
    std::optional<double> figure; // the l/100 km the new fill-up gives, when it gives one
    double usual = 0;             // FarFromUsual
    FuelEntry other;              // the stored fill-up the km clash with
};

// Checks `typed` against the vehicle's stored fill-ups (any order).
Doubt check(const QList<FuelEntry>& stored, const FuelEntry& typed);
// The warning line for a doubt; empty for Kind::None.
QString warningText(const Doubt& doubt);
// "7,1 l/100 km"
QString figureText(double litresPer100Km);

} // namespace fuel_consumption
