/*
 * Offers Preview, Print and Save PDF for the dossier of one card, in a fixed-size window with an
 * explanation. Each button gathers the dossier afresh from the stores and designs it through
 * dossier_report. It then previews, prints, or asks for a file and writes the PDF through
 * dossier_file::writePdf. After any command the screen closes, except when the save dialog is
 * cancelled. An unreadable store shows the access-failure notice and closes the screen.
 */
#include "vehicle_history/dossier_screen.h"

#include "app/app_context.h"
#include "reports/report_output.h"
#include "storage/storage.h"
#include "ui/fonts.h"
#include "ui/screen_parts.h"
#include "ui/shared_messages.h"
#include "vehicle_history/dossier_contents.h"
#include "vehicle_history/dossier_file.h"
#include "vehicle_history/dossier_report.h"
#include "vehicle_history/voided_entries.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Fixed window size. The explanation and the row of four buttons are placed in absolute
// coordinates within it.
constexpr QSize kWindow(420, 230);

const QString kExplanation = QStringLiteral(
    "Il fascicolo raccoglie la scheda del veicolo con la foto, le scadenze, il piano di manutenzione con gli "
    "interventi, tutti i costi della targa anno per anno con i totali, il costo al km, i consumi e i documenti "
    "allegati, con i PDF e le immagini aggiunti come pagine.\n\n"
    "Premere Anteprima per vederlo, Stampa per stamparlo o Salva PDF per salvarlo in un file.");
const QString kPrintFailed = QStringLiteral("Attenzione: la stampa del fascicolo non è andata a buon fine.");
const QString kPreviewFailed = QStringLiteral(
    "Attenzione: la visualizzazione dell'anteprima del fascicolo non è andata a buon fine.");
const QString kSaveTitle = QStringLiteral("Salvare il fascicolo del veicolo in formato PDF.");
const QString kSaveFilter = QStringLiteral("Documento PDF (*.pdf)");
const QString kSaved = QStringLiteral("Il fascicolo del veicolo è stato salvato in %1.");
const QString kNotSaved = QStringLiteral(
    "Attenzione: il fascicolo del veicolo non è stato salvato.\n\r\n\rMotivo: %1.");

} // namespace

// Builds the screen on the heap and presents it. The pointer is returned to the caller.
DossierScreen* DossierScreen::open(AppContext& ctx, QWidget* opener, RecordId cardId) {
    auto* screen = new DossierScreen(ctx, opener, cardId);
    screen->present();
    return screen;
}

DossierScreen::DossierScreen(AppContext& ctx, QWidget* opener, RecordId cardId)
    : DialogScreen(ctx, opener, QStringLiteral("frmFascicolo"), QStringLiteral(" Fascicolo veicolo"),
                   Window::FixedCentred, kWindow),
      m_cardId(cardId) {
    setGradient(QColor(0x42, 0x7A, 0xA8));
    screen_parts::label(
        this, QStringLiteral("lblSpiegazione"), QRect(12, 12, 396, 160), kExplanation,
        {fonts::verdana(9), QColor(0x10, 0x2A, 0x60), Qt::AlignLeft | Qt::AlignTop, true, QColor(Qt::white)});
    // Four 90-wide buttons at x = 12, 114, 216 and 318 with 12 between them, ending at 408, the
    // explanation's right edge.
    QPushButton* cancel = screen_parts::dialogButton(this, QStringLiteral("btnAnnulla"), QRect(12, 190, 90, 28),
                                                     QStringLiteral("Annulla"));
    QPushButton* preview = screen_parts::dialogButton(this, QStringLiteral("btnAnteprima"), QRect(114, 190, 90, 28),
                                                      QStringLiteral("Anteprima"));
    QPushButton* print = screen_parts::dialogButton(this, QStringLiteral("btnStampa"), QRect(216, 190, 90, 28),
                                                    QStringLiteral("Stampa"));
    QPushButton* save = screen_parts::dialogButton(this, QStringLiteral("btnSalvaPdf"), QRect(318, 190, 90, 28),
                                                   QStringLiteral("Salva PDF..."));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(preview, &QPushButton::clicked, this, [this] { run(Command::Preview); });
    connect(print, &QPushButton::clicked, this, [this] { run(Command::Print); });
    connect(save, &QPushButton::clicked, this, [this] { run(Command::SavePdf); });
}

// Data is read at each click rather than when the screen opens, so a dossier reflects the stores
// as they are at that moment.
void DossierScreen::run(Command command) {
    report::Report dossier;
    QString plate;
    try {
        // The wait cursor is set once and restored once on each of the two paths below, whether or
        // not the data could be read.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        Storage& storage = m_ctx.stores();
        // The voided-entry list is read from the same store as the rest, and a RecordFileError
        // from it ends in the same catch.
        const dossier_contents::Contents contents = dossier_contents::gather(storage, m_cardId, m_ctx.clock->today(),
                                                                             voided_entries::isVoidedIn(storage));
        // Kept for the default file name, for example "Fascicolo_AB123CD.pdf".
        plate = contents.card[TSchedaVeicolo::Targa];
        dossier = dossier_report::design(contents);
        QGuiApplication::restoreOverrideCursor();
    } catch (const RecordFileError&) {
        QGuiApplication::restoreOverrideCursor();
        m_ctx.dialogs->notice(this, NoticeKind::Error, shared_messages::accessFailureIn(m_ctx.programDir));
        close();
        return;
    }

    switch (command) {
    case Command::Preview:
        // The report is moved into the preview or the print, since it is not used again on these
        // paths.
        if (report::preview(m_ctx, this, std::move(dossier)) == report::Outcome::Failed)
            m_ctx.dialogs->notice(this, NoticeKind::Warning, kPreviewFailed);
        break;
    case Command::Print:
        if (report::print(m_ctx, this, std::move(dossier)) == report::Outcome::Failed)
            m_ctx.dialogs->notice(this, NoticeKind::Warning, kPrintFailed);
        break;
    case Command::SavePdf: {
        const QString target = m_ctx.dialogs->saveFile(
            this, kSaveTitle, kSaveFilter, QStringLiteral("Fascicolo_%1.pdf").arg(plate), QStringLiteral("pdf"));
        if (target.isEmpty())
            return; // the user may still print or preview
        QString why;
        // Only the file's path is shown on success. On failure, the reason comes from writePdf,
        // and any earlier file at the target is left untouched.
        if (dossier_file::writePdf(dossier, target, &why))
            m_ctx.dialogs->message(this, kSaved.arg(QDir::toNativeSeparators(target)));
        else
            m_ctx.dialogs->notice(this, NoticeKind::Warning, kNotSaved.arg(why));
        break;
    }
    }
    close();
}
