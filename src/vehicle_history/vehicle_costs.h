#pragma once

#include "storage/record_store.h"
#include "vehicle_history/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Storage;
struct FuelEntry;
struct OdometerReading;

// Everything one vehicle cost over its life: the entries of its plate in every year's register,
// totals by year and by reason, and what they make per km and per litre burnt. Entries follow
// the vehicle by its plate, in its one spelling (blanks and letter case do not count).
namespace vehicle_costs {

struct Entry {
    int year = 0;    // of the register that holds it
    RecordId id = 0; // its position in that register
    QDate date;      // invalid when the entry's date cannot be read
    QString dateText;
    QString reason;
    QString description;
    QString payee;
    QString amountText; // as stored
    Money amount;
    bool paid = false;
};

struct ReasonTotal {
    QString reason; // as first met; blank reasons are gathered under an empty text
    Money total;
    int count = 0;
};

struct YearTotal {
    int year = 0;
    Money total;
    int count = 0;
    std::vector<ReasonTotal> reasons; // by reason, alphabetical
};

struct Costs {
    std::vector<Entry> entries;       // counted: by year, then in register order
    std::vector<Entry> voided;        // left out of every total, listed apart
    std::vector<Entry> unreadable;    // an amount that cannot be read: left out, listed apart
    std::vector<YearTotal> years;     // ascending, only the years with counted entries
    std::vector<ReasonTotal> reasons; // across all years, alphabetical
    Money total;
    Money thisYear;
    int currentYear = 0;
    QList<int> failedYears; // registers that could not be read to the end: the totals miss them
};

// Whether the entry at `id` of `year`'s register was voided.
using IsVoided = std::function<bool(int year, RecordId id)>;

// One scan of every year's register, shared out over the cores. Registers are only read: nothing
// is created. A register that fails part-way is named in failedYears and the scan goes on.
Costs collect(Storage& storage, const QString& plate, int currentYear, const IsVoided& isVoided = {});

// The cost of each km over the stretch the odometer readings cover: the entries dated from the
// first reading's day to the last's, over the km between them. Nothing with fewer than two
// readings or no km run between them.
struct PerKm {
    QDate from, to;
    qint64 km = 0;
    Money costs;
    double perKm = 0;
};
std::optional<PerKm> perKm(const Costs& costs, const QList<OdometerReading>& readings);

// Fuel burnt over the whole log: the litres filled after the first full tank up to the last
// full tank, over the km between the two. Nothing without two full tanks km apart.
struct Consumption {
    qint64 km = 0;
    double litres = 0;
    double litresPer100Km = 0;
    int fillUps = 0; // every fill-up in the log
};
std::optional<Consumption> consumption(const QList<FuelEntry>& fillUps);

// "€ 0,1234" per km: four decimals, since a few cents is the usual figure.
QString perKmText(double euroPerKm);

} // namespace vehicle_costs
