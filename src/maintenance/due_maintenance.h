#pragma once

#include "maintenance/maintenance_due.h"
#include "maintenance/maintenance_item.h"
#include "storage/storage.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What falls due across the whole fleet: the plan items (and, when asked, the card deadlines no
// plan item stands for), from one reading of each file. The reminder, the list of maintenance
// falling due, the calendar and `--due` read through here.
namespace due_maintenance {

struct DueMaintenanceRow {
    qint64 cardId = 0;
    QString plate;     // the card's plate now (the item's own when the card is gone)
    QString item;      // the item's name, or the card deadline's word
    qint64 itemId = 0; // 0 for a card deadline no plan item stands for
    CardDeadline cardDeadline = CardDeadline::None;
    QDate dueDate;          // the earlier of the date and the projected date; invalid when unknown
    bool projected = false; // dueDate is where the km are projected to be reached
    std::optional<qint64> kmLeft;
    std::optional<qint64> daysLeft;
    bool overdue = false;
};

// A card deadline no plan item stands for shows this many days before, as the deadline lists do.
inline constexpr int kCardDeadlineLeadDays = 7;

struct Options {
    bool cardDeadlines = false;                      // also the card's dates that no plan item stands for
    bool everything = false;                         // every item, not only those due or within their lead time
    std::function<bool(qint64 cardId)> leftOut = {}; // cards whose rows are left out (vehicles sold or scrapped)
};

// Soonest first: by due date (unknown last), then fewest km left, then card and item. Throws
// RecordFileError when a store cannot be read. A data folder answers from its kept summary
// (due_summary) while that is current; a database always from its records.
QList<DueMaintenanceRow> collectDue(Storage& storage, const QDate& today, const Options& options = {});
QList<DueMaintenanceRow> collectDue(const QString& programDir, const QDate& today, const Options& options = {});

// The same, always from the records themselves, never from the kept summary.
QList<DueMaintenanceRow> collectDueFromRecords(Storage& storage, const QDate& today, const Options& options = {});
QList<DueMaintenanceRow> collectDueFromRecords(const QString& programDir, const QDate& today,
                                               const Options& options = {});

// What every row rests on whatever the day (what the due summary keeps). Throws RecordFileError.
struct FleetBasis {
    struct Item {
        qint64 id = 0;
        qint64 cardId = 0;
        CardDeadline cardDeadline = CardDeadline::None;
        DueBasis basis;
        QByteArray name;  // the stored name field (length byte first)
        QByteArray plate; // the item's own stored plate field, only when its card is gone
    };
    struct CardDate {
        CardDeadline deadline;
        DueBasis basis;
    };
    struct Card {
        qint64 id = 0;
        std::vector<CardDate> unplanned; // the card's dates no plan item stands for
    };
    std::vector<Item> items; // file order
    std::vector<Card> cards; // every card in the vehicle file, in order
};
// Only for a data folder: the kept summary is the files'.
FleetBasis fleetBasis(const QString& programDir);

// "Tagliando tra 1.200 km", as the lists show what remains: "scaduta da 3 giorni", "oggi",
// "tra 5 giorni", "tra 800 km", "superata di 300 km".
QString remainingText(const DueMaintenanceRow& row);

} // namespace due_maintenance

using due_maintenance::DueMaintenanceRow;
