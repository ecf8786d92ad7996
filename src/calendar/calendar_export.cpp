/*
 * Writes the deadline calendar to a file, either from the menu with dialogs or from the command
 * line with an exit code and a message. Both paths gather the planned maintenance with retired
 * vehicles left out, then build the calendar from the vehicle records through deadlineCalendar,
 * then save it whole with saveWholeFile. The menu path reports read failures as a storage notice
 * and offers to open the saved file. The command-line path turns each failure into a line starting
 * "vestrano:" with code 1, or code 2 when no target file is named.
 */
#include "calendar/calendar_export.h"

#include "app/app_context.h"
#include "calendar/deadline_calendar.h"
#include "history/vehicle_life.h"
#include "records/whole_file_save.h"
#include "storage/file_storage.h"
#include "ui/shared_messages.h"
#include "ui/storage_failure.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace calendar {
namespace {

// A calendar keeps the deadlines still to be dealt with: a vehicle sold or scrapped has none.
deadlines::LeftOut retiredIn(Storage& storage) {
    // VehicleLife is loaded once, when the predicate is made, and captured by value, so calls
    // during a scan do not read storage again.
    return [life = VehicleLife::load(storage)](qint64 card) { return life.isRetired(card); };
}

QString countText(int events) {
    // Singular only for exactly one: 1 gives "1 scadenza", while 0 and 3 give "0 scadenze" and "3
    // scadenze".
    return events == 1 ? QStringLiteral("1 scadenza") : QStringLiteral("%1 scadenze").arg(events);
}

} // namespace

void exportFromMenu(AppContext& ctx, QWidget* menu) {
    QByteArray content;
    int events = 0;
    // Every record read runs inside this try, so a RecordFileError from any of them ends with one
    // notice and nothing is saved.
    try {
        const deadlines::LeftOut retired = retiredIn(ctx.stores());
        const QList<DueMaintenanceRow> maintenance = plannedMaintenance(ctx.stores(), ctx.clock->today(), retired);
        const std::unique_ptr<RecordStore> vehicles = ctx.stores().vehicles();
        content = deadlineCalendar(*vehicles, maintenance, ctx.clock->now(), &events, retired);
        vehicles->close();
    } catch (const RecordFileError& e) {
        ctx.dialogs->notice(menu, NoticeKind::Warning,
                            shared_messages::storageFailure(e, shared_messages::accessFailureIn(ctx.programDir)));
        return;
    }
    // The saved path is also the one opened later; on a failed save the message tells the user
    // that the previous file was left as it was.
    const QString path = ctx.path(QLatin1String(kFileName));
    QString reason;
    if (!saveWholeFile(path, content, &reason)) {
        ctx.dialogs->notice(menu, NoticeKind::Warning,
                            QStringLiteral("Attenzione: non è stato possibile salvare il file %1 (%2).\n\r\n\rIl file "
                                           "precedente, se c'era, è rimasto com'era.")
                                .arg(QLatin1String(kFileName), reason));
        return;
    }
    // Opening is offered only after a successful save, and the question shows the count that
    // deadlineCalendar reported.
    if (ctx.dialogs->question(menu, QStringLiteral("Il file %1 con %2 è stato salvato nella cartella "
                                                   "del programma.\r\n\r\nVuoi aprirlo ora con il calendario?")
                                        .arg(QLatin1String(kFileName), countText(events))))
        ctx.shell->open(path);
}

int exportToFile(const QString& dataDir, const QString& target, const QDateTime& now, QString& message) {
    FileStorage storage(dataDir);
    // Opens the data folder as file storage and hands the work to the Storage overload.
    return exportToFile(storage, target, now, message);
}

int exportToFile(Storage& storage, const QString& target, const QDateTime& now, QString& message) {
    QList<DueMaintenanceRow> maintenance;
    try {
        // With no target, the maintenance is not read at all and the next overload returns 2, so a
        // missing file name is reported before any storage error could happen.
        if (!target.isEmpty())
            maintenance = plannedMaintenance(storage, now.date(), retiredIn(storage));
    } catch (const StorageError& e) {
        message = QStringLiteral("vestrano: ") + e.reason();
        return 1;
    } catch (const RecordFileError&) {
        message = QStringLiteral("vestrano: impossibile leggere l'archivio dei veicoli %1")
                      .arg(QDir::toNativeSeparators(storage.describeVehicles()));
        return 1;
    }
    return exportToFile(storage, maintenance, target, now, message);
}

int exportToFile(Storage& storage, const QList<DueMaintenanceRow>& maintenance, const QString& target,
                 const QDateTime& now, QString& message) {
    // The empty-target check comes first, so exit code 2 never follows a read.
    if (target.isEmpty()) {
        message = QStringLiteral("vestrano: manca il nome del file del calendario (--export-calendar FILE)");
        return 2;
    }
    // A scheduled job must not create files in a folder given by mistake: the vehicle file is
    // only read, and a missing one is an error.
    QByteArray content;
    int events = 0;
    try {
        const std::unique_ptr<RecordStore> vehicles = storage.vehicles(Storage::Open::ReadOnly);
        // The retired filter is built again here from storage, apart from whatever filter produced
        // `maintenance`.
        content = deadlineCalendar(*vehicles, maintenance, now, &events, retiredIn(storage));
    } catch (const RecordFileError&) {
        message = QStringLiteral("vestrano: impossibile leggere l'archivio dei veicoli %1")
                      .arg(QDir::toNativeSeparators(storage.describeVehicles()));
        return 1;
    }
    QString reason;
    if (!saveWholeFile(target, content, &reason)) {
        message = QStringLiteral("vestrano: impossibile salvare il calendario %1 (%2)")
                      .arg(QDir::toNativeSeparators(target), reason);
        return 1;
    }
    // Returns 0 only when the calendar file was written.
    return 0;
}

} // namespace calendar
