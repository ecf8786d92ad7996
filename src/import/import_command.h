#pragma once

#include <QString>

class QTextStream;
class Storage;

// A scripted import, without a window or a display:
//   vestrano --data-dir DIR --import veicoli FILE.csv
//   vestrano --data-dir DIR --import YEAR FILE.csv
// The columns are matched by their header names, as the preview first proposes them; the rows go
// in only when none has a problem, all together.
namespace import_command {

enum Exit { Done = 0, Failed = 1, Usage = 2 };

// `what` is "veicoli" or a four-digit year; `dataDir` the data folder. Says how many records were
// added on `out`; the reason for a failure or a usage error goes to `errors`, one Italian line.
int run(const QString& dataDir, const QString& what, const QString& csvFile, QTextStream& out, QTextStream& errors);
// The same into any storage.
int run(Storage& storage, const QString& what, const QString& csvFile, QTextStream& out, QTextStream& errors);

} // namespace import_command
