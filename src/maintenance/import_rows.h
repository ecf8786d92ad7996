#pragma once

#include "import/csv_table.h"
#include "import/import_rules.h"
#include "storage/storage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What the scripted imports of records tied to a vehicle share: the columns found by their header
// names, the vehicle a row's plate names, the numbers as spreadsheets write them.
namespace import_rows {

QString quoted(const QString& s);

// Plates compare without blanks or letter case: "ab 123 cd" is the card's "AB123CD".
QString plateKey(const QString& plate);

struct Fleet {
    QHash<QString, QList<qint64>> byPlate; // plate key -> card ids
    QHash<qint64, QString> plates;         // card id -> the card's plate
};
// `dir` the data folder. Throws RecordFileError.
Fleet readFleet(Storage& storage);

// The column of each named field (by header name), -1 when the file has none.
struct Columns {
    QHash<QString, int> of;
    int operator[](const QString& name) const { return of.value(name, -1); }
};
// `fields`: each field's name and the other headers that name it too.
Columns columnsOf(const QStringList& header, const QList<std::pair<QString, QStringList>>& fields,
                  QStringList& general);
// An empty file, one without rows or without a required column, into `out.general`.
void checkFile(const csv::Table& table, const Columns& columns, const QStringList& required, import_rules::Check& out);

// The cell trimmed, empty for a column the file has not.
QString cell(const csv::Row& row, int column);

// Whole kilometres or months: digits, with "." or blanks between thousands as spreadsheets write them.
std::optional<qint64> wholeNumber(const QString& text, qint64 most);

inline constexpr qint64 kMostKm = 999'999'999; // what the records hold

// The card a row's plate names, or the problem.
std::optional<qint64> cardOf(const Fleet& fleet, const QString& plate, QStringList& problems);

// The row's record, or its problems (and no record).
void addRow(import_rules::Check& out, QStringList problems, QByteArray record);

} // namespace import_rows
