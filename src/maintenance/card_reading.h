#pragma once

#include "maintenance/odometer_reading.h"
#include "vehicles/vehicle_record.h"

#include <optional>

class QWidget;
struct AppContext;

// The odometer reading a vehicle card carries in "Chilometri percorsi" and "Data lettura".
namespace card_reading {

// nullopt when the card has no such reading: the date is not a real dd/mm/yyyy day, or the km
// are not a whole number (thousands may be grouped with dots or spaces, "km" may follow).
std::optional<OdometerReading> readingOf(qint64 cardId, const TSchedaVeicolo& card);

// After the card was saved: its reading joins the vehicle's log unless the log holds the same
// day and km already. A reading lower than an earlier one, or a jump no vehicle makes, is asked
// about first (the card itself stays saved either way).
void addAfterSave(AppContext& ctx, QWidget* cardScreen, qint64 cardId, const TSchedaVeicolo& card);

} // namespace card_reading
