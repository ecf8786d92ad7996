#pragma once

#include "import/csv_table.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class RecordLayout;

// What a row of an imported spreadsheet becomes: a vehicle card or a cost entry, its values
// passed through the same rules as typing them on the screen, or the row's problems in
// Italian. Nothing here touches a file.
namespace import_rules {

enum class Rule {
    Text,
    VehiclePlate, // the card's plate filter, trimmed, capitals
    CostPlate,    // trimmed, capitals
    Date,         // empty or a real date, stored dd/mm/yyyy
    PaymentDate,  // a real date of the open year: fills day, month, year and date
    Amount,       // a readable amount, normalised as the amount field does
    Paid,         // Sì or No
    Chassis,      // the whole number; the card keeps its first characters, the rest lives beside it
};

struct Field {
    int field;           // the record field it fills
    QString name;        // as the preview shows it
    QStringList aliases; // further header names it is recognised by
    Rule rule = Rule::Text;
    bool required = false;
};

struct Target {
    const RecordLayout* layout;
    std::vector<Field> fields;
};

const Target& vehicles();
const Target& costs();

inline constexpr int kNotImported = -1;

// For each file column the index (in target.fields) of the field it fills, matched by header
// name without regard to case, accents, blanks or punctuation; kNotImported for the others.
QList<int> mapByHeader(const Target& target, const QStringList& header);

// A row made into a record; `problems` is empty when the record may be written.
struct Outcome {
    QByteArray record;
    QStringList problems;
    QString fullChassis; // when longer than the card keeps
};
// `year` is the year of the cost file the entries go to (unused for vehicle cards).
Outcome makeRecord(const Target& target, const QList<int>& mapping, const QStringList& fields, const QString& year);

struct Check {
    QStringList general;            // problems of the file or of the mapping as a whole
    QList<QStringList> rowProblems; // per table row, in order
    QList<QByteArray> records;      // per table row: the record to write, empty for a row with problems
    QStringList fullChassis;        // per table row: the whole chassis number, when the card keeps only its start
    int rowsWithProblems = 0;
    bool canImport() const { return general.isEmpty() && rowsWithProblems == 0; }
};
// Each row is made into its record once; an import writes check.records as they are.
Check check(const Target& target, const csv::Table& table, const QList<int>& mapping, const QString& year);
// After one row of `table` changed (a cell corrected in the preview).
void recheckRow(Check& check, int row, const Target& target, const csv::Table& table, const QList<int>& mapping,
                const QString& year);

// What `raw` becomes in the field target.fields[fieldIndex], as it will be stored; nullopt when
// it cannot be stored there.
std::optional<QString> storedValue(const Target& target, int fieldIndex, const QString& raw, const QString& year);

// Header names compare by their letters and digits only: "Ogni km", "OGNI-KM" and "OgniKm" are one
// name, and so are "Modalità" and "Modalita".
QString headerKey(const QString& name);
// A date in the forms spreadsheet programs write (d/m/yyyy, also with - or ., and yyyy-mm-dd),
// blanks around it allowed; an invalid date for anything else or a day the calendar lacks.
QDate calendarDate(const QString& text);

// The names of the file columns that fill no field (a blank name as "colonna N").
QStringList notImported(const QStringList& header, const QList<int>& mapping);

} // namespace import_rules
