/*
 * Runs the cost entry screen, where one entry of the open year is shown, edited, saved, voided or
 * restored. The constructor builds the status line, the hidden labels, the toolbar and the
 * sections. buildSections makes one input widget per kPlaces row and stores it in m_fields by
 * record field, so that loadEntry, entryOnScreen, fieldText and setFieldText can walk every field
 * the same way. A save normalises the amount, runs checkBeforeSave, rereads the void state of a
 * stored entry and only then writes. The void state is kept in m_void, shown by showVoidState and
 * written by voidEntry and restoreEntry, keyed by m_openYear and the position in m_position.
 */
#include "costs/cost_screen.h"
#include "ui/fonts.h"

#include "app/app_context.h"
#include "costs/cost_export.h"
#include "costs/cost_fields.h"
#include "costs/cost_printout.h"
#include "costs/cost_record.h"
#include "costs/cost_rules.h"
#include "costs/cost_search_screen.h"
#include "costs/unpaid_list_screen.h"
#include "costs/void_cost_dialog.h"
#include "help/help_topics.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/focus_frame.h"
#include "ui/return_chain.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/shared_messages.h"
#include "ui/status_hints.h"
#include "vehicle_output/vehicle_search_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using C = TSchedaCosto;

// Shown by checkBeforeSave when the amount is neither blank nor readable, so the text is kept
// rather than silently turned into "0,00".
const QString kUnreadableAmount = QStringLiteral(
    "Attenzione: l'importo indicato non è un numero valido.\n\r\n\rPer poter salvare la scheda è necessario "
    "indicare l'importo in euro usando soltanto le cifre e la virgola dei decimali.");
// Handed to the RecordScreen base together with the screen name, title and record layout.
const QString kAppended = QStringLiteral("La scheda corrente è stata salvata in archivio.");
const QString kReady = QStringLiteral("Pronto per archiviare una nuova scheda...");
// Colour shared by the struck-through mark and the void reason label, so both read as one warning.
const QString kVoidedRed = QStringLiteral("#B00000");
// Shown by savedPosition when the position text gives no number above zero.
const QString kNotSaved = QStringLiteral("Attenzione: solo una scheda salvata in archivio può essere annullata o "
                                         "ripristinata.");
const QString kVoidedNotSaved = QStringLiteral(
    "Attenzione: la scheda corrente è annullata e non può essere salvata.\n\r\n\rPer modificarla è "
    "necessario prima ripristinarla.");

// Decides the widget and its rules: Text, Amount and Plate become line edits, and List, Day and
// Month become combo boxes filled from a cost_rules list.
enum class Kind { Text, List, Day, Month, Amount, Plate };

// One row per input field: field is the m_fields slot, name becomes the object name, maxLength is
// the typing limit (replaced for the amount) and kind picks the widget.
struct FieldPlace {
    C::Field field;
    const char* name;
    const char* caption;
    int maxLength;
    Kind kind;
    QRect rect; // the input box; its caption stands above it
};

// In Return order.
const FieldPlace kPlaces[] = {
    {C::Veicolo, "txtVeicolo", "Tipo veicolo:", 50, Kind::List, {24, 94, 226, 28}},
    {C::Marca, "txtMarca", "Marca:", 50, Kind::Text, {262, 95, 222, 26}},
    {C::Modello, "txtModello", "Modello:", 50, Kind::Text, {24, 149, 226, 26}},
    {C::Colore, "txtColore", "Colore:", 50, Kind::Text, {262, 149, 222, 26}},
    {C::Alimentazione, "txtAlimentazione", "Alimentazione:", 50, Kind::Text, {24, 203, 226, 26}},
    {C::Targa, "txtTarga", "Targa:", 30, Kind::Plate, {262, 203, 222, 26}},
    {C::Giorno, "txtGiorno", "Giorno:", 2, Kind::Day, {518, 94, 70, 28}},
    {C::Mese, "txtMese", "Mese:", 10, Kind::Month, {600, 94, 160, 28}},
    {C::Luogo, "txtLuogo", "Luogo:", 50, Kind::Text, {518, 149, 454, 26}},
    {C::Causale, "txtCausale", "Causale:", 50, Kind::List, {24, 279, 460, 28}},
    {C::Descrizione, "txtDescrizione", "Descrizione costi:", 250, Kind::Text, {24, 334, 460, 26}},
    {C::Modalita, "txtModalita", "Modalità:", 120, Kind::Text, {24, 388, 460, 26}},
    {C::Estremi, "txtEstremi", "Estremi scontrino, ricevuta o fattura:", 120, Kind::Text, {24, 442, 460, 26}},
    {C::Importo, "txtImporto", "Importo in euro:", 15, Kind::Amount, {252, 490, 222, 40}},
    {C::Pagatore, "txtPagatore", "Pagatore:", 120, Kind::Text, {518, 279, 290, 26}},
    {C::RecPagatore, "txtRecPagatore", "Recapito telefonico:", 50, Kind::Text, {820, 279, 152, 26}},
    {C::Beneficiario, "txtBeneficiario", "Beneficiario:", 120, Kind::Text, {518, 334, 290, 26}},
    {C::RecBeneficiario, "txtRecBeneficiario", "Recapito telefonico:", 50, Kind::Text, {820, 334, 152, 26}},
    {C::Conducente, "txtConducente", "Conduttore o responsabile:", 50, Kind::Text, {518, 388, 290, 26}},
    {C::Recapito, "txtRecapito", "Recapito telefonico:", 50, Kind::Text, {820, 388, 152, 26}},
    {C::Note, "txtNote", "Note:", 250, Kind::Text, {24, 596, 740, 26}},
};

// Before the browse group.
const RecordTool kToolsBefore[] = {
    {"cmdNuovo", art::Glyph::New, nullptr, "Nuova scheda",
     "Prepara la schermata per la registrazione di una nuova scheda.", Qt::CTRL | Qt::Key_N},
    {"cmdSalva", art::Glyph::Save, nullptr, "Salva", "Salva la scheda corrente in archivio.", Qt::CTRL | Qt::Key_S},
    {"cmdTrova", art::Glyph::Find, nullptr, "Trova", "Trova una scheda in archivio.", Qt::CTRL | Qt::Key_F},
    {"cmdImporta",
     art::Glyph::Open,
     "IMPORTA VEICOLO",
     "Importa veicolo",
     "Importa i dati dal Parco Automezzi.",
     {},
     14},
    {"cmdStampa", art::Glyph::Print, nullptr, "Stampa", "Stampa la scheda corrente.", Qt::CTRL | Qt::Key_P, 14},
    {"cmdEsporta", art::Glyph::Export, nullptr, "Esporta in Excel",
     "Esporta le schede in archivio in un file di Microsoft Excel."},
};

// After the browse group.
const RecordTool kToolsAfter[] = {
    {"cmdSospese",
     art::Glyph::Unpaid,
     "DA SALDARE",
     "Da saldare",
     "Visualizza il riepilogo dei pagamenti da saldare.",
     {},
     14},
    {"cmdGuida", art::Glyph::Help, nullptr, "Guida", "Visualizza la pagina della guida sensibile al contesto.",
     Qt::Key_F1, 14},
    {"cmdEsci", art::Glyph::Exit, nullptr, "Esci", "Esci da questa schermata di lavoro.", Qt::Key_Escape},
};

const RecordToolBarPlace kToolBarPlace{QRect(10, 6, 975, 52), 20, QSize(150, 36), 8, 56, 62};

// A field paired with the warning shown when it fails; checkBeforeSave picks the test by the row's
// index, not by the field.
struct RequiredCheck {
    C::Field field;
    const char* warning;
};

// Reads a line edit's text or a combo box's current text. A null pointer or any other widget gives
// an empty text, because qobject_cast returns null for both.
QString textOf(const QWidget* w) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    return {};
}

} // namespace

// Builds the whole screen at once; the fields stay empty until onShow calls clearEntry.
CostScreen::CostScreen(AppContext& ctx)
    : RecordScreen(ctx, QStringLiteral("frmCosti"), QStringLiteral(" Vestrano 3.0 - Costi sostenuti"), C::layout(),
                   kAppended) {
    QWidget* panel = centredPanel(screen_sizes::kAreaPanel);
    buildStatusLine(panel, QColor(0x6A, 0x5A, 0xCD), kReady);

    // Tells the two labels apart by the fourth character: 'F' in "lblFile" sends it to m_file, and
    // 'D' in "lblData" sends it to m_date.
    for (const char* name : {"lblFile", "lblData"}) {
        (name[3] == 'F' ? m_file : m_date) = screen_parts::hiddenLabel(panel, QString::fromLatin1(name));
    }

    buildToolbar(panel);
    buildSections(panel);
}

// Draws a coloured box and registers it with m_hints as background, so the status line has
// something to show over empty parts of the panel.
QWidget* CostScreen::section(QWidget* panel, const QString& name, const QRect& r, QColor colour) {
    QWidget* w = screen_parts::box(panel, name, r, colour);
    m_hints->addBackground(w);
    return w;
}

// Builds the buttons from the two tool tables, then wires each one by its object name.
void CostScreen::buildToolbar(QWidget* panel) {
    buildToolBar(panel, kToolBarPlace, {kToolsBefore, 14, kToolsAfter});
    connectTool("cmdNuovo", [this] { clearEntry(); });
    connectTool("cmdSalva", [this] { save(); });
    // The search and unpaid lists get the open year, so they list entries of the file this screen
    // saves to.
    connectTool("cmdTrova",
                [this] { openList(new CostSearchScreen(m_ctx, this, QStringLiteral("Costi"), m_openYear)); });
    connectTool("cmdSospese", [this] { openList(new UnpaidListScreen(m_ctx, this, m_openYear)); });
    connectTool("cmdImporta", [this] { importVehicle(); });
    connectTool("cmdEsporta", [this] { cost_export::open(m_ctx, this, m_openYear); });
    connectTool("cmdStampa", [this] {
        // The void reason text goes to the printout only while m_void is set; an entry that is not
        // voided prints with an empty reason.
        cost_printout::print(m_ctx, this, entryOnScreen(), m_void ? m_voidReason->text() : QString());
    });
    connectTool("cmdGuida", [this] { help::openTopic(m_ctx, this, help::Topic::Costs); });
}

// Lays out the sections, the year label, the pictures, every input field, the paid box and the
// void controls.
void CostScreen::buildSections(QWidget* panel) {
    section(panel, QStringLiteral("shpVeicolo"), QRect(10, 66, 484, 176));
    section(panel, QStringLiteral("shpData"), QRect(504, 66, 481, 176));
    section(panel, QStringLiteral("shpPagamento"), QRect(10, 252, 484, 296));
    section(panel, QStringLiteral("shpPersone"), QRect(504, 252, 481, 296));
    section(panel, QStringLiteral("shpNote"), QRect(10, 558, 975, 94));
    section(panel, QStringLiteral("shpImporto"), QRect(24, 480, 460, 60), QColor(0xD8, 0xD8, 0xD8));

    m_year = screen_parts::label(panel, QStringLiteral("lblAnno"), QRect(772, 84, 120, 44), {},
                                 {fonts::verdana(24, QFont::Bold), QColor(0x10, 0x2A, 0x60)});
    screen_parts::picture(panel, QStringLiteral("imgCalendario"), QRect(906, 78, 56, 56),
                          art::glyph(QSize(56, 56), art::Glyph::Calendar));
    screen_parts::picture(panel, QStringLiteral("imgEuro"), QRect(34, 486, 48, 48),
                          art::words(QSize(48, 48), QStringLiteral("€"), QColor(0x20, 0x50, 0x20), 40));

    // One slot per record field, all null at first; Anno, Data and Saldato get no input widget and
    // stay null, which is why the loops over m_fields test for null.
    m_fields = QList<QWidget*>(C::FieldCount, nullptr);
    QList<QWidget*> order;
    const screen_parts::TextLook caption{fonts::verdana(9), QColor(0x00, 0x00, 0x8B)};
    for (const FieldPlace& place : kPlaces) {
        const QString name = QString::fromLatin1(place.name);
        QWidget* field = nullptr;
        if (place.kind == Kind::Text || place.kind == Kind::Amount || place.kind == Kind::Plate) {
            auto* edit = new QLineEdit(panel);
            edit->setObjectName(name);
            edit->setMaxLength(place.maxLength);
            if (place.kind == Kind::Amount) {
                // The 15 from kPlaces is replaced here, so the length is left to the amount rules.
                edit->setMaxLength(32767); // the typing limit is the amount rule's own
                cost_fields::makeAmountField(edit);
                // Starts from "0,00", the same text normaliseAmount gives for a blank amount.
                edit->setText(QStringLiteral("0,00"));
                m_amount = edit;
            } else if (place.kind == Kind::Plate) {
                cost_fields::makePlateField(edit);
            }
            field = edit;
        } else {
            // Day takes days(), Month takes months(), Veicolo takes vehicleTypes(), and any other
            // List field, here only Causale, takes reasons().
            const QStringList& items = place.kind == Kind::Day     ? cost_rules::days()
                                       : place.kind == Kind::Month ? cost_rules::months()
                                       : place.field == C::Veicolo ? cost_rules::vehicleTypes()
                                                                   : cost_rules::reasons();
            QComboBox* combo = cost_fields::makeListField(panel, name, items, place.maxLength);
            // Each list field drops its selection when it takes focus.
            cost_fields::clearSelectionOnFocus(combo);
            if (place.kind == Kind::Day)
                cost_fields::makeDayField(combo);
            else if (place.kind == Kind::Month)
                cost_fields::makeMonthField(combo, Qt::CaseSensitive);
            (place.field == C::Veicolo  ? m_type
             : place.field == C::Giorno ? m_day
             : place.field == C::Mese   ? m_month
                                        : m_reason) = combo;
            field = combo;
        }
        // The amount is shown bold at size 20; every other field is bold at size 12.
        field->setFont(fonts::verdana(place.kind == Kind::Amount ? 20 : 12, QFont::Bold));
        field->setGeometry(place.rect);

        // The amount's caption stands to its left at x 92, as tall as the box. Any other caption
        // sits 19 pixels above its box and is 17 pixels tall: Marca at y 95 gets its caption at y
        // 76.
        const QRect captionPlace = place.kind == Kind::Amount
                                       ? QRect(92, place.rect.y(), 150, place.rect.height())
                                       : QRect(place.rect.x(), place.rect.y() - 19, place.rect.width(), 17);
        screen_parts::label(panel, {}, captionPlace, QString::fromUtf8(place.caption), caption);

        // Each field gets a focus frame and its slot in m_fields, and joins the Return chain in
        // kPlaces order.
        addFocusFrame(field, 4);
        m_fields[place.field] = field;
        order.append(field);
    }
    // Return moves through the fields in the order kPlaces lists them.
    chainReturn(order);

    // The paid box has no m_fields slot: loadEntry and entryOnScreen read and write it apart from
    // the loops.
    m_paid = new QCheckBox(QStringLiteral("Saldato"), panel);
    m_paid->setObjectName(QStringLiteral("chkSaldato"));
    m_paid->setFont(fonts::verdana(12, QFont::Bold));
    m_paid->setStyleSheet(QStringLiteral("color: #00008B;"));
    m_paid->setGeometry(800, 596, 170, 26);
    m_hints->add(m_paid, QStringLiteral("Spunta questa casella per indicare che il pagamento è stato saldato."));

    // The toolbar is full: the import stands in the free corner of the people section.
    auto* importFile = screen_parts::pictureButton(
        panel, QStringLiteral("cmdImportaFile"), QRect(800, 500, 170, 36),
        art::buttonPicture(QSize(170, 36), QStringLiteral("Importa da file...")), QStringLiteral("Importa da file..."));
    m_hints->add(importFile, QStringLiteral("Importa da file i costi di un foglio di calcolo salvato come CSV."));
    // The file import is not done here: the signal hands over the open year, and whoever is
    // connected does the work.
    connect(importFile, &QPushButton::clicked, this, [this] { emit importFromFileAsked(m_openYear); });

    // A voided entry stays in the file: the screen says so plainly, above its two commands.
    QFont mark = fonts::verdana(16, QFont::Bold);
    // The struck-out font makes "ANNULLATA" look crossed through.
    mark.setStrikeOut(true);
    m_voidMark = screen_parts::label(panel, QStringLiteral("lblAnnullata"), QRect(518, 424, 200, 28),
                                     QStringLiteral("ANNULLATA"), {mark, QColor(kVoidedRed)});
    m_voidReason = screen_parts::label(
        panel, QStringLiteral("lblMotivoAnnullamento"), QRect(518, 452, 454, 44), {},
        {fonts::verdana(9, QFont::Bold), QColor(kVoidedRed), Qt::AlignLeft | Qt::AlignTop, true});
    // The void and restore buttons share one rectangle; showVoidState keeps just one of them
    // visible.
    m_voidButton = screen_parts::pictureButton(
        panel, QStringLiteral("cmdAnnullaScheda"), QRect(618, 500, 170, 36),
        art::buttonPicture(QSize(170, 36), QStringLiteral("Annulla scheda..."), QColor(0xB0, 0x00, 0x00)),
        QStringLiteral("Annulla scheda..."));
    m_hints->add(m_voidButton, QStringLiteral("Annulla la scheda corrente: resta in archivio ma esce da ogni totale."));
    connect(m_voidButton, &QPushButton::clicked, this, &CostScreen::voidEntry);
    m_restoreButton = screen_parts::pictureButton(
        panel, QStringLiteral("cmdRipristinaScheda"), QRect(618, 500, 170, 36),
        art::buttonPicture(QSize(170, 36), QStringLiteral("Ripristina scheda")), QStringLiteral("Ripristina scheda"));
    m_hints->add(m_restoreButton, QStringLiteral("Ripristina la scheda annullata: torna a far parte dei totali."));
    connect(m_restoreButton, &QPushButton::clicked, this, &CostScreen::restoreEntry);
    // A new screen shows no entry as voided, so only the void button is visible.
    showVoidState(std::nullopt);
}

// QList::value gives nullptr for an index outside the list, where fieldText's operator[] would not
// check.
QWidget* CostScreen::fieldFor(C::Field f) const {
    return m_fields.value(f);
}

// A field with no widget reads as empty text, through textOf.
QString CostScreen::fieldText(C::Field f) const {
    return textOf(m_fields[f]);
}

// Combo boxes take the text through setEditText, so a value that is not in the list still shows; a
// null slot is skipped.
void CostScreen::setFieldText(C::Field f, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(m_fields[f]))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(m_fields[f]))
        combo->setEditText(text);
}

// m_openYear is set first, because the store, the lists, the export and the void record all read
// it. The year is padded to four digits: 987 shows as "0987".
void CostScreen::openYear(int year) {
    m_openYear = year;
    const QString text = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    m_file->setText(m_ctx.stores().describeCostYear(year));
    setWindowTitle(QStringLiteral(" Vestrano 3.0 - Costi sostenuti nell'anno ") + text);
    m_year->setText(text);
}

// Each time the screen is shown it starts from an empty entry.
void CostScreen::onShow() {
    clearEntry();
}

// Empties the entry but leaves lblAnno, lblData and lblFile as they are.
void CostScreen::clearEntry() {
    for (QComboBox* list : {m_day, m_month, m_reason})
        cost_fields::clearListSelection(list);
    // This loop also blanks the amount, so the next line puts back "0,00".
    for (int f = 0; f < C::FieldCount; ++f)
        if (m_fields[f])
            setFieldText(static_cast<C::Field>(f), QString());
    m_amount->setText(QStringLiteral("0,00"));
    m_paid->setChecked(false);
    // The selections are cleared again once the texts are set, and this second pass also covers
    // m_type.
    for (QComboBox* list : {m_day, m_month, m_type, m_reason})
        cost_fields::clearListSelection(list);
    // An empty position means no stored entry, so readVoidState and savedPosition treat the screen
    // as unsaved.
    m_position->clear();
    showVoidState(std::nullopt);
    // Focus goes to the vehicle type, the first field of the Return chain.
    m_type->setFocus();
}

// Fills the screen from the record; it does not check m_openYear against the record's year.
void CostScreen::loadEntry(const TSchedaCosto& entry, qint64 position) {
    for (int f = 0; f < C::FieldCount; ++f)
        if (m_fields[f])
            setFieldText(static_cast<C::Field>(f), text::trimmed(entry.values[f]));
    m_year->setText(text::trimmed(entry[C::Anno]));
    m_date->setText(text::trimmed(entry[C::Data]));
    const QString flag = text::trimmed(entry[C::Saldato]);
    // Any flag other than the two known texts leaves the paid box as it was.
    if (flag == C::paid())
        m_paid->setChecked(true);
    else if (flag == C::unpaid())
        m_paid->setChecked(false);
    m_position->setText(QString::number(position));
    // The position and the encoded record are passed to m_loaded.remember.
    m_loaded.remember(position, entry.encode());
    // Called last, because it reads the position text set just above.
    readVoidState();
}

// Fields with no widget are left as the default TSchedaCosto gives them; the year, date and paid
// flag are filled from their own widgets.
TSchedaCosto CostScreen::entryOnScreen() const {
    TSchedaCosto entry;
    for (int f = 0; f < C::FieldCount; ++f)
        if (m_fields[f])
            entry.values[f] = text::trimmed(fieldText(static_cast<C::Field>(f)));
    entry[C::Anno] = text::trimmed(m_year->text());
    entry[C::Data] = text::trimmed(m_date->text());
    // Saldato is always one of the two flag texts, never blank.
    entry[C::Saldato] = m_paid->isChecked() ? C::paid() : C::unpaid();
    return entry;
}

// Every read and write of the base screen goes to the file of the open year.
std::unique_ptr<RecordStore> CostScreen::openStore() const {
    return m_ctx.stores().costYear(m_openYear);
}

void CostScreen::showStoredRecord(const QByteArray& record, qint64 position) {
    loadEntry(TSchedaCosto::decode(record), position);
}

// Checks run in table order and stop at the first failure, which gets a warning and focus.
bool CostScreen::checkBeforeSave() {
    const RequiredCheck required[] = {
        {C::Giorno, "Attenzione: per salvare la scheda è necessario indicare il giorno del pagamento."},
        {C::Giorno,
         "Attenzione: per salvare la scheda è necessario indicare il giorno del pagamento usando due cifre."},
        {C::Mese, "Attenzione: per salvare la scheda è necessario indicare il mese del pagamento."},
        {C::Causale, "Attenzione: per salvare la scheda è necessario indicare la causale del pagamento."},
        {C::Marca, "Attenzione: per salvare la scheda è necessario indicare la marca del veicolo."},
        {C::Modello, "Attenzione: per salvare la scheda è necessario indicare il modello del veicolo."},
        {C::Targa, "Attenzione: per salvare la scheda è necessario indicare il numero di targa del veicolo."},
        {C::Mese, "Attenzione: selezionare il mese dal menu a cascata.\n\r\n\rPer poter salvare la scheda è "
                  "necessario indicare una data valida."},
    };
    for (std::size_t i = 0; i < std::size(required); ++i) {
        const QString value = text::trimmed(fieldText(required[i].field));
        // Row 1 asks for at least two characters, row 7 asks for a month name monthNumber knows,
        // and the other rows ask for any text. The rows are tested by index, so moving a row
        // changes its test. Day "3" passes row 0 but fails row 1.
        const bool failed = i == 1 ? value.size() < 2 : i == 7 ? cost_rules::monthNumber(value) == 0 : value.isEmpty();
        if (failed) {
            m_ctx.dialogs->notice(this, NoticeKind::Warning, QString::fromUtf8(required[i].warning));
            m_fields[required[i].field]->setFocus();
            return false;
        }
    }
    // Builds the text as day, '/', month digits, '/', year. An unknown month name gives empty
    // digits, but row 7 has already stopped such a name.
    const QString date = text::trimmed(fieldText(C::Giorno)) + u'/' + cost_rules::monthDigits(fieldText(C::Mese)) +
                         u'/' + text::trimmed(m_year->text());
    // lblData takes the built text before the calendar check, so a failed check still leaves it
    // there.
    m_date->setText(date);
    // A day past the month's length fails here: 31 with a 30-day month, or 29 with February
    // outside a leap year.
    if (!cost_rules::isCalendarDate(date)) {
        m_ctx.dialogs->message(
            this, QStringLiteral("Attenzione: la data ") + date + QStringLiteral(" non esiste.") +
                      QStringLiteral("\n\r\n\r") +
                      QStringLiteral("Per poter salvare la scheda è necessario indicare una data valida."));
        m_day->setFocus();
        return false;
    }
    // The Save form is used here to match the normalisation save() has just done.
    if (!cost_rules::isAmountOrBlank(m_amount->text(), cost_rules::AmountForm::Save)) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning, kUnreadableAmount);
        m_amount->setFocus();
        m_amount->selectAll();
        return false;
    }
    return true;
}

// Normalises the amount, checks the fields, rereads the void state of a stored entry, and only
// then writes.
void CostScreen::save() {
    for (QComboBox* list : {m_day, m_month, m_reason})
        cost_fields::clearListSelection(list);
    // Only a readable or blank amount is normalised, so an unreadable one stays as typed for
    // checkBeforeSave to flag and select.
    if (cost_rules::isAmountOrBlank(m_amount->text(), cost_rules::AmountForm::Save))
        m_amount->setText(cost_rules::normaliseAmount(m_amount->text(), cost_rules::AmountForm::Save));
    if (!checkBeforeSave())
        return;
    // Another copy may have voided the entry since it was shown: the data folder has the say.
    if (!m_position->text().isEmpty()) {
        // A failed read has already been told to the user, so the save just stops.
        if (!readVoidState())
            return;
        if (m_void) {
            m_ctx.dialogs->notice(this, NoticeKind::Warning, kVoidedNotSaved);
            return;
        }
    }
    // The encoded screen record goes to storeRecordOnScreen, and its result goes to tellStored.
    tellStored(storeRecordOnScreen(entryOnScreen().encode()));
}

bool CostScreen::readVoidState() {
    // An empty or non-numeric position gives 0 through toLongLong, so it counts as an unsaved
    // entry.
    const qint64 position = m_position->text().toLongLong();
    if (position <= 0) {
        showVoidState(std::nullopt);
        return true;
    }
    try {
        // Loads the whole record of voided entries on each call and looks up the open year and
        // this position.
        showVoidState(VoidedCosts::load(m_ctx.stores()).voidOf(m_openYear, position));
        return true;
    } catch (const RecordFileError&) {
        m_ctx.dialogs->notice(this, NoticeKind::Error, shared_messages::accessFailureIn(m_ctx.programDir));
        return false;
    }
}

void CostScreen::showVoidState(std::optional<CostVoid> state) {
    // m_void changes first, because the widgets below read it.
    m_void = std::move(state);
    const bool voided = m_void.has_value();
    m_voidMark->setVisible(voided);
    m_voidReason->setVisible(voided);
    // The reason line shows the void date as dd/MM/yyyy, or a placeholder when the date is
    // invalid.
    m_voidReason->setText(voided ? QStringLiteral("Annullata il %1. Motivo: %2")
                                       .arg(m_void->date.isValid() ? m_void->date.toString(QStringLiteral("dd/MM/yyyy"))
                                                                   : QStringLiteral("(data non indicata)"),
                                            m_void->reason)
                                 : QString());
    // A screen reader hears the state with the amount, where the eye sees it struck through.
    QFont amountFont = m_amount->font();
    amountFont.setStrikeOut(voided);
    m_amount->setFont(amountFont);
    m_amount->setAccessibleDescription(voided ? QStringLiteral("Scheda annullata") : QString());
    // Focus is checked before the buttons are hidden, so a keyboard user moves to the button that
    // takes the place of the focused one.
    const bool voidFocused = m_voidButton->hasFocus() || m_restoreButton->hasFocus();
    m_voidButton->setVisible(!voided);
    m_restoreButton->setVisible(voided);
    if (voidFocused)
        (voided ? m_restoreButton : m_voidButton)->setFocus();
}

qint64 CostScreen::savedPosition() {
    const qint64 position = m_position->text().toLongLong();
    if (position <= 0)
        m_ctx.dialogs->notice(this, NoticeKind::Warning, kNotSaved);
    // Anything at or below zero comes back as 0, which voidEntry and restoreEntry take as "not
    // saved".
    return position > 0 ? position : 0;
}

// Rereads the void state first; an entry another copy has already voided is left alone.
void CostScreen::voidEntry() {
    const qint64 position = savedPosition();
    if (position == 0 || !readVoidState() || m_void)
        return;
    const QString title = QStringLiteral("Scheda n. %1 del %2").arg(position).arg(m_openYear);
    // The plate is taken when the dialog opens, so edits made while it is open do not reach the
    // void record.
    const QString plate = text::trimmed(fieldText(C::Targa));
    auto* dialog = new VoidCostDialog(
        m_ctx, this, title, [this, position, plate](const VoidCostDialog::Answer& answer) {
            CostVoid change;
            change.year = m_openYear;
            change.entryId = position;
            change.plate = plate;
            change.voided = true;
            change.reason = answer.reason;
            change.date = answer.date;
            try {
                VoidedCosts::record(m_ctx.stores(), change);
            } catch (const RecordFileError&) {
                m_ctx.dialogs->notice(this, NoticeKind::Error, shared_messages::accessFailureIn(m_ctx.programDir));
                return false;
            }
            // The state is shown only if the same entry is still on screen; another one may have
            // been loaded while the dialog was open.
            if (m_position->text().toLongLong() == position)
                showVoidState(change);
            m_ctx.dialogs->notice(this, NoticeKind::Information,
                                  QStringLiteral("La scheda corrente è stata annullata: resta in archivio ma non entra "
                                                 "più in nessun totale."));
            return true;
        });
    dialog->present();
}

// Rereads the state, asks for confirmation, then writes a copy of the void record marked not
// voided, with no reason and today's date.
void CostScreen::restoreEntry() {
    const qint64 position = savedPosition();
    if (position == 0 || !readVoidState() || !m_void)
        return;
    if (!m_ctx.dialogs->question(this, QStringLiteral("Si vuole ripristinare la scheda annullata?\r\n\r\nLa scheda "
                                                      "tornerà a far parte di ogni totale.")))
        return;
    CostVoid change = *m_void;
    change.voided = false;
    change.reason.clear();
    change.date = m_ctx.clock->today();
    try {
        VoidedCosts::record(m_ctx.stores(), change);
    } catch (const RecordFileError&) {
        m_ctx.dialogs->notice(this, NoticeKind::Error, shared_messages::accessFailureIn(m_ctx.programDir));
        return;
    }
    showVoidState(std::nullopt);
    m_ctx.dialogs->notice(this, NoticeKind::Information, QStringLiteral("La scheda corrente è stata ripristinata."));
}

// An entry chosen in the list comes to loadEntry along with its position.
void CostScreen::openList(CostListScreen* list) {
    connect(list, &CostListScreen::entryChosen, this, &CostScreen::loadEntry);
    list->present();
}

// Only the card reaches takeVehicle; its position is ignored.
void CostScreen::importVehicle() {
    (new VehicleSearchScreen(m_ctx, this, QStringLiteral("costi"),
                             {[this](const TSchedaVeicolo& card, qint64) { takeVehicle(card); }, {}}))
        ->present();
}

// Copies only the vehicle texts; the date, amount and people fields keep what they hold.
void CostScreen::takeVehicle(const TSchedaVeicolo& card) {
    using V = TSchedaVeicolo;
    // In this order, as the field rules may react to each.
    const std::pair<C::Field, V::Field> pairs[] = {
        {C::Veicolo, V::Tipo},
        {C::Marca, V::Marca},
        {C::Modello, V::Modello},
        {C::Colore, V::Colore},
        {C::Alimentazione, V::Alimentazione},
        {C::Targa, V::Targa},
    };
    // Goes through setFieldText, so a vehicle type missing from the list still shows as the combo
    // box text.
    for (const auto& [entryField, cardField] : pairs)
        setFieldText(entryField, card[cardField]);
}
