#pragma once

#include "maintenance/odometer_reading.h"
#include "vehicles/vehicle_record.h"

#include <QDate>
#include <QString>

#include <optional>

// The odometer reading a saved vehicle card gives: its free-text "Chilometri percorsi" and its
// "Data lettura", when they make a reading and changed since the card was loaded.
namespace card_reading {

// "45000", "45.000", "45 000 km", "45.000,5 Km" -> 45000; -1 for anything else (words, several
// numbers, blank): a text that is not plainly a figure is not taken as a reading.
qint64 kmFromText(const QString& text);

// nullopt when the saved card's km text is not a figure, or neither the km nor the date changed
// from `before` (nullptr for a new card). The date is the card's "Data lettura", or `today` when
// it is blank or not a date. Source Card; the card's plate.
std::optional<OdometerReading> readingFromCard(qint64 cardId, const TSchedaVeicolo& saved, const TSchedaVeicolo* before,
                                               const QDate& today);

} // namespace card_reading
