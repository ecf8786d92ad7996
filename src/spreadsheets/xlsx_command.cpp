/*
 * Exports one store to an .xlsx workbook from the command line, with no window. The folder
 * overload checks the arguments and the data folder, then opens a FileStorage on it and hands over
 * to the Storage overload. That overload picks the export layout and a description of the source
 * from `what`. It opens the store without creating it and feeds cells to xlsx::save one record at
 * a time. Each failure becomes one Italian line on `errors` and an Exit code.
 */
#include "spreadsheets/xlsx_command.h"

#include "costs/cost_export.h"
#include "costs/cost_record.h"
#include "maintenance/maintenance_export.h"
#include "maintenance/maintenance_item.h"
#include "maintenance/odometer_reading.h"
#include "storage/file_storage.h"
#include "vehicle_output/export_screen.h"
#include "vehicle_output/vehicle_export.h"
#include "vehicle_output/xlsx_file.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace xlsx_command {
namespace {

// The three keyword values of `what`; any other accepted value is a four-digit cost year.
const QString kVehicles = QStringLiteral("veicoli");
const QString kReadings = QStringLiteral("letture");
const QString kPlan = QStringLiteral("manutenzioni");
const QString kUsage = QStringLiteral(
    "Uso: vestrano [--data-dir CARTELLA] --export-xlsx veicoli|ANNO|letture|manutenzioni FILE");

// Paths in messages use the platform's separators.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

namespace {

// True, after printing the usage line, when `what` is neither a keyword nor exactly four ASCII
// digits, or when `target` is empty. Three digits, five digits, or "veicoli" with an empty target
// all count as usage errors.
bool usageError(const QString& what, const QString& target, QTextStream& errors) {
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    if ((what == kVehicles || what == kReadings || what == kPlan || year.match(what).hasMatch()) && !target.isEmpty())
        return false;
    errors << kUsage << Qt::endl;
    return true;
}

} // namespace

int exportWorkbook(const QString& programDir, const QString& what, const QString& target, QTextStream& errors) {
    if (usageError(what, target, errors))
        return Usage;
    // A missing data folder is a failure rather than a usage error: the arguments were well
    // formed.
    if (!QFileInfo(programDir).isDir()) {
        errors << QStringLiteral("Errore: la cartella dei dati %1 non esiste.").arg(shown(programDir)) << Qt::endl;
        return Failed;
    }
    QString dir = programDir;
    // FileStorage receives the folder with a trailing slash, as copy_data's folder copy also
    // passes it.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    FileStorage storage(dir);
    return exportWorkbook(storage, what, target, errors);
}

int exportWorkbook(Storage& storage, const QString& what, const QString& target, QTextStream& errors) {
    // Checked again so that callers of this overload with their own Storage get the same
    // validation.
    if (usageError(what, target, errors))
        return Usage;
    const bool vehicles = what == kVehicles;
    const bool readings = what == kReadings;
    const bool plan = what == kPlan;
    // The last branch is a cost year; usageError has already ensured that what.toInt() gets four
    // digits.
    const ExportSetup& setup = vehicles   ? vehicle_export::setup()
                               : readings ? maintenance_export::readingsSetup()
                               : plan     ? maintenance_export::planSetup()
                                          : cost_export::setup();
    // Used only to name the source in error messages.
    const QString source = vehicles   ? storage.describeVehicles()
                           : readings ? storage.describe() + QLatin1String(OdometerReading::kFileName)
                           : plan     ? storage.describe() + QLatin1String(MaintenanceItem::kFileName)
                                      : storage.describeCostYear(what.toInt());

    QString why;
    // Made absolute so a write failure names the full path.
    const QString output = QFileInfo(target).absoluteFilePath();
    bool written = false;
    try {
        // A scheduled job pointed at the wrong folder must hear about it: nothing is created here.
        constexpr Storage::Open kExisting = Storage::Open::Existing;
        const std::unique_ptr<RecordStore> file = vehicles ? storage.vehicles(kExisting)
                                                  : readings
                                                      ? storage.records(QLatin1String(OdometerReading::kFileName),
                                                                        OdometerReading::layout(), kExisting)
                                                  : plan ? storage.records(QLatin1String(MaintenanceItem::kFileName),
                                                                           MaintenanceItem::layout(), kExisting)
                                                         : storage.costYear(what.toInt(), kExisting);
        // A year's voided entries are not exported, as on the export screen.
        const bool costYear = !vehicles && !readings && !plan;
        std::vector<qint64> positions;
        if (costYear) {
            const ExportGridModel::Keep keep = cost_export::liveEntries(storage, what.toInt());
            // Store positions start at 1. positions keeps only the entries keep() accepts, so
            // sheet row r is record positions[r].
            for (qint64 p = 1, n = file->count(); p <= n; ++p)
                if (keep(p))
                    positions.push_back(p);
        }
        // Cost years count only the kept entries; other stores count every record.
        const qint64 rows = costYear ? qint64(positions.size()) : file->count();
        // One record at a time, as the writer asks for the rows: a year of any size is written
        // in the same little memory.
        qint64 cachedRow = -1;
        QByteArray record;
        const auto cell = [&](int row, int column) {
            // A record is read only when the row changes. Cells (0,0) and (0,1) share one read,
            // and (1,0) triggers the next. Other stores map row r to record r+1.
            if (row != cachedRow) {
                record = file->read(costYear ? positions[static_cast<std::size_t>(row)] : row + 1);
                cachedRow = row;
            }
            // Sheet column c takes its field from setup.columns[c + 1].
            const int field = setup.columns[static_cast<std::size_t>(column) + 1].field;
            return setup.layout->decodeField(record, field);
        };
        written = xlsx::save(output, setup.sheet(ExportSetup::Widths::Grid), static_cast<int>(rows), cell, &why);
        file->close();
    } catch (const MissingStoreError&) {
        errors << QStringLiteral("Errore: il file %1 non esiste.").arg(shown(source)) << Qt::endl;
        return Failed;
    } catch (const RecordFileError&) {
        errors << QStringLiteral("Errore: impossibile leggere il file %1.").arg(shown(source)) << Qt::endl;
        return Failed;
    }
    // `why` is whatever xlsx::save reported.
    if (!written) {
        errors << QStringLiteral("Errore: impossibile scrivere il file %1 (%2).").arg(shown(output), why) << Qt::endl;
        return Failed;
    }
    return Done;
}

} // namespace xlsx_command
