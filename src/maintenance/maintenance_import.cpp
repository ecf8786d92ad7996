/*
 * Turns the rows of a CSV table into encoded odometer readings or maintenance plan items, checking
 * each row against the fleet's cards and against what is already stored. Each check first maps
 * header names, with their accepted aliases, to columns; a file-level problem stops it before any
 * row is looked at. For each row, problems are collected in a list, and addRow gets the encoded
 * record only when that list is empty. Rows that pass are added to the in-memory readings or to
 * the planned set, so later rows of the same file are checked against them too. run chooses the
 * check, store and message callbacks by What and hands them to import_command::runKind.
 */
#include "maintenance/maintenance_import.h"

#include "import/import_command.h"
#include "maintenance/import_rows.h"
#include "maintenance/maintenance_file.h"
#include "maintenance/maintenance_item.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_check.h"
#include "maintenance/odometer_log.h"
#include "maintenance/ready_items.h"
#include "storage/file_storage.h"

#include <QHash>
#include <QSet>
#include <QTextStream>

namespace maintenance_import {
namespace {

// Default lead times for an own item: about a month's notice.
constexpr int kOwnLeadKm = 1000;
constexpr int kOwnLeadDays = 30;

} // namespace

using namespace import_rows;

// The match is exact and case-sensitive, so "Letture" with a capital letter gives nullopt.
std::optional<What> whatOf(const QString& word) {
    if (word == QLatin1String("letture"))
        return What::Readings;
    if (word == QLatin1String("manutenzioni"))
        return What::Plan;
    return std::nullopt;
}

import_rules::Check checkReadings(const csv::Table& table, const QString& dataDir) {
    // Builds a file-based Storage on the data folder, with the path passed through
    // maintenance_file::withSeparator, and leaves the work to the Storage overload.
    FileStorage storage(maintenance_file::withSeparator(dataDir));
    return checkReadings(table, storage);
}

import_rules::Check checkReadings(const csv::Table& table, Storage& storage) {
    import_rules::Check out;
    // Each name can also be found under the alternative headers listed with it. Header problems
    // that columnsOf finds go into out.general.
    const Columns columns = columnsOf(
        table.header,
        {{QStringLiteral("Targa"), {}},
         {QStringLiteral("Data"), {QStringLiteral("Data lettura")}},
         {QStringLiteral("Km"), {QStringLiteral("Chilometri"), QStringLiteral("Chilometri percorsi")}}},
        out.general);
    // All three columns are required here, and checkFile adds its own file-level problems to out.
    checkFile(table, columns, {QStringLiteral("Targa"), QStringLiteral("Data"), QStringLiteral("Km")}, out);
    // Any file-level problem ends the check before the fleet or the log is read, so no row results
    // are produced.
    if (!out.general.isEmpty())
        return out;

    const Fleet fleet = readFleet(storage);
    // Stored readings grouped by card id. The copy is kept mutable because accepted rows are
    // appended to it below.
    QHash<qint64, QList<OdometerReading>> known = OdometerLog(storage).all();
    for (const csv::Row& row : table.rows) {
        QStringList problems;
        OdometerReading reading;
        // Marked as imported so the stored reading keeps its source.
        reading.source = OdometerReading::Source::Import;
        // cardOf resolves the plate and adds its own problem when it cannot.
        const std::optional<qint64> card = cardOf(fleet, cell(row, columns[QStringLiteral("Targa")]), problems);
        const QString day = cell(row, columns[QStringLiteral("Data")]);
        reading.date = import_rules::calendarDate(day);
        // An empty cell and an unreadable date get different messages.
        if (!reading.date.isValid())
            problems.append(day.isEmpty() ? QStringLiteral("Data: valore obbligatorio mancante")
                                          : QStringLiteral("Data: %1 non è una data (gg/mm/aaaa)").arg(quoted(day)));
        const QString kmText = cell(row, columns[QStringLiteral("Km")]);
        // Gives nullopt for an empty cell, for text that is not a whole number, or for a number
        // above kMostKm.
        const std::optional<qint64> km = wholeNumber(kmText, kMostKm);
        if (!km)
            problems.append(kmText.isEmpty()
                                ? QStringLiteral("Km: valore obbligatorio mancante")
                                : QStringLiteral("Km: %1 non è un numero di chilometri").arg(quoted(kmText)));
        // The odometer test needs the card, the km and the date together. A row with an earlier
        // problem still reports that problem but skips this test.
        if (card && km && reading.date.isValid()) {
            reading.cardId = *card;
            reading.plate = fleet.plates.value(*card);
            reading.km = *km;
            // operator[] creates an empty list for a card with no readings, so a first reading can
            // be appended to it.
            QList<OdometerReading>& others = known[*card];
            if (const auto doubt = odometer_check::odometerDoubt(others, reading))
                problems.append(QStringLiteral("Km: ") + *doubt);
            else
                others.append(reading); // the next rows are checked against it too
        }
        // A row with problems gets an empty record, so only clean rows carry data to store.
        addRow(out, problems, problems.isEmpty() ? reading.encode() : QByteArray());
    }
    return out;
}

import_rules::Check checkPlan(const csv::Table& table, const QString& dataDir) {
    FileStorage storage(maintenance_file::withSeparator(dataDir));
    return checkPlan(table, storage);
}

import_rules::Check checkPlan(const csv::Table& table, Storage& storage) {
    import_rules::Check out;
    const QString plateName = QStringLiteral("Targa");
    const QString itemName = QStringLiteral("Voce");
    const QString everyKmName = QStringLiteral("Ogni km");
    const QString everyMonthsName = QStringLiteral("Ogni mesi");
    const QString lastDateName = QStringLiteral("Ultima data");
    const QString lastKmName = QStringLiteral("Ultimi km");
    const Columns columns = columnsOf(table.header,
                                      {{plateName, {}},
                                       {itemName, {QStringLiteral("Manutenzione")}},
                                       {everyKmName, {QStringLiteral("Intervallo km")}},
                                       {everyMonthsName, {QStringLiteral("Intervallo mesi")}},
                                       {lastDateName, {QStringLiteral("Ultima volta")}},
                                       {lastKmName, {QStringLiteral("Ultimo km")}}},
                                      out.general);
    // Only Targa and Voce are required. Interval and last-time columns may be absent.
    checkFile(table, columns, {plateName, itemName}, out);
    if (!out.general.isEmpty())
        return out;

    const Fleet fleet = readFleet(storage);
    // Names are lowercased so that a duplicate is found regardless of case, e.g. "Tagliando" and
    // "tagliando" on the same card clash.
    QSet<std::pair<qint64, QString>> planned; // card id, item name in lower case
    for (const auto& [card, items] : MaintenancePlan(storage).all().asKeyValueRange())
        for (const MaintenanceItem& item : items)
            planned.insert({card, item.name.toLower()});

    // The width of the Voce field in the record layout. A longer name is reported as a problem
    // rather than cut.
    const int nameCapacity = MaintenanceItem::layout().field(MaintenanceItem::Voce).capacity;
    for (const csv::Row& row : table.rows) {
        QStringList problems;
        MaintenanceItem item;
        const std::optional<qint64> card = cardOf(fleet, cell(row, columns[plateName]), problems);
        item.name = cell(row, columns[itemName]);
        if (item.name.isEmpty())
            problems.append(itemName + QStringLiteral(": valore obbligatorio mancante"));
        else if (item.name.size() > nameCapacity)
            problems.append(QStringLiteral("%1: testo di %2 caratteri, il campo ne contiene al massimo %3")
                                .arg(itemName)
                                .arg(item.name.size())
                                .arg(nameCapacity));
        // A name that matches a ready item replaces the row's item with that template. Own items
        // get the default warning leads instead.
        const ready_items::ReadyItem* ready = ready_items::find(item.name);
        if (ready) {
            item = ready_items::makeItem(*ready, 0, QString());
            // The template's intervals are zeroed so that the CSV values decide. They come back
            // further on only when both CSV intervals are blank or not positive.
            item.everyKm = item.everyMonths = 0;
        } else {
            item.leadKm = kOwnLeadKm;
            item.leadDays = kOwnLeadDays;
        }

        // Returns -1 both for a blank cell and for an unreadable one; only the unreadable case
        // adds a problem. Later tests look at the cell text to tell the two apart.
        auto number = [&](const QString& name, qint64 most) -> qint64 {
            const QString value = cell(row, columns[name]);
            if (value.isEmpty())
                return -1;
            const std::optional<qint64> n = wholeNumber(value, most);
            if (!n)
                problems.append(QStringLiteral("%1: %2 non è un numero intero").arg(name, quoted(value)));
            return n.value_or(-1);
        };
        const qint64 everyKm = number(everyKmName, kMostKm);
        // Months are capped at 999.
        const qint64 everyMonths = number(everyMonthsName, 999);
        // Stays -1, meaning unknown, when the cell is blank.
        item.lastKm = number(lastKmName, kMostKm);
        const QString lastDate = cell(row, columns[lastDateName]);
        item.lastDate = import_rules::calendarDate(lastDate);
        // A blank date is allowed; only text that does not read as a date is a problem.
        if (!lastDate.isEmpty() && !item.lastDate.isValid())
            problems.append(QStringLiteral("%1: %2 non è una data (gg/mm/aaaa)").arg(lastDateName, quoted(lastDate)));

        // Both intervals are blank, zero or unreadable. Otherwise negatives are clamped to 0: e.g.
        // Ogni km 15000 with Ogni mesi blank gives everyKm 15000 and everyMonths 0.
        if (everyKm <= 0 && everyMonths <= 0) {
            if (ready) { // blank intervals take the ready item's
                item.everyKm = ready->everyKm;
                item.everyMonths = ready->everyMonths;
            } else {
                problems.append(QStringLiteral("manca l'intervallo (%1 o %2)").arg(everyKmName, everyMonthsName));
            }
        } else {
            // A -1 from a blank cell becomes 0, which means no such interval.
            item.everyKm = int(std::max<qint64>(0, everyKm));
            item.everyMonths = int(std::max<qint64>(0, everyMonths));
        }
        // A km interval cannot be counted without a last km. The check applies only when the cell
        // was blank, since an unreadable value was already reported.
        if (item.everyKm > 0 && item.lastKm < 0 && cell(row, columns[lastKmName]).isEmpty())
            problems.append(lastKmName + QStringLiteral(": serve per contare l'intervallo in km"));
        // A month interval needs a last date unless the item is tied to a card deadline, whose
        // date comes from the vehicle card.
        if (item.everyMonths > 0 && !item.lastDate.isValid() && item.cardDeadline == CardDeadline::None &&
            lastDate.isEmpty())
            problems.append(lastDateName + QStringLiteral(": serve per contare l'intervallo in mesi"));

        // Duplicates are checked against the stored plan and against earlier accepted rows. A row
        // enters planned only when it has no problems, so a rejected row does not make a later
        // identical row a duplicate.
        if (card && !item.name.isEmpty()) {
            item.cardId = *card;
            item.plate = fleet.plates.value(*card);
            if (planned.contains({*card, item.name.toLower()}))
                problems.append(
                    QStringLiteral("il veicolo %1 ha già la voce %2 nel piano").arg(item.plate, quoted(item.name)));
            else if (problems.isEmpty())
                planned.insert({*card, item.name.toLower()});
        }
        // As for readings, only a row without problems gets an encoded record.
        addRow(out, problems, problems.isEmpty() ? item.encode() : QByteArray());
    }
    return out;
}

int run(const QString& dataDir, What what, const QString& csvFile, QTextStream& out, QTextStream& errors,
        Storage* storage) {
    // An empty file name prints the usage text on errors and returns the Usage exit code.
    if (csvFile.isEmpty()) {
        errors << import_command::usage() << Qt::endl;
        return import_command::Usage;
    }
    // Kind carries three callbacks: the row check, the record file to append to, and the final
    // message for a count of rows.
    import_command::Kind kind;
    if (what == What::Readings) {
        kind.check = [](const csv::Table& table, Storage& storage) { return checkReadings(table, storage); };
        kind.store = [](Storage& storage) {
            return storage.records(QLatin1String(OdometerReading::kFileName), OdometerReading::layout());
        };
        // Singular for one row, plural otherwise; e.g. 3 gives "Importate 3 letture del
        // contachilometri.".
        kind.done = [](qsizetype n) {
            return n == 1 ? QStringLiteral("Importata 1 lettura del contachilometri.")
                          : QStringLiteral("Importate %1 letture del contachilometri.").arg(n);
        };
    } else {
        kind.check = [](const csv::Table& table, Storage& storage) { return checkPlan(table, storage); };
        kind.store = [](Storage& storage) {
            return storage.records(QLatin1String(MaintenanceItem::kFileName), MaintenanceItem::layout());
        };
        kind.done = [](qsizetype n) {
            return n == 1 ? QStringLiteral("Importata 1 voce nei piani di manutenzione.")
                          : QStringLiteral("Importate %1 voci nei piani di manutenzione.").arg(n);
        };
    }
    // With storage null, runKind works on the data folder's files.
    return import_command::runKind(dataDir, csvFile, kind, out, errors, storage);
}

} // namespace maintenance_import
