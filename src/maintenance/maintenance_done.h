#pragma once

#include "maintenance/maintenance_item.h"
#include "storage/storage.h"
#include "vehicles/vehicle_record.h"

#include <QDate>
#include <QString>

#include <optional>

// What "Fatto" on a plan item does: the item's last time moves to the done day, the service is
// logged, the km become an odometer reading, a cost given becomes a cost entry of that year
// with the item's reason, and for one of the card's deadlines the card's date moves on.
namespace maintenance_done {

struct Request {
    MaintenanceItem item; // as the screen loaded it
    QDate date;           // done on
    qint64 km = -1;       // the odometer then; -1 unknown (the projected km is kept as the item's last km)
    QString amount;       // what it cost, as typed; blank: no cost entry
    bool paid = true;     // the cost entry's "Saldato"
    QString note;
    // For an item that stands for a card deadline: the card's next date (renewedDate() proposes
    // it, the user may change it) and the card as the screen loaded it. Invalid: the card stays.
    QDate nextCardDate;
    std::optional<TSchedaVeicolo> cardAsLoaded;
};

enum class Result {
    Done,
    AmountUnreadable,     // nothing written
    ItemChangedElsewhere, // another copy changed the item since it was loaded: nothing written
    CardChangedElsewhere, // another copy changed the card since it was loaded: nothing written
};

struct Outcome {
    Result result = Result::Done;
    MaintenanceItem item; // as now stored
    // The card's date moved. False also when another copy changed the card in the instant
    // between the check and the write: the service is recorded, the caller asks about the card.
    bool cardMoved = false;
    qint64 serviceId = 0;    // in Interventi.pro
    qint64 readingId = 0;    // in Letture_Km.pro; 0 when no km was given
    int costYear = 0;        // the cost entry's year file ...
    qint64 costPosition = 0; // ... and position; 0 when none was made
};

// Throws RecordFileError when a file cannot be written: what was written before stays (each
// record is whole), the rest is not done.
Outcome recordDone(Storage& storage, const Request& request);
// The same on the files of a data folder.
Outcome recordDone(const QString& programDir, const Request& request);

} // namespace maintenance_done
