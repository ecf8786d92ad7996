/*
 * Checks a CSV file of fill-ups against the fleet and the odometer log, and runs the import
 * through the shared import command. check maps the header to the six columns and checks each
 * row's plate, date, km, litres, amount and full-tank flag. Each good fill-up is paired with an
 * odometer reading, checked against the readings already known, including those earlier rows
 * added. run wires check and both stores into an import_command::Kind, with the readings as
 * companion records that are stored before the fill-ups.
 */
#include "fuel/fuel_import.h"

#include "costs/cost_rules.h"
#include "fuel/fuel_entry.h"
#include "fuel/fuel_log.h"
#include "import/import_command.h"
#include "maintenance/import_rows.h"
#include "maintenance/maintenance_file.h"
#include "maintenance/odometer_check.h"
#include "maintenance/odometer_log.h"
#include "records/text_rules.h"
#include "storage/file_storage.h"

#include <QHash>
#include <QTextStream>

#include <memory>

namespace fuel_import {
namespace {

using namespace import_rows;

// Yes, no or blank (no), in any letter case; nullopt for anything else.
std::optional<bool> fullOf(const QString& text) {
    // Compared in lower case, so "SÌ", "Si" and "S" mean yes, and blank, "NO" and "n" mean no.
    // Anything else, such as "yes", is refused.
    const QString t = text.toLower();
    if (t.isEmpty() || t == u"no" || t == u"n")
        return false;
    if (t == u"sì" || t == u"si" || t == u"s")
        return true;
    return std::nullopt;
}

// Two readings are the same when date and km match; plate and source are not compared.
bool sameReading(const OdometerReading& a, const OdometerReading& b) {
    return a.date == b.date && a.km == b.km;
}

} // namespace

Check check(const csv::Table& table, const QString& dataDir) {
    // Opens the data folder's files and hands over to the Storage overload, so both paths check
    // the same way.
    FileStorage storage(maintenance_file::withSeparator(dataDir));
    return check(table, storage);
}

Check check(const csv::Table& table, Storage& storage) {
    Check out;
    import_rules::Check& rows = out.fillUps;
    const QString plateName = QStringLiteral("Targa");
    const QString dateName = QStringLiteral("Data");
    const QString kmName = QStringLiteral("Km");
    const QString litresName = QStringLiteral("Litri");
    const QString amountName = QStringLiteral("Importo");
    const QString fullName = QStringLiteral("Pieno");
    // Besides their own names, Data also matches "Data rifornimento" and Km also matches
    // "Chilometri". Header problems go into rows.general.
    const Columns columns = columnsOf(table.header,
                                      {{plateName, {}},
                                       {dateName, {QStringLiteral("Data rifornimento")}},
                                       {kmName, {QStringLiteral("Chilometri")}},
                                       {litresName, {}},
                                       {amountName, {}},
                                       {fullName, {}}},
                                      rows.general);
    // Only Targa, Data, Km and Litri are required. Importo and Pieno may be missing or blank.
    checkFile(table, columns, {plateName, dateName, kmName, litresName}, rows);
    // When the file itself is wrong, the rows are not examined and neither the fleet nor the log
    // is read.
    if (!rows.general.isEmpty())
        return out;

    const Fleet fleet = readFleet(storage);
    // All known readings, grouped by card id. This is a local copy, so rows can add to it without
    // touching the log.
    QHash<qint64, QList<OdometerReading>> known = OdometerLog(storage).all();
    for (const csv::Row& row : table.rows) {
        QStringList problems;
        FuelEntry entry;
        entry.inCosts = false; // a script brings no cost entries: those are imported by year
        // cardOf turns the plate into a card id and adds its own problem to the row when it
        // cannot.
        const std::optional<qint64> card = cardOf(fleet, cell(row, columns[plateName]), problems);
        const QString day = cell(row, columns[dateName]);
        entry.date = import_rules::calendarDate(day);
        if (!entry.date.isValid())
            problems.append(day.isEmpty()
                                ? dateName + QStringLiteral(": valore obbligatorio mancante")
                                : QStringLiteral("%1: %2 non è una data (gg/mm/aaaa)").arg(dateName, quoted(day)));
        const QString kmText = cell(row, columns[kmName]);
        // Unlike the screen's readKm, km here go through wholeNumber with the kMostKm limit.
        const std::optional<qint64> km = wholeNumber(kmText, kMostKm);
        if (!km)
            problems.append(kmText.isEmpty()
                                ? kmName + QStringLiteral(": valore obbligatorio mancante")
                                : QStringLiteral("%1: %2 non è un numero di chilometri").arg(kmName, quoted(kmText)));
        const QString litresText = cell(row, columns[litresName]);
        const std::optional<double> litres = fuel_text::readLitres(litresText);
        // readLitres accepts zero, but an import row needs more than zero litres, as the screen
        // does.
        if (!litres || *litres <= 0)
            problems.append(litresText.isEmpty() ? litresName + QStringLiteral(": valore obbligatorio mancante")
                                                 : QStringLiteral("%1: %2 non è un numero di litri maggiore di zero")
                                                       .arg(litresName, quoted(litresText)));
        const QString amountText = cell(row, columns[amountName]);
        if (!cost_rules::isAmountOrBlank(amountText, cost_rules::AmountForm::Save))
            problems.append(QStringLiteral("%1: %2 non è un importo").arg(amountName, quoted(amountText)));
        else if (!text::isBlank(amountText))
            entry.amount = cost_rules::normaliseAmount(amountText, cost_rules::AmountForm::Save);
        const QString fullText = cell(row, columns[fullName]);
        const std::optional<bool> full = fullOf(fullText);
        if (!full)
            problems.append(QStringLiteral("%1: %2 non è Sì o No").arg(fullName, quoted(fullText)));
        // With an unreadable Pieno the flag falls back to no, but the row already has a problem
        // and is not stored.
        entry.full = full.value_or(false);

        QByteArray reading;
        // The odometer test needs a card, km and date. Without any one of them the row already has
        // a problem for it.
        if (card && km && entry.date.isValid()) {
            entry.cardId = *card;
            entry.plate = fleet.plates.value(*card);
            entry.km = *km;
            OdometerReading next;
            next.cardId = entry.cardId;
            next.plate = entry.plate;
            next.date = entry.date;
            next.km = entry.km;
            next.source = OdometerReading::Source::Fuel;
            QList<OdometerReading>& others = known[*card];
            // A doubting reading is reported as a problem of the Km column.
            if (const auto doubt = odometer_check::odometerDoubt(others, next)) {
                problems.append(kmName + QStringLiteral(": ") + *doubt);
            } else if (std::none_of(others.cbegin(), others.cend(),
                                    [&](const OdometerReading& r) { return sameReading(r, next); })) {
                // When the same day and km are already known, nothing is added. That is why
                // importing the same file twice adds no second reading.
                others.append(next); // the next rows are checked against it too
                reading = next.encode();
            }
        }
        if (litres)
            entry.litres = *litres;
        // Only rows without problems contribute a reading.
        if (problems.isEmpty() && !reading.isEmpty())
            out.readings.append(reading);
        // A row with problems gets an empty record; its problems are what addRow keeps.
        addRow(rows, problems, problems.isEmpty() ? entry.encode() : QByteArray());
    }
    // All or none: one faulty row drops every reading as well as the fill-ups.
    if (rows.rowsWithProblems > 0)
        out.readings.clear();
    return out;
}

int run(const QString& dataDir, const QString& csvFile, QTextStream& out, QTextStream& errors, Storage* storage) {
    if (csvFile.isEmpty()) {
        errors << import_command::usage() << Qt::endl;
        return import_command::Usage;
    }
    import_command::Kind kind;
    kind.companionRecords = std::make_shared<QList<QByteArray>>();
    // The check passes its readings to the shared list, and the command stores that list as the
    // companion records.
    kind.check = [readings = kind.companionRecords](const csv::Table& table, Storage& stores) {
        Check checked = check(table, stores);
        *readings = std::move(checked.readings);
        return checked.fillUps;
    };
    kind.store = [](Storage& storage) {
        return storage.records(QLatin1String(FuelLog::kFileName), FuelEntry::layout());
    };
    // The readings go in first: a fill-up never stands without its reading, and a reading alone
    // is still true. Importing the file again then finds them and adds no second copy.
    kind.companionStore = [](Storage& storage) {
        return storage.records(QLatin1String(OdometerReading::kFileName), OdometerReading::layout());
    };
    // The message for the case where the readings were stored but the fill-ups were not. Importing
    // again adds no duplicate readings.
    kind.companionOnly = QStringLiteral("Le letture del contachilometri sono state registrate, i rifornimenti no: "
                                        "importare di nuovo il file.");
    // One fill-up gets the singular sentence, any other count the plural one.
    kind.done = [](qsizetype n) {
        return n == 1 ? QStringLiteral("Importato 1 rifornimento, con la sua lettura del contachilometri.")
                      : QStringLiteral("Importati %1 rifornimenti, con le loro letture del contachilometri.").arg(n);
    };
    return import_command::runKind(dataDir, csvFile, kind, out, errors, storage);
}

} // namespace fuel_import
