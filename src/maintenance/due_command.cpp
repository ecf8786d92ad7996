/*
 * Runs the due list for a scheduled command. The folder form checks that the data folder exists,
 * opens file storage on it and hands over to the storage form. The storage form collects the due
 * rows, card deadlines included, and writes one tab-separated line per row. A read failure of
 * either kind becomes a message on the error stream and exit code 1. Otherwise the output is
 * flushed and 0 is returned, also when no row is due.
 */
#include "maintenance/due_command.h"

#include "history/vehicle_life.h"
#include "maintenance/due_maintenance.h"
#include "maintenance/maintenance_file.h"
#include "maintenance/record_text.h"
#include "storage/file_storage.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace due_command {

int run(const QString& dataDir, const QDate& today, QTextStream& out, QTextStream& errors, bool includeRetired) {
    if (!QFileInfo(dataDir).isDir()) {
        errors << QStringLiteral("Errore: la cartella dei dati %1 non esiste.").arg(QDir::toNativeSeparators(dataDir))
               << Qt::endl;
        return 1;
    }
    FileStorage storage(maintenance_file::withSeparator(dataDir));
    return run(storage, today, out, errors, includeRetired);
}

int run(Storage& storage, const QDate& today, QTextStream& out, QTextStream& errors, bool includeRetired) {
    due_maintenance::Options options;
    options.cardDeadlines = true;
    QList<DueMaintenanceRow> rows;
    try {
        if (!includeRetired)
            options.leftOut = [life = VehicleLife::load(storage)](qint64 card) { return life.isRetired(card); };
        rows = due_maintenance::collectDue(storage, today, options);
    } catch (const StorageError& e) {
        errors << QStringLiteral("Errore: ") << e.reason() << Qt::endl;
        return 1;
    } catch (const RecordFileError&) {
        errors << QStringLiteral("Errore: gli archivi dei veicoli e delle manutenzioni non si possono leggere.")
               << Qt::endl;
        return 1;
    }
    // An absent count prints as an empty field, so every line keeps its five tab-separated fields;
    // a date-only item, for example, ends with an empty km field and then its days.
    auto number = [](const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); };
    for (const DueMaintenanceRow& row : rows)
        out << row.plate << u'\t' << row.item << u'\t' << record_text::dateText(row.dueDate) << u'\t'
            << number(row.kmLeft) << u'\t' << number(row.daysLeft) << u'\n';
    out.flush();
    return 0;
}

} // namespace due_command
