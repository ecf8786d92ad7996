#pragma once

#include "reports/report_design.h"
#include "vehicle_history/vehicle_costs.h"

#include <QDate>
#include <QString>

class QTextStream;
class Storage;

// The vehicle dossier as a PDF file, from the program and from `vestrano --fascicolo`.
namespace dossier_file {

// Draws the report into a PDF and writes it whole: a failure leaves any previous file as it was
// and says why in `error`.
bool writePdf(const report::Report& report, const QString& path, QString* error);

// `vestrano --fascicolo TARGA FILE.pdf`: 0 written, 1 failed (one line on `errors`), 2 usage.
// On the fleet's stores (a folder's files or a database):
int run(Storage& storage, const QString& plate, const QString& target, const QDate& today, QTextStream& errors);
// On the data folder `programDir`:
int run(const QString& programDir, const QString& plate, const QString& target, const QDate& today,
        QTextStream& errors);

} // namespace dossier_file
