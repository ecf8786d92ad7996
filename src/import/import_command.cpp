/*
 * Runs a CSV import from the command line with no window, writing nothing until every check
 * passes. run checks its arguments and builds a Kind for cards or for one year's costs. Its
 * callbacks match columns by header name, pick the store and word the result. runKind reads the
 * file, checks all rows, writes any companion records and then the main records, prints the count,
 * and last keeps the full chassis numbers. Each failure prints one Italian line on `errors` and
 * returns Failed, or Usage for bad arguments.
 */
#include "import/import_command.h"

#include "costs/cost_record.h"
#include "import/csv_table.h"
#include "import/import_rules.h"
#include "import/import_writer.h"
#include "records/file_lock.h"
#include "records/record_layout.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace import_command {
namespace {

const QString kVehicles = QStringLiteral("veicoli");
const QString kUsage = QStringLiteral(
    "Uso: vestrano [--data-dir CARTELLA] --import veicoli|ANNO|letture|manutenzioni|rifornimenti FILE.csv");

// Returns Failed, so every failure path can end with return fail(...).
int fail(QTextStream& errors, const QString& line) {
    errors << QStringLiteral("Errore: ") << line << Qt::endl;
    return Failed;
}

} // namespace

QString usage() {
    return kUsage;
}

int runKind(const QString& dataDir, const QString& csvFile, const Kind& kind, QTextStream& out, QTextStream& errors,
            Storage* storage) {
    // The folder is checked only when no storage is given; with a storage, the records go there.
    if (!storage && !QFileInfo(dataDir).isDir())
        return fail(errors,
                    QStringLiteral("la cartella dei dati %1 non esiste.").arg(QDir::toNativeSeparators(dataDir)));
    QString dir = dataDir;
    if (!dir.endsWith(u'/'))
        dir += u'/';

    QString why;
    const std::optional<csv::Table> table = csv::readFile(csvFile, &why);
    if (!table)
        return fail(errors,
                    QStringLiteral("il file %1 non si può importare. %2").arg(QDir::toNativeSeparators(csvFile), why));
    // The folder storage is built in every case but used only when no storage is given.
    FileStorage folder(dir);
    Storage& stores = storage ? *storage : folder;
    import_rules::Check check;
    // Errors while checking come before any write, so nothing has been stored yet.
    try {
        check = kind.check(*table, stores);
    } catch (const StorageError& e) {
        return fail(errors, e.reason() + QStringLiteral(" Nessuna riga importata."));
    } catch (const RecordFileError&) {
        return fail(errors, import_writer::failureReason() + QStringLiteral(" Nessuna riga importata."));
    }
    if (!check.general.isEmpty())
        return fail(errors, check.general.first() + QStringLiteral(" Nessuna riga importata."));
    // Only the first row with problems is printed, with its spreadsheet row number and the count
    // of all rows with problems.
    for (qsizetype i = 0; i < check.rowProblems.size(); ++i)
        if (!check.rowProblems[i].isEmpty())
            return fail(errors, QStringLiteral("riga %1: %2. Nessuna riga importata (righe con problemi: %3).")
                                    .arg(table->rows[i].sheetRow)
                                    .arg(check.rowProblems[i].join(QStringLiteral("; ")))
                                    .arg(check.rowsWithProblems));

    qint64 first = 0;
    // Says what a failure leaves stored: nothing until the companion records are written, then
    // companionOnly.
    QString stored = QStringLiteral(" Nessuna riga importata.");
    try {
        // Companion records go in before the main ones, and are skipped when the list is absent or
        // empty.
        if (kind.companionStore && kind.companionRecords && !kind.companionRecords->isEmpty()) {
            const std::unique_ptr<RecordStore> companion = kind.companionStore(stores);
            import_writer::append(*companion, *kind.companionRecords);
            companion->close();
            stored = u' ' + kind.companionOnly;
        }
        const std::unique_ptr<RecordStore> store = kind.store(stores);
        first = import_writer::append(*store, check.records);
        store->close();
    } catch (const FileBusyError&) {
        return fail(errors, import_writer::busyReason() + stored);
    } catch (const StorageError& e) {
        return fail(errors, e.reason() + stored);
    } catch (const RecordFileError&) {
        return fail(errors, import_writer::failureReason() + stored);
    }
    // The count is printed before the chassis numbers are kept, so a failure there returns Failed
    // with the records already in.
    out << kind.done(check.records.size()) << Qt::endl;
    try {
        import_writer::keepFullChassis(stores, first, check.records, check.fullChassis);
    } catch (const RecordFileError&) {
        return fail(errors, import_writer::chassisNotKept());
    }
    return Done;
}

int run(const QString& dataDir, const QString& what, const QString& csvFile, QTextStream& out, QTextStream& errors,
        Storage* storage) {
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    const bool vehicles = what == kVehicles;
    // Any `what` other than veicoli or exactly four digits, or a missing file name, prints the
    // usage line.
    if ((!vehicles && !year.match(what).hasMatch()) || csvFile.isEmpty()) {
        errors << kUsage << Qt::endl;
        return Usage;
    }
    const import_rules::Target& target = vehicles ? import_rules::vehicles() : import_rules::costs();
    Kind kind;
    // The callbacks capture run's locals by reference; this holds because runKind uses them before
    // run returns.
    kind.check = [&](const csv::Table& table, Storage&) {
        const QString yearText = vehicles ? QString() : what;
        // Columns are matched by header name only; the year text is empty for cards.
        return import_rules::check(target, table, import_rules::mapByHeader(target, table.header), yearText);
    };
    // For costs, the year text becomes the number of that year's store.
    kind.store = [&](Storage& storage) { return vehicles ? storage.vehicles() : storage.costYear(what.toInt()); };
    kind.done = [&](qsizetype n) {
        if (vehicles)
            return n == 1 ? QStringLiteral("Importata 1 scheda nell'archivio dei veicoli.")
                          : QStringLiteral("Importate %1 schede nell'archivio dei veicoli.").arg(n);
        return n == 1 ? QStringLiteral("Importato 1 costo nell'archivio del %1.").arg(what)
                      : QStringLiteral("Importati %1 costi nell'archivio del %2.").arg(n).arg(what);
    };
    return runKind(dataDir, csvFile, kind, out, errors, storage);
}

} // namespace import_command
