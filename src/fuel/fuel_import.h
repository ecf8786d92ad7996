#pragma once

#include "import/csv_table.h"
#include "import/import_rules.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QTextStream;
class Storage;

// Fill-ups from a CSV file, for scripts:
//   vestrano --data-dir DIR --import rifornimenti FILE.csv   (columns Targa, Data, Km, Litri,
//                                                             Importo, Pieno)
// All the rows or none, as the other imports; each fill-up also brings its odometer reading, as
// one registered on the screen does.
namespace fuel_import {

inline constexpr const char* kWord = "rifornimenti";

struct Check {
    import_rules::Check fillUps;
    // The readings the fill-ups add, one per row unless the log holds the same day and km already.
    QList<QByteArray> readings;
};

// Reads the cards (the plates) and the odometer log of `storage` or of the data folder `dataDir`.
// Throws RecordFileError.
Check check(const csv::Table& table, Storage& storage);
Check check(const csv::Table& table, const QString& dataDir);

// Exit 0 done, 1 failed (the reason on `errors`), 2 usage. With `storage` given (a database), the
// rows are checked against it and go there instead of the data folder's files.
int run(const QString& dataDir, const QString& csvFile, QTextStream& out, QTextStream& errors,
        Storage* storage = nullptr);

} // namespace fuel_import
