#pragma once

#include "alerts/due_items.h"
#include "alerts/due_table_model.h"

#include <QDate>
#include <QString>

struct AppContext;

// What the reminder on entering shows: the card deadlines of the four kinds and the maintenance
// due, a plan item that stands for a card deadline listed once, as the card's deadline.
namespace alerts {

struct ReminderContents {
    DueList due;
    DueMaintenance maintenance;
    bool empty() const { return due.items.empty() && maintenance.rows.isEmpty(); }
};

// From the due summary of the data folder in `programDir`, built again first when the records
// changed. Throws RecordFileError.
ReminderContents fromSummary(const QString& programDir, const QDate& today);

// From the stores, whatever they are; nullopt when the cards cannot be read (coming in creates
// nothing, so with no vehicle file nothing is due).
std::optional<ReminderContents> gather(AppContext& ctx, const QDate& today);

} // namespace alerts
