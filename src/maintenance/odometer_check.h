#pragma once

#include "maintenance/odometer_reading.h"

#include <QList>
#include <QString>

#include <optional>

// Whether a new odometer reading looks like a typing mistake, before it is stored.
namespace odometer_check {

// No vehicle covers more than this in a day, on average between two readings.
inline constexpr qint64 kMostKmPerDay = 2000;

// What is odd about `next` beside the same vehicle's other readings, as the middle of an Italian
// sentence: lower than a reading of an earlier or the same day, higher than a reading of a later
// day, or further on than a vehicle can travel since the last reading before it. nullopt when it
// is plausible. Removed readings count for nothing.
std::optional<QString> odometerDoubt(const QList<OdometerReading>& others, const OdometerReading& next);
// The doubt as the question to ask before storing the reading ("... Registrarla lo stesso?").
std::optional<QString> odometerQuestion(const QList<OdometerReading>& others, const OdometerReading& next);

} // namespace odometer_check

using odometer_check::odometerQuestion;
