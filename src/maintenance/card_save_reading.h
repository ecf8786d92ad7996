#pragma once

#include "vehicles/vehicle_record.h"

class QWidget;
struct AppContext;

namespace card_reading {

// After a card was saved: the reading it gives (card_reading.h) joins the vehicle's log unless
// the log holds the same day and km already. A reading lower than an earlier one, or a jump no
// vehicle makes, is asked about first; the card itself stays saved either way. `before` is the
// card as it was loaded, nullptr for a new one.
void addAfterSave(AppContext& ctx, QWidget* cardScreen, qint64 cardId, const TSchedaVeicolo& saved,
                  const TSchedaVeicolo* before);

} // namespace card_reading
