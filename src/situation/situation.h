#pragma once

#include "storage/record_store.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Storage;

// Everything that wants the owner's attention now, across the whole fleet and every cost year:
// the card deadlines and maintenance due (as the deadline lists and the maintenance list judge
// them) and every entry still to be paid, with what each vehicle and the fleet owe.
namespace situation {

enum class Kind { Deadline, Maintenance, Unpaid };

struct Item {
    Kind kind = Kind::Deadline;
    RecordId cardId = 0; // 0: an unpaid entry whose plate no card holds
    QString plate;
    QString plateKey;       // the plate as compared: trimmed, a-z as A-Z
    QString vehicle;        // make and model
    QString what;           // the deadline's word, the maintenance item, the entry's reason
    QDate date;             // when due, or the entry's date; invalid when unknown
    bool projected = false; // the date is where the km are expected to be reached
    bool overdue = false;
    QString detail; // "scaduta da 3 giorni", "tra 700 km"; for an entry its payee
    int year = 0;   // an unpaid entry's year and its id in that year
    RecordId entryId = 0;
    QString amount;         // as stored
    double amountValue = 0; // 0 when it cannot be read
};

// What one plate has due and unpaid. Entries are counted under the plate they were written with.
struct VehicleTotal {
    QString plate;
    QString vehicle;
    RecordId cardId = 0; // the card holding the plate, 0 when none does
    int due = 0;         // deadlines and maintenance
    int unpaid = 0;
    double amount = 0;
};

struct Situation {
    std::vector<Item> items;            // due first, soonest first; then unpaid entries, oldest first
    std::vector<VehicleTotal> vehicles; // by plate
    int due = 0;
    int unpaid = 0;
    double amount = 0;
    // Stores that could not be read (their describe()); what the others hold is still listed.
    QStringList unreadable;
};

// What to leave out. Without them nothing is left out.
struct Filters {
    std::function<bool(RecordId cardId)> retired;
    std::function<bool(int year, RecordId entryId)> voided;
    bool includeRetired = false;
};

// The cards, the maintenance due (due_maintenance::collectDue) and the cost years come from
// `storage`. A retired vehicle's deadlines, maintenance and unpaid
// entries are left out unless includeRetired; an entry whose plate only retired cards hold is
// one of theirs.
Situation collect(Storage& storage, const QDate& today, const Filters& filters = {});
// As the fleet keeps it: retired vehicles and voided entries as recorded in `storage`.
Situation collectAsRecorded(Storage& storage, const QDate& today, bool includeRetired);

// The date as the lists show it: "circa 17/12/2026" when projected.
QString dateText(const Item& item);
// "Scadenza", "Manutenzione", "Da saldare".
QString kindName(Kind kind);

// One line in fixed-width columns, as the printout lists it.
QString printedLine(const Item& item);
QString printedLine(const VehicleTotal& total);
// "3 scadenze e manutenzioni, 2 pagamenti da saldare per € 150,00".
QString overallText(const Situation& s);

} // namespace situation
