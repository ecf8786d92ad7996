#pragma once

#include "maintenance/due_maintenance.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QWidget;
class Storage;
struct AppContext;

namespace calendar {

// "Esporta calendario": writes Scadenze.ics in the program directory and offers to open it.
void exportFromMenu(AppContext& ctx, QWidget* menu);

// vestrano --data-dir DIR --export-calendar FILE, run without any window: `dataDir` is the
// data folder as the program resolved it (trailing separator). Returns the exit code (0 done,
// 1 failed, 2 no file named); `message` receives the line for standard error.
int exportToFile(const QString& dataDir, const QString& target, const QDateTime& now, QString& message);
// The same on the fleet in `storage` (a database).
int exportToFile(Storage& storage, const QString& target, const QDateTime& now, QString& message);
// The same from any storage, with the maintenance items to add; the vehicle records are only
// read, and missing ones are an error.
int exportToFile(Storage& storage, const QList<DueMaintenanceRow>& maintenance, const QString& target,
                 const QDateTime& now, QString& message);

} // namespace calendar
