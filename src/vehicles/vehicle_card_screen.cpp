/*
 * Builds and runs the vehicle card: data fields placed from kPlaces, the photo area, the toolbar
 * and the buttons that open the vehicle's logs, with the attachment fields kept in hidden labels.
 * A stored card comes in through showStoredRecord, which fills the fields, overlays the full
 * chassis number and the sold-or-scrapped state read beside the card, and loads the photo. Saving
 * checks the required fields and stores the encoded card. It then writes the full chassis number
 * and the photo under the position in m_position, and emits cardSaved with the card as it was last
 * loaded. clearCard and duplicate reset that per-card state.
 */
#include "vehicles/vehicle_card_screen.h"
#include "ui/fonts.h"

#include "app/app_context.h"
#include "help/help_topics.h"
#include "history/full_vin.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/picture_box.h"
#include "ui/picture_menu_keys.h"
#include "ui/return_chain.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/shared_messages.h"
#include "ui/status_hints.h"
#include "vehicles/attachments_dialog.h"
#include "vehicles/card_field_behaviour.h"
#include "vehicles/date_calendar_dialog.h"
#include "vehicles/photo_zoom_dialog.h"
#include "vehicles/slideshow_dialog.h"
#include "vehicles/vehicle_life_dialog.h"
#include "vehicles/vehicle_photo.h"
#include "vehicles/vehicle_record.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using F = TSchedaVeicolo;

const QString kAppended = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString kDuplicateNeedsStored = QStringLiteral(
    "Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è stata inserita in archivio.");
const QString kLogNeedsStored = QStringLiteral(
    "Attenzione: %1 di un veicolo si può aprire soltanto dopo che la sua scheda è stata inserita in archivio.");
const QString kLoadPhotoTitle = QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap.");
const QString kLoadPhotoFilter = QStringLiteral("Immagine JPEG (*.jpg *.jpeg);;Immagine Bitmap (*.bmp)");
const QString kSavePhotoTitle = QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg.");
const QString kSavePhotoFilter = QStringLiteral("File Jpeg (*.jpg)");
const QString kPhotoNotSaved = QStringLiteral("Impossibile salvare la foto del veicolo:\n%1");
const QString kPhotoCopyNotSaved = QStringLiteral("Impossibile salvare la foto:\n%1");
const QString kLifeNeedsStored = QStringLiteral(
    "Attenzione: un veicolo si può segnare come venduto o demolito soltanto dopo che la sua scheda è stata inserita "
    "in archivio.");
// QString::arg fills the lowest placeholder first, so save's .arg(length).arg(reason) puts the
// length in %1 and the reason in %2, although the reason comes first in the text.
const QString kVinNotSaved = QStringLiteral("Attenzione: il numero di telaio completo non è stato salvato (%2); la "
                                            "scheda ne conserva i primi %1 caratteri.");
const QString kDuplicated = QStringLiteral(
    "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl termine premere Salva per "
    "inserire la scheda in archivio.");

// save checks these in this order: the first blank field gets the warning and the focus, and the
// card is not stored.
struct RequiredField {
    F::Field field;
    const char* warning;
};
const RequiredField kRequired[] = {
    {F::Tipo, "Attenzione: per salvare la scheda è necessario indicare il tipo di veicolo."},
    {F::Marca, "Attenzione: per salvare la scheda è necessario indicare la marca del veicolo."},
    {F::Modello, "Attenzione: per salvare la scheda è necessario indicare il modello del veicolo."},
    {F::Targa, "Attenzione: per salvare la scheda è necessario indicare la targa del veicolo."},
};

// One entry per data field, indexed by field number; maxLength caps what the edit box accepts.
struct FieldPlace {
    const char* caption;
    int maxLength;
    QRect rect; // the edit box; its caption stands above it (to its left for the notes)
};

// In field order (Tipo .. Note). Fields 1-23 stand right of the photo, 24-31 under it.
const FieldPlace kPlaces[F::kDataFieldCount] = {
    {"Tipo veicolo:", 50, {330, 118, 324, 26}},
    {"Destinazione ed uso:", 50, {662, 118, 324, 26}},
    {"Marca:", 50, {330, 170, 324, 26}},
    {"Modello:", 50, {662, 170, 324, 26}},
    {"Targa:", 12, {330, 222, 100, 26}},
    {"Immatricolazione:", 20, {438, 222, 132, 26}},
    {"Colore:", 50, {578, 222, 408, 26}},
    {"Telaio:", FullVins::kFullLength, {330, 274, 200, 26}}, // the card keeps 10, the rest lives beside it
    {"Pneumatici:", 120, {538, 274, 448, 26}},
    {"Stato veicolo:", 50, {330, 326, 244, 26}},
    {"Chilometri percorsi:", 50, {582, 326, 244, 26}},
    {"Data lettura:", 10, {834, 326, 152, 26}},
    {"Alimentazione:", 50, {330, 378, 244, 26}},
    {"Cilindrata:", 50, {582, 378, 200, 26}},
    {"kW:", 50, {790, 378, 196, 26}},
    {"Compatibilità ambientale:", 50, {330, 430, 244, 26}},
    {"Numero posti:", 50, {582, 430, 200, 26}},
    {"Portata massima:", 50, {790, 430, 196, 26}},
    {"Compagnia assicurativa:", 120, {330, 482, 280, 26}},
    {"Tel. assicuratore:", 50, {618, 482, 180, 26}},
    {"Importo polizza:", 50, {806, 482, 180, 26}},
    {"Incidenti subiti:", 250, {330, 534, 420, 26}},
    {"Proprietario:", 50, {758, 534, 228, 26}},
    {"Autista:", 50, {18, 320, 150, 26}},
    {"Telefono:", 50, {174, 320, 138, 26}},
    {"Meccanico:", 50, {18, 390, 150, 26}},
    {"Telefono:", 50, {174, 390, 138, 26}},
    {"Scad. revisione:", 10, {18, 460, 141, 26}},
    {"Scad. tagliando:", 10, {171, 460, 141, 26}},
    {"Scad. assicurazione:", 10, {18, 530, 141, 26}},
    {"Scad. bollo:", 10, {171, 530, 141, 26}},
    {"Note:", 250, {70, 590, 908, 26}},
};

// Before the browse group.
const RecordTool kToolsBefore[] = {
    {"cmdNuovo", art::Glyph::New, nullptr, "Nuova scheda",
     "Prepara la schermata per l'inserimento di una nuova scheda.", Qt::CTRL | Qt::Key_N},
    {"cmdDuplica", art::Glyph::Duplicate, nullptr, "Duplica la scheda",
     "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.", Qt::CTRL | Qt::Key_D},
    {"cmdSalva", art::Glyph::Save, nullptr, "Salva", "Salva la scheda in archivio.", Qt::CTRL | Qt::Key_S},
    {"cmdTrova", art::Glyph::Find, nullptr, "Trova", "Trova una scheda in archivio.", Qt::CTRL | Qt::Key_F},
    {"cmdFile", art::Glyph::Attach, nullptr, "Allegati", "Allega file alla scheda."},
    {"cmdAnteprima", art::Glyph::Preview, "Anteprima", "Anteprima di stampa",
     "Visualizza l'anteprima di stampa della scheda."},
    {"cmdStampa", art::Glyph::Print, "Stampa", "Stampa", "Stampa la scheda.", Qt::CTRL | Qt::Key_P},
};

// After the browse group.
const RecordTool kToolsAfter[] = {
    {"cmdEsporta", art::Glyph::Export, nullptr, "Esporta in Excel", "Esporta archivio in Excel."},
    {"cmdImportaFile", art::Glyph::Open, nullptr, "Importa da file CSV",
     "Importa da file le schede di un foglio di calcolo salvato come CSV."},
    {"cmdSlideshow", art::Glyph::Slideshow, nullptr, "Slide show", "Esegui lo slide show del parco automezzi."},
    {"cmdGuida", art::Glyph::Help, nullptr, "Guida", "Visualizza la guida in linea.", Qt::Key_F1},
    {"cmdEsci", art::Glyph::Exit, nullptr, "Esci", "Esci da questa schermata.", Qt::Key_Escape},
};

const RecordToolBarPlace kToolBarPlace{QRect(0, 6, 996, 52), 10, QSize(104, 36), 10, 50, 56};

} // namespace

VehicleCardScreen::VehicleCardScreen(AppContext& ctx)
    : RecordScreen(ctx, QStringLiteral("frmAutoparco"), QStringLiteral(" Vestrano 3.0 - Parco Automezzi"), F::layout(),
                   kAppended) {
    setGradient(QColor(0x42, 0x7A, 0xA8));
    QWidget* panel = centredPanel(screen_sizes::kCardPanel);
    m_panel = panel;
    buildStatusLine(panel, QColor(0x30, 0x30, 0xDD), QStringLiteral("Pronto per registrare una nuova scheda..."));

    buildToolbar(panel);
    buildPhotoArea(panel);
    buildFields(panel);
    buildVehicleLogButtons(panel);

    // save gives this button the focus before it reads any field, so no edit box holds the focus
    // while the card is checked and stored.
    m_focusSink = new QPushButton(panel);
    m_focusSink->setObjectName(QStringLiteral("btnFocus"));
    m_focusSink->setGeometry(0, 0, 0, 0); // present but unseen, so it can take the focus

    // The fields after the data fields (the attachment files and descriptions) have no edit box.
    // Hidden labels hold their text, so cardOnScreen, fillFields and openAttachments read and
    // write them like the edits.
    for (int i = F::kDataFieldCount; i < F::FieldCount; ++i) {
        m_attachments.append(screen_parts::hiddenLabel(panel, F::controlName(i)));
    }
}

void VehicleCardScreen::buildToolbar(QWidget* panel) {
    buildToolBar(panel, kToolBarPlace, {kToolsBefore, 0, kToolsAfter});
    connectTool("cmdNuovo", [this] { clearCard(); });
    connectTool("cmdDuplica", [this] { duplicate(); });
    connectTool("cmdSalva", [this] { save(); });
    connectTool("cmdTrova", [this] { emit searchAsked(); });
    connectTool("cmdEsporta", [this] { emit exportAsked(); });
    connectTool("cmdImportaFile", [this] { emit importFromFileAsked(); });
    // Hands over the data fields' text in field order, without the attachments, along with
    // whatever picture is on screen, including the placeholder when the card has no photo.
    const auto openPrintout = [this](bool preview) {
        QStringList fields;
        for (const QLineEdit* f : m_fields)
            fields << f->text();
        emit printoutAsked(preview, fields, m_photo->picture());
    };
    connectTool("cmdStampa", [openPrintout] { openPrintout(false); });
    connectTool("cmdAnteprima", [openPrintout] { openPrintout(true); });
    connectTool("cmdFile", [this] { openAttachments(); });
    connectTool("cmdSlideshow", [this] { (new SlideshowDialog(m_ctx, this))->present(); });
    connectTool("cmdGuida", [this] { help::openTopic(m_ctx, this, help::Topic::VehicleCard); });
}

// imgFoto is what the card shows and what is saved, zoomed or printed. imgBianco stays hidden and
// only keeps the placeholder picture for showPlaceholder to copy back.
void VehicleCardScreen::buildPhotoArea(QWidget* panel) {
    m_photo = new PictureBox(panel);
    m_photo->setObjectName(QStringLiteral("imgFoto"));
    m_photo->setGeometry(10, 66, 308, 173);
    m_hints->addBackground(m_photo);
    m_placeholder = new PictureBox(panel);
    m_placeholder->setObjectName(QStringLiteral("imgBianco"));
    m_placeholder->setGeometry(10, 66, 308, 173);
    m_placeholder->setPicture(art::carPlaceholder(QSize(308, 173)).toImage());
    m_placeholder->hide();
    m_photo->setPicture(m_placeholder->picture());

    auto* load = screen_parts::pictureButton(panel, QStringLiteral("btnCaricaFoto"), QRect(10, 246, 120, 28),
                                             art::buttonPicture(QSize(120, 28), QStringLiteral("Carica foto")),
                                             QStringLiteral("Carica foto"));
    auto* saveAs = screen_parts::glyphButton(panel, QStringLiteral("btnSalvaFoto"), QRect(200, 246, 28, 28),
                                             art::Glyph::Save, QStringLiteral("Salva la foto su disco"));
    auto* remove = screen_parts::glyphButton(panel, QStringLiteral("btnCancFoto"), QRect(245, 246, 28, 28),
                                             art::Glyph::Eraser, QStringLiteral("Cancella la foto"));
    auto* zoom = screen_parts::glyphButton(panel, QStringLiteral("btnZoomFoto"), QRect(290, 246, 28, 28),
                                           art::Glyph::Zoom, QStringLiteral("Foto nelle dimensioni reali"));
    m_hints->add(load, QStringLiteral("Carica una foto."));
    m_hints->add(saveAs, QStringLiteral("Salva la foto su disco."));
    m_hints->add(remove, QStringLiteral("Cancella la foto."));
    m_hints->add(zoom, QStringLiteral("Visualizza la foto nelle sue dimensioni reali."));

    connect(load, &QPushButton::clicked, this, &VehicleCardScreen::loadPhotoFromDisk);
    connect(saveAs, &QPushButton::clicked, this, &VehicleCardScreen::savePhotoCopy);
    // Erasing only puts the placeholder on screen. The stored photo changes when the card is next
    // saved, since savePhoto writes whatever imgFoto shows then.
    connect(remove, &QPushButton::clicked, this, &VehicleCardScreen::showPlaceholder);
    connect(zoom, &QPushButton::clicked, this, &VehicleCardScreen::zoomPhoto);
}

void VehicleCardScreen::buildVehicleLogButtons(QWidget* panel) {
    // At the free right end of the heading row, so no field of the card moves.
    struct LogButton {
        const char* name;
        const char* words;
        const char* hint;
        const char* what; // in the warning for a card not yet stored
        void (VehicleCardScreen::*requested)(qint64);
        int x;
    };
    const LogButton buttons[] = {
        {"btnManutenzione", "Manutenzione",
         "Piano di manutenzione del veicolo: scadenze per km e per data, interventi fatti.", "la manutenzione",
         &VehicleCardScreen::maintenanceRequested, 726},
        {"btnCarburante", "Carburante", "Rifornimenti del veicolo e consumi in l/100 km.",
         "il registro dei rifornimenti", &VehicleCardScreen::fuelRequested, 860},
    };
    QList<QPushButton*> order;
    for (const LogButton& b : buttons) {
        const QString words = QString::fromUtf8(b.words);
        auto* button = screen_parts::pictureButton(panel, QString::fromLatin1(b.name), QRect(b.x, 68, 126, 28),
                                                   art::buttonPicture(QSize(126, 28), words), words);
        m_hints->add(button, QString::fromUtf8(b.hint));
        // The card id is read at click time from m_position. An empty or non-numeric text parses
        // to 0, so a card not yet stored gets the warning naming b.what instead of a signal.
        connect(button, &QPushButton::clicked, this, [this, b] {
            const qint64 cardId = text::trimmed(m_position->text()).toLongLong();
            if (cardId <= 0) {
                m_ctx.dialogs->notice(this, NoticeKind::Warning, kLogNeedsStored.arg(QString::fromUtf8(b.what)));
                return;
            }
            // Emits the signal through the member pointer, so one lambda serves both log buttons.
            emit(this->*b.requested)(cardId);
        });
        order.append(button);
    }
    // Sold or scrapped: left of the logs, under the heading's end.
    const QString words = QStringLiteral("Dismissione");
    auto* life = screen_parts::pictureButton(panel, QStringLiteral("btnDismissione"), QRect(592, 68, 126, 28),
                                             art::buttonPicture(QSize(126, 28), words),
                                             QStringLiteral("Dismissione: venduto o demolito"));
    m_hints->add(life, QStringLiteral("Segna il veicolo come venduto o demolito, o lo rimette in servizio."));
    connect(life, &QPushButton::clicked, this, &VehicleCardScreen::openLifeDialog);
    // Prepended so the keyboard order matches the left-to-right order on screen: Dismissione at
    // 592, then the logs at 726 and 860.
    order.prepend(life);
    reachByKeyboard(order);

    // Over the foot of the photo, so a retired vehicle is told before anything else on the card.
    m_lifeBanner = screen_parts::label(
        panel, QStringLiteral("lblDismesso"), QRect(10, 211, 308, 28), QString(),
        {fonts::verdana(11, QFont::Bold), Qt::white, Qt::AlignCenter, false, QColor(0xB2, 0x22, 0x22)});
    m_lifeBanner->hide();
}

// Kept in m_life as the starting point for the next openLifeDialog. The banner's text and note are
// set even while it is hidden, so they are ready when the state turns retired.
void VehicleCardScreen::showLife(const VehicleState& state) {
    m_life = state;
    m_lifeBanner->setVisible(state.retired());
    m_lifeBanner->setText(VehicleLife::describe(state).toUpper());
    m_lifeBanner->setToolTip(state.note);
    m_lifeBanner->setAccessibleDescription(state.note);
}

void VehicleCardScreen::openLifeDialog() {
    const qint64 cardId = text::trimmed(m_position->text()).toLongLong();
    if (cardId <= 0) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning, kLifeNeedsStored);
        return;
    }
    // Starts the dialog from the state last shown, with the id and plate taken from the screen now
    // rather than from when the state was loaded.
    VehicleState current = m_life;
    current.cardId = cardId;
    current.plate = text::trimmed(m_fields[F::Targa]->text());
    (new VehicleLifeDialog(m_ctx, this, current, [this, cardId](const VehicleState& chosen) {
        // The callback's result goes back to the dialog. It is true after recording, or when
        // another card is now on screen, in which case the choice is neither recorded nor shown.
        // It is false after a storage failure.
        if (text::trimmed(m_position->text()).toLongLong() != cardId)
            return true; // the card on screen changed meanwhile: nothing to show
        try {
            VehicleLife::record(m_ctx.stores(), chosen);
        } catch (const RecordFileError&) {
            m_ctx.dialogs->notice(this, NoticeKind::Error, shared_messages::accessFailureIn(m_ctx.programDir));
            return false;
        }
        showLife(chosen);
        return true;
    }))->present();
}

void VehicleCardScreen::buildFields(QWidget* panel) {
    // The pale blue boxes under the photo and behind the notes; the heading over the fields.
    const QColor paleBlue(0xE0, 0xE9, 0xF1);
    m_hints->addBackground(screen_parts::box(panel, QStringLiteral("shpAutista"), QRect(10, 284, 308, 290), paleBlue));
    m_hints->addBackground(screen_parts::box(panel, QStringLiteral("shpNote"), QRect(10, 582, 976, 42), paleBlue));
    QLabel* heading = screen_parts::picture(panel, QStringLiteral("imgScheda"), QRect(330, 66, 656, 30),
                                            art::words(QSize(656, 30), QStringLiteral("SCHEDA VEICOLO"),
                                                       QColor(0x10, 0x2A, 0x60), 24, true,
                                                       Qt::AlignLeft | Qt::AlignVCenter));
    m_hints->addBackground(heading);

    QList<QWidget*> order;
    for (int i = 0; i < F::kDataFieldCount; ++i) {
        const FieldPlace& place = kPlaces[i];
        // The four due dates (ScadRevisione to ScadBollo) get a brown caption; Lettura is a date
        // field too but does not get the brown.
        const bool dueDate = i >= F::ScadRevisione && i <= F::ScadBollo;
        // The notes' caption is 50 px wide at x 18, on the row of its box. Every other caption
        // sits 18 px above its box: Tipo's box at y 118 puts its caption at y 100, 17 px high.
        const QRect captionPlace = i == F::Note ? QRect(18, place.rect.y(), 50, place.rect.height())
                                                : QRect(place.rect.x(), place.rect.y() - 18, place.rect.width(), 17);
        screen_parts::label(panel, {}, captionPlace, QString::fromUtf8(place.caption),
                            {fonts::verdana(9), dueDate ? QColor(0x8B, 0x45, 0x13) : QColor()});

        auto* edit = new QLineEdit(panel);
        edit->setObjectName(F::controlName(i));
        edit->setMaxLength(place.maxLength);
        edit->setFont(fonts::verdana(12, QFont::Bold));
        edit->setGeometry(place.rect);
        // The fields on the pale blue boxes are white when idle.
        card_fields::setColours(edit, i >= F::Autista ? QColor(Qt::white) : card_fields::kAliceBlue);
        // m_fields is indexed by field number, which every m_fields[F::...] lookup elsewhere
        // relies on.
        m_fields.append(edit);
        order.append(edit);
    }
    chainReturn(order);

    // These index m_fields, so they must follow the loop that fills it.
    card_fields::makePlateField(m_fields[F::Targa]);
    // Each of the five date fields opens the calendar for itself through openCalendar.
    for (F::Field f : {F::Lettura, F::ScadRevisione, F::ScadTagliando, F::ScadAssicurazione, F::ScadBollo}) {
        QLineEdit* edit = m_fields[f];
        card_fields::makeDateField(edit, [this, edit] { openCalendar(edit); });
    }
}

// There are three attachment slots, each a file label at File01+i and a description label at
// Desc01+i. The choices land only in the hidden labels and reach the store with the next save,
// through cardOnScreen.
void VehicleCardScreen::openAttachments() {
    AttachmentSlots current;
    for (int i = 0; i < 3; ++i)
        current[i] = {attachmentLabel(F::File01 + i)->text(), attachmentLabel(F::Desc01 + i)->text()};
    const auto apply = [this](const AttachmentSlots& chosen) {
        for (int i = 0; i < 3; ++i) {
            attachmentLabel(F::File01 + i)->setText(chosen[i].name);
            attachmentLabel(F::Desc01 + i)->setText(chosen[i].description);
        }
    };
    (new AttachmentsDialog(m_ctx, this, QStringLiteral("autoparco"), current, apply,
                           text::trimmed(m_position->text()).toLongLong()))
        ->present();
}

// m_calendar points at the open calendar, and while it is set further requests are ignored. The
// date goes straight into the edit that asked, as the text the dialog hands over.
void VehicleCardScreen::openCalendar(QLineEdit* field) {
    if (m_calendar) // already up for this key press
        return;
    auto* dialog = new DateCalendarDialog(m_ctx, this, DateCalendarDialog::markFor(field->objectName()),
                                          [field](const QString& date) { field->setText(date); });
    m_calendar = dialog;
    dialog->present();
}

void VehicleCardScreen::onShow() {
    clearCard();
}

// Resets every piece of per-card state. Without resetting m_asLoaded, the next save would report
// the previous card as the one before. A stale m_vinUnread with a matching m_vinShown would make
// keepFullVin skip writing.
void VehicleCardScreen::clearCard() {
    for (QLineEdit* f : m_fields)
        f->clear();
    for (QLabel* l : m_attachments)
        l->clear();
    showPlaceholder();
    m_position->clear();
    m_asLoaded.reset();
    m_vinShown.clear();
    m_vinUnread = false;
    showLife({});
    m_fields[F::Tipo]->setFocus();
    // Position 0 and an empty plate tell listeners that no stored card is shown.
    emit cardShown(0, QString());
}

// The card's values are trimmed on the way in, and the encoded card is remembered in m_loaded
// under its position. showHistoryOf may then replace the chassis field with the full number.
void VehicleCardScreen::fillFields(const TSchedaVeicolo& card, qint64 position) {
    m_asLoaded = card;
    for (int i = 0; i < F::kDataFieldCount; ++i) {
        m_fields[i]->setText(text::trimmed(card.values[i]));
        m_fields[i]->setCursorPosition(0); // a long value shows its beginning
    }
    for (int i = F::kDataFieldCount; i < F::FieldCount; ++i)
        attachmentLabel(i)->setText(text::trimmed(card.values[i]));
    m_position->setText(QString::number(position));
    m_loaded.remember(position, card.encode());
    showHistoryOf(position, card);
    emit cardShown(position, text::trimmed(card[F::Targa]));
}

void VehicleCardScreen::showHistoryOf(qint64 position, const TSchedaVeicolo& card) {
    // What lives beside the card is shown when it can be read; the card itself never waits on it.
    QLineEdit* chassis = m_fields[F::Telaio];
    try {
        chassis->setText(FullVins::load(m_ctx.stores()).fullOf(position, text::trimmed(card.values[F::Telaio])));
        chassis->setCursorPosition(0);
        m_vinUnread = false;
    } catch (const RecordFileError&) {
        // On a read failure the field keeps the card's own shorter value, and m_vinUnread tells
        // keepFullVin that this text is not the full number.
        m_vinUnread = true;
    }
    // Recorded in both cases, so keepFullVin can tell an untouched field from a changed one.
    m_vinShown = text::trimmed(chassis->text());
    try {
        showLife(VehicleLife::load(m_ctx.stores()).stateOf(position));
    } catch (const RecordFileError&) {
        // A state that cannot be read is shown as the default state.
        showLife({});
    }
}

// Returns an empty string when the number was written or skipped on purpose, otherwise the reason
// it was not written, for save's warning.
QString VehicleCardScreen::keepFullVin(qint64 cardId) {
    const QString vin = text::trimmed(m_fields[F::Telaio]->text());
    // A full number that could not be read is not replaced by the start the card showed of it.
    if (m_vinUnread && vin == m_vinShown)
        return QString();
    try {
        FullVins::record(m_ctx.stores(), cardId, text::trimmed(m_fields[F::Targa]->text()), vin);
    } catch (const RecordFileError& e) {
        // A StorageError carries its own reason; any other record-file error is reported as the
        // full-number file not being writable.
        if (const auto* storage = dynamic_cast<const StorageError*>(&e))
            return storage->reason();
        return QStringLiteral("il file %1 non si può scrivere").arg(QLatin1String(FullVins::kFileName));
    }
    // Once m_vinUnread is cleared, later saves always record the field, even when it is unchanged.
    m_vinShown = vin;
    m_vinUnread = false;
    return QString();
}

// Builds the card from the screen in field order: trimmed edit texts for the data fields and the
// hidden labels' texts for the attachment fields.
TSchedaVeicolo VehicleCardScreen::cardOnScreen() const {
    TSchedaVeicolo card;
    for (int i = 0; i < F::kDataFieldCount; ++i)
        card.values[i] = text::trimmed(m_fields[i]->text());
    for (int i = F::kDataFieldCount; i < F::FieldCount; ++i)
        card.values[i] = text::trimmed(attachmentLabel(i)->text());
    return card;
}

void VehicleCardScreen::showPlaceholder() {
    m_photo->setPicture(m_placeholder->picture());
}

// A null image falls back to the placeholder.
void VehicleCardScreen::showPicture(const QImage& picture) {
    if (picture.isNull())
        showPlaceholder();
    else
        m_photo->setPicture(picture);
}

// The photo is looked up by the text in m_position, so this must run after fillFields has set it.
void VehicleCardScreen::loadPhoto() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    showPicture(vehicle_photo::loadCard(m_ctx.stores().photos(), m_position->text()));
    QGuiApplication::restoreOverrideCursor();
}

// Writes whatever imgFoto shows under the position in m_position; returns an empty string on
// success, otherwise the error text.
QString VehicleCardScreen::savePhoto() {
    // A failed write leaves the picture on screen, so the next save can still store it
    // instead of the placeholder.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool saved = vehicle_photo::saveCard(m_ctx.stores().photos(), m_position->text(), m_photo->picture(), &error);
    QGuiApplication::restoreOverrideCursor();
    return saved ? QString() : error;
}

void VehicleCardScreen::reportPhotoNotSaved(const QString& error) {
    // The card itself is stored: its own message has been shown, this one only adds the photo.
    if (!error.isEmpty())
        m_ctx.dialogs->notice(this, NoticeKind::Warning, kPhotoNotSaved.arg(error));
}

void VehicleCardScreen::loadPhotoFromDisk() {
    const QString path = m_ctx.dialogs->openFile(this, kLoadPhotoTitle, kLoadPhotoFilter);
    if (path.isEmpty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The picture is only on screen; the next save writes it to the store.
    showPicture(vehicle_photo::read(path));
    QGuiApplication::restoreOverrideCursor();
}

void VehicleCardScreen::savePhotoCopy() {
    const QString path = m_ctx.dialogs->saveFile(this, kSavePhotoTitle, kSavePhotoFilter, QStringLiteral("Foto.jpg"),
                                                 QStringLiteral("jpg"));
    if (path.isEmpty())
        return;
    // A copy for the user: whether or not it could be written, the card keeps its photo.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool saved = vehicle_photo::write(m_photo->picture(), path, {}, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!saved)
        m_ctx.dialogs->notice(this, NoticeKind::Warning, kPhotoCopyNotSaved.arg(error));
}

// Shows whatever imgFoto holds, including the placeholder.
void VehicleCardScreen::zoomPhoto() {
    auto* dialog = new PhotoZoomDialog(m_ctx, this);
    dialog->setPicture(m_photo->picture());
    dialog->present();
}

// Each call opens a new store object that the caller owns.
std::unique_ptr<RecordStore> VehicleCardScreen::openStore() const {
    return m_ctx.stores().vehicles();
}

void VehicleCardScreen::showStoredRecord(const QByteArray& record, qint64 position) {
    fillFields(TSchedaVeicolo::decode(record), position);
    loadPhoto();
}

// The steps run in a fixed order: required fields first, then the card itself. If nothing was
// stored, the full number and the photo are left alone. Both are keyed by the id read from
// m_position after storing, and their warnings come after the card's own message from tellStored.
void VehicleCardScreen::save() {
    m_focusSink->setFocus();
    for (const RequiredField& r : kRequired) {
        if (text::isBlank(m_fields[r.field]->text())) {
            m_ctx.dialogs->notice(this, NoticeKind::Warning, QString::fromUtf8(r.warning));
            m_fields[r.field]->setFocus();
            return;
        }
    }
    const TSchedaVeicolo saved = cardOnScreen();
    const Stored stored = storeRecordOnScreen(saved.encode());
    if (stored == Stored::Nothing)
        return;
    const qint64 cardId = text::trimmed(m_position->text()).toLongLong();
    const QString vinError = keepFullVin(cardId);
    const QString photoError = savePhoto();
    tellStored(stored);
    if (!vinError.isEmpty())
        m_ctx.dialogs->notice(this, NoticeKind::Warning, kVinNotSaved.arg(FullVins::kCardFieldLength).arg(vinError));
    reportPhotoNotSaved(photoError);
    // m_asLoaded becomes the saved card. The previous value goes out with cardSaved, or nullptr
    // for a card that had none, as after clearCard or duplicate.
    const std::optional<TSchedaVeicolo> before = std::exchange(m_asLoaded, saved);
    emit cardSaved(cardId, saved, before ? &*before : nullptr);
}

// Acts only when card cardId is the one on screen. It re-reads the stored record, refreshes
// m_loaded with those bytes and replaces the text of the one field, so unsaved edits in other
// fields stay.
void VehicleCardScreen::takeStoredDeadline(qint64 cardId, TSchedaVeicolo::Field field) {
    if (text::trimmed(m_position->text()).toLongLong() != cardId)
        return;
    guarded([&] {
        const std::unique_ptr<RecordStore> file = openStore();
        const QByteArray stored = file->read(cardId);
        file->close();
        m_loaded.remember(cardId, stored);
        m_fields[field]->setText(TSchedaVeicolo::decode(stored)[field]);
    });
}

void VehicleCardScreen::duplicate() {
    // Unlike the log buttons, which parse the number, this only checks that the position text is
    // not empty.
    if (text::trimmed(m_position->text()).isEmpty()) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning, kDuplicateNeedsStored);
        return;
    }
    // The data fields stay as they are, full chassis number included. Everything that ties the
    // screen to the stored card goes, so the screen holds an unstored card built from the old
    // one's data, and keepFullVin will write the number for it.
    for (QLabel* l : m_attachments)
        l->clear();
    m_position->clear();
    m_asLoaded.reset(); // a new card from here
    m_vinShown.clear();
    m_vinUnread = false;
    showLife({});
    showPlaceholder();
    emit cardShown(0, QString());
    m_fields[F::Tipo]->setFocus();
    m_ctx.dialogs->notice(this, NoticeKind::Information, kDuplicated);
}
