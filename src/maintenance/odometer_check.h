#pragma once

#include "maintenance/odometer_reading.h"

#include <QList>
#include <QString>

#include <optional>

// Whether a new odometer reading looks like a typing mistake, before it is stored.
namespace odometer_check {

// No vehicle covers more than this in a day, on average between two readings.
inline constexpr qint64 kMostKmPerDay = 2000;

// The question to ask (Italian, ending with "?") when `next` is lower than a reading of the
// same vehicle on an earlier or the same day, or when it goes up more than a vehicle can travel
// since the last reading before it; nullopt when the reading is plausible. Removed readings in
// `earlier` count for nothing.
std::optional<QString> odometerQuestion(const QList<OdometerReading>& earlier, const OdometerReading& next);

} // namespace odometer_check

using odometer_check::odometerQuestion;
