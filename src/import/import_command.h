#pragma once

#include "import/csv_table.h"
#include "import/import_rules.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QTextStream;
class RecordStore;
class Storage;

// A scripted import, without a window or a display:
//   vestrano --data-dir DIR --import veicoli FILE.csv
//   vestrano --data-dir DIR --import YEAR FILE.csv
// (and the odometer readings and maintenance plans, which their own folder checks)
// The columns are matched by their header names, as the preview first proposes them; the rows go
// in only when none has a problem, all together.
namespace import_command {

enum Exit { Done = 0, Failed = 1, Usage = 2 };

// The usage line a wrong --import prints.
QString usage();

// `what` is "veicoli" or a four-digit year; `dataDir` the data folder. Says how many records were
// added on `out`; the reason for a failure or a usage error goes to `errors`, one Italian line.
// With `storage` given (a database), the records go there instead of the data folder's files.
int run(const QString& dataDir, const QString& what, const QString& csvFile, QTextStream& out, QTextStream& errors,
        Storage* storage = nullptr);

// The steps every scripted import shares, for a kind of record another feature checks: the data
// folder and the file are read, `check` makes the rows into records against the stores the rows
// go to, and only when no row has a problem are they all appended to `store` (all or none, even
// when the program is killed). `done` says on `out` how many were added.
struct Kind {
    std::function<import_rules::Check(const csv::Table& table, Storage& storage)> check;
    std::function<std::unique_ptr<RecordStore>(Storage& storage)> store;
    std::function<QString(qsizetype added)> done;
    // For rows that also bring records into a second file (a fill-up its odometer reading): those
    // are filled in by `check` and go in first, all or none, so no record stands without them.
    // `companionOnly` says what a failure after them leaves stored.
    std::function<std::unique_ptr<RecordStore>(Storage& storage)> companionStore;
    std::shared_ptr<QList<QByteArray>> companionRecords;
    QString companionOnly;
};
int runKind(const QString& dataDir, const QString& csvFile, const Kind& kind, QTextStream& out, QTextStream& errors,
            Storage* storage = nullptr);

} // namespace import_command
