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
const QString kUsage = QStringLiteral("Uso: vestrano [--data-dir CARTELLA] --import veicoli|ANNO FILE.csv");

int fail(QTextStream& errors, const QString& line) {
    errors << QStringLiteral("Errore: ") << line << Qt::endl;
    return Failed;
}

bool usageError(const QString& what, const QString& csvFile, QTextStream& errors) {
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    if ((what == kVehicles || year.match(what).hasMatch()) && !csvFile.isEmpty())
        return false;
    errors << kUsage << Qt::endl;
    return true;
}

} // namespace

int run(const QString& dataDir, const QString& what, const QString& csvFile, QTextStream& out, QTextStream& errors) {
    if (usageError(what, csvFile, errors))
        return Usage;
    if (!QFileInfo(dataDir).isDir())
        return fail(errors,
                    QStringLiteral("la cartella dei dati %1 non esiste.").arg(QDir::toNativeSeparators(dataDir)));
    QString dir = dataDir;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    FileStorage storage(dir);
    return run(storage, what, csvFile, out, errors);
}

int run(Storage& storage, const QString& what, const QString& csvFile, QTextStream& out, QTextStream& errors) {
    if (usageError(what, csvFile, errors))
        return Usage;
    const bool vehicles = what == kVehicles;
    QString why;
    const std::optional<csv::Table> table = csv::readFile(csvFile, &why);
    if (!table)
        return fail(errors,
                    QStringLiteral("il file %1 non si può importare. %2").arg(QDir::toNativeSeparators(csvFile), why));
    const import_rules::Target& target = vehicles ? import_rules::vehicles() : import_rules::costs();
    const QString yearText = vehicles ? QString() : what;
    const import_rules::Check check = import_rules::check(target, *table,
                                                          import_rules::mapByHeader(target, table->header), yearText);
    if (!check.general.isEmpty())
        return fail(errors, check.general.first() + QStringLiteral(" Nessuna riga importata."));
    for (qsizetype i = 0; i < check.rowProblems.size(); ++i)
        if (!check.rowProblems[i].isEmpty())
            return fail(errors, QStringLiteral("riga %1: %2. Nessuna riga importata (righe con problemi: %3).")
                                    .arg(table->rows[i].sheetRow)
                                    .arg(check.rowProblems[i].join(QStringLiteral("; ")))
                                    .arg(check.rowsWithProblems));

    try {
        const std::unique_ptr<RecordStore> store = vehicles ? storage.vehicles() : storage.costYear(what.toInt());
        import_writer::append(*store, check.records);
    } catch (const FileBusyError&) {
        return fail(errors, import_writer::busyReason() + QStringLiteral(" Nessuna riga importata."));
    } catch (const RecordFileError&) {
        return fail(errors, import_writer::failureReason() + QStringLiteral(" Nessuna riga importata."));
    }
    const auto n = check.records.size();
    if (vehicles)
        out << (n == 1 ? QStringLiteral("Importata 1 scheda nell'archivio dei veicoli.")
                       : QStringLiteral("Importate %1 schede nell'archivio dei veicoli.").arg(n))
            << Qt::endl;
    else
        out << (n == 1 ? QStringLiteral("Importato 1 costo nell'archivio del %1.").arg(what)
                       : QStringLiteral("Importati %1 costi nell'archivio del %2.").arg(n).arg(what))
            << Qt::endl;
    return Done;
}

} // namespace import_command
