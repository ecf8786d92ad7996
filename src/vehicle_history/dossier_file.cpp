/*
 * Writes a designed report to a PDF and makes the dossier of one plate as a PDF file from the
 * command line. The three run overloads are layered. The one on a data folder checks that the
 * folder exists and opens a file store on it. The one on a store reads the list of voided cost
 * entries. The inner one finds the card, gathers and designs the dossier and passes it to
 * writePdf. Each failing step prints one Italian line on errors and returns 1. A blank plate or an
 * empty file name returns 2 before anything is read.
 */
#include "vehicle_history/dossier_file.h"

#include "records/whole_file_save.h"
#include "reports/report_renderer.h"
#include "storage/file_storage.h"
#include "vehicle_history/dossier_contents.h"
#include "vehicle_history/dossier_report.h"
#include "vehicle_history/voided_entries.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTextStream>

namespace dossier_file {

namespace {

// Exit codes of run besides 0 for a written file.
constexpr int kUsage = 2;
constexpr int kFailed = 1;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

bool writePdf(const report::Report& report, const QString& path, QString* error) {
    // The PDF is drawn into memory and saved in one piece, so a drawing failure never reaches the
    // file at path.
    QByteArray pdf;
    {
        // The inner scope ends the writer and the buffer before the bytes are saved, so pdf holds
        // the finished document.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(report.documentName());
        writer.setCreator(QStringLiteral("Vestrano"));
        writer.setResolution(300);
        // The renderer's result is empty when the report could not be drawn.
        if (report::render(report, writer).isEmpty()) {
            if (error)
                *error = QStringLiteral("il documento non si può disegnare");
            return false;
        }
    }
    return saveWholeFile(path, pdf, error);
}

namespace {

int run(Storage& storage, const QString& plate, const QString& target, const QDate& today,
        const vehicle_costs::IsVoided& isVoided, QTextStream& errors) {
    if (plate.trimmed().isEmpty() || target.isEmpty()) {
        errors << QStringLiteral("Uso: vestrano [--data-dir CARTELLA] --fascicolo TARGA FILE.pdf") << Qt::endl;
        return kUsage;
    }
    // Resolved before any reading so that a write error names the full path, even for a relative
    // FILE.pdf argument.
    const QString output = QFileInfo(target).absoluteFilePath();
    report::Report report;
    // A RecordFileError from either the search or the gather ends up in the single catch below,
    // which names the vehicles store.
    try {
        std::optional<RecordId> card;
        // A store that does not exist is treated like one without the plate, so the user gets the
        // plate message instead of the unreadable-archive one.
        try {
            card = dossier_contents::findCard(storage, plate);
        } catch (const MissingStoreError&) {
        }
        if (!card) {
            errors << QStringLiteral("Errore: nessuna scheda ha la targa %1.").arg(plate.trimmed()) << Qt::endl;
            return kFailed;
        }
        report = dossier_report::design(dossier_contents::gather(storage, *card, today, isVoided));
    } catch (const RecordFileError&) {
        errors << QStringLiteral("Errore: l'archivio dei veicoli %1 non si può leggere.")
                      .arg(shown(storage.describeVehicles()))
               << Qt::endl;
        return kFailed;
    }
    QString why;
    if (!writePdf(report, output, &why)) {
        errors << QStringLiteral("Errore: il fascicolo non si può scrivere in %1: %2.").arg(shown(output), why)
               << Qt::endl;
        return kFailed;
    }
    return 0;
}

} // namespace

int run(Storage& storage, const QString& plate, const QString& target, const QDate& today, QTextStream& errors) {
    vehicle_costs::IsVoided isVoided;
    try {
        isVoided = voided_entries::isVoidedIn(storage);
    } catch (const RecordFileError&) {
        errors << QStringLiteral("Errore: l'elenco delle voci di costo annullate non si può leggere.") << Qt::endl;
        return kFailed;
    }
    return run(storage, plate, target, today, isVoided, errors);
}

int run(const QString& programDir, const QString& plate, const QString& target, const QDate& today,
        QTextStream& errors) {
    if (!QFileInfo(programDir).isDir()) {
        errors << QStringLiteral("Errore: la cartella dei dati %1 non esiste.").arg(shown(programDir)) << Qt::endl;
        return kFailed;
    }
    // FileStorage is always given the folder with a trailing slash, so "dati" becomes "dati/" and
    // "dati/" stays as it is.
    QString dir = programDir;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    FileStorage storage(dir);
    return run(storage, plate, target, today, errors);
}

} // namespace dossier_file
