#pragma once

#include "calendar/ics_writer.h"
#include "deadlines/deadline_rule.h"
#include "maintenance/due_maintenance.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class RecordSource;

// The vehicles' deadlines as a calendar: every card's four deadlines, those passed and not yet
// renewed too (the most urgent of all), and the maintenance plans' items on their due dates.
namespace calendar {

inline constexpr const char* kFileName = "Scadenze.ics";

// A card keeps its id for ever (cards are never deleted or moved, and a move to another backend
// keeps the numbers), while its plate may be corrected: the id and the kind name the event.
QString uid(RecordId card, deadlines::Kind kind);

// One event per readable deadline, in file order, but none of the cards `leftOut` names (vehicles
// sold or scrapped). A card's date stays until the card is given the next one, so a date passed
// is a deadline not yet dealt with. Throws RecordFileError.
std::vector<ics::Event> deadlineEvents(RecordSource& vehicles, const deadlines::LeftOut& leftOut = {});

// One event per plan item with a known due date, named by the item so that it moves when the
// item is done; an item that stands for a card deadline is the card's own event.
std::vector<ics::Event> maintenanceEvents(const QList<DueMaintenanceRow>& rows);

// Every plan item of the fleet with a known due date, read without creating any store.
// Throws RecordFileError.
QList<DueMaintenanceRow> plannedMaintenance(Storage& storage, const QDate& today,
                                            const deadlines::LeftOut& leftOut = {});
QList<DueMaintenanceRow> plannedMaintenance(const QString& programDir, const QDate& today,
                                            const deadlines::LeftOut& leftOut = {});

// The whole file for `now`; `events` (when given) receives how many it holds.
QByteArray deadlineCalendar(RecordSource& vehicles, const QList<DueMaintenanceRow>& maintenance, const QDateTime& now,
                            int* events = nullptr, const deadlines::LeftOut& leftOut = {});

} // namespace calendar
