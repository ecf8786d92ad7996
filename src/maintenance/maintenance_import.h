#pragma once

#include "import/csv_table.h"
#include "import/import_rules.h"

#include <QString>

#include <optional>

class QTextStream;
class Storage;

// Odometer readings and maintenance plans from a CSV file, for scripts:
//   vestrano --data-dir DIR --import letture FILE.csv       (columns Targa, Data, Km)
//   vestrano --data-dir DIR --import manutenzioni FILE.csv  (Targa, Voce, Ogni km, Ogni mesi,
//                                                            Ultima data, Ultimi km)
// Columns are found by their header names; the rows go in only when none has a problem, all
// together, as the card and cost imports do.
namespace maintenance_import {

enum class What { Readings, Plan };
// "letture", "manutenzioni"; nullopt for anything else.
std::optional<What> whatOf(const QString& word);

// The rows made into records; reads the cards (the plates) and the store the rows go to, in
// `storage` or in the data folder `dataDir`. Throws RecordFileError.
import_rules::Check checkReadings(const csv::Table& table, Storage& storage);
import_rules::Check checkReadings(const csv::Table& table, const QString& dataDir);
import_rules::Check checkPlan(const csv::Table& table, Storage& storage);
import_rules::Check checkPlan(const csv::Table& table, const QString& dataDir);

// Exit 0 done, 1 failed (the reason on `errors`), 2 usage. With `storage` given (a database), the
// rows are checked against it and go there instead of the data folder's files.
int run(const QString& dataDir, What what, const QString& csvFile, QTextStream& out, QTextStream& errors,
        Storage* storage = nullptr);

} // namespace maintenance_import
