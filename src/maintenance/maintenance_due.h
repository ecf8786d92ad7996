#pragma once

#include "maintenance/km_projection.h"
#include "maintenance/maintenance_item.h"
#include "maintenance/odometer_reading.h"

#include <QDate>
#include <QList>

#include <optional>

// When a plan item falls due: at its next km (as the odometer is projected from the vehicle's
// recent readings) or on its date, whichever comes first; it is shown from its lead time on.
namespace maintenance_due {

struct DueState {
    QDate dueDate;                  // by time: last done + the months, or the card's date; invalid when none
    qint64 dueKm = -1;              // by km: last done km + the interval; -1 when none
    QDate projectedDate;            // the day the odometer is projected to reach dueKm; invalid when unknown
    QDate effectiveDate;            // the earlier of dueDate and projectedDate; invalid when neither is known
    bool byKm = false;              // effectiveDate comes from the projection
    std::optional<qint64> kmLeft;   // dueKm minus the projected odometer today (negative: passed)
    std::optional<qint64> daysLeft; // today to effectiveDate (negative: passed)
    bool withinLead = false;        // inside the item's lead time in days or km
    bool overdue = false;           // the date or the km has passed
    bool due() const { return withinLead || overdue; }
};

// What an item's due state rests on whatever the day: its due date and km, and the pace they are
// projected at. The state on a day follows from it alone, so it can be kept and judged later.
struct DueBasis {
    QDate dueDate;
    qint64 dueKm = -1;
    QDate projectedDate;
    QDate effectiveDate;
    bool byKm = false;
    bool kmCounted = false; // km left is known (a km interval, its last km and a reading)
    km_projection::Trend trend;
    int leadKm = 0;
    int leadDays = 0;
};

// `cardDate` is the card's date for an item that stands for one of the card's deadlines (its due
// date by time); otherwise unused.
DueBasis basisOf(const MaintenanceItem& item, const km_projection::Trend& trend, const QDate& cardDate);
DueState stateOn(const DueBasis& basis, const QDate& today);
// The first day the item can be due (or passed): never later than the day stateOn() first says
// so, and every later day stays due. Julian day; nullopt when it never falls due.
std::optional<qint64> firstDueDay(const DueBasis& basis);

DueState dueStateOf(const MaintenanceItem& item, const km_projection::Trend& trend, const QDate& cardDate,
                    const QDate& today);
DueState dueStateOf(const MaintenanceItem& item, const QList<OdometerReading>& readings, const QDate& cardDate,
                    const QDate& today);

} // namespace maintenance_due

using maintenance_due::basisOf;
using maintenance_due::DueBasis;
using maintenance_due::DueState;
using maintenance_due::dueStateOf;
using maintenance_due::firstDueDay;
using maintenance_due::stateOn;
