#pragma once

#include "maintenance/odometer_reading.h"

#include <QDate>
#include <QList>

#include <optional>
#include <span>
#include <vector>

// Where a vehicle's odometer will stand on a date, from its recent readings.
namespace km_projection {

struct Point {
    QDate date;
    qint64 km = 0;
};

// The pace is taken over the readings of this many days before the latest one (or, when
// there is no other in that span, from the one before it), so a vehicle that changed use
// is projected at its new pace.
inline constexpr qint64 kRecentDays = 365;

struct Trend {
    QDate lastDate;      // invalid: no reading at all
    qint64 lastKm = 0;   // the highest reading, on lastDate
    double kmPerDay = 0; // 0 with no pace known (one reading, or all on one day)
    bool hasPace = false;
    bool known() const { return lastDate.isValid(); }
};

// Readings in any order. A reading lower than an earlier one is taken as a mistake and left
// out (the entry questioned it already); so are readings without a valid date.
Trend trendOf(std::vector<Point> points);
// The same on the caller's points, which it reorders and overwrites (the fleet-wide scans keep
// every vehicle's readings in one array and need no copy).
Trend trendOfInPlace(std::span<Point> points);
Trend trendOf(const QList<OdometerReading>& readings); // removed readings left out

// The odometer on `date`: the latest reading moved on at the pace (never back before it).
qint64 projectedKm(const Trend& trend, const QDate& date);
// The day the odometer reaches `km`: from the pace, also backwards for a figure already
// passed; the latest reading's day when passed and no pace is known; nullopt when not yet
// reached and no pace is known.
std::optional<QDate> dateReaching(const Trend& trend, qint64 km);

} // namespace km_projection
