#pragma once

#include <QString>

#include <functional>

class QTextStream;

// Moving a fleet between a folder and a database, either way (or folder to folder, database to
// database). The source is only read. The target must be empty, and it receives everything or
// nothing: a database gets one transaction, a folder is filled beside it and put in place at the
// end. Before that, every store's count and checksum are compared with the source's.
namespace copy_data {

struct Totals {
    qint64 vehicles = 0;
    qint64 costEntries = 0;
    int costYears = 0;
    int photos = 0;
    int documents = 0;
    int otherFiles = 0; // the record files later features add (readings, plans, fuel ...)
    qint64 otherRecords = 0;
    bool passwordStore = false; // the source had one, and the target has it now
};

// Throws StorageError (in Italian) when refused or failed; the target is then as it was.
// `afterStore` runs after each store is copied (tests make it throw half-way).
Totals copy(const QString& from, const QString& to, const std::function<void()>& afterStore = {});

// The headless verb: exit 0 done (counts on `out`), 1 failed (one line on `err`).
int runCommand(const QString& from, const QString& to, QTextStream& out, QTextStream& err);

} // namespace copy_data
