/*
 * Builds the dialog that records a vehicle as sold, scrapped or put back in service, and checks
 * the user's choice before handing it on. The constructor lays out the heading and the current
 * state. It adds three radio buttons in one group, a date field filled with today, and a note
 * field limited to the stored note's capacity. It then fixes the tab order and the Return chain.
 * Registra calls record(), which builds the state with stateOnScreen() and passes it, with any
 * warning, to confirm() together with the caller's record callback.
 */
#include "vehicles/vehicle_life_dialog.h"

#include "app/app_context.h"
#include "help/help_topics.h"
#include "records/text_rules.h"
#include "ui/fonts.h"
#include "ui/return_chain.h"
#include "ui/screen_parts.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The only date shape accepted; text in any other shape gives an invalid QDate and the "indicare
// la data" warning.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
using Kind = VehicleState::Kind;

} // namespace

VehicleLifeDialog::VehicleLifeDialog(AppContext& ctx, QWidget* opener, const VehicleState& current,
                                     std::function<bool(const VehicleState&)> record)
    : FormDialog(ctx, opener, QStringLiteral("frmStatoVeicolo"), QStringLiteral(" Vestrano 3.0 - Stato del veicolo"),
                 256),
      m_current(current), m_record(std::move(record)) {
    // A state with no plate gets the bare heading; otherwise the plate follows after one space.
    const QString heading = current.plate.isEmpty() ? QStringLiteral("STATO DEL VEICOLO")
                                                    : QStringLiteral("STATO DEL VEICOLO ") + current.plate;
    addHeading(heading, QColor(0xFF, 0x8C, 0x00));
    // The note is appended in brackets only for a retired vehicle that has one.
    screen_parts::label(
        panel(), QStringLiteral("lblStatoAttuale"), QRect(16, 44, 500, 20),
        QStringLiteral("Ora: ") + VehicleLife::describe(current) +
            (current.retired() && !current.note.isEmpty() ? QStringLiteral(" (%1)").arg(current.note) : QString()),
        {fonts::verdana(9), QColor(0x30, 0x30, 0x30)});

    // The kind of change first, as one group: arrows move within it, Tab leaves it.
    auto* kinds = new QButtonGroup(this);
    // Each option shares row y 72 and the one button group, and sits at the x it is given.
    const auto option = [&](const char* name, const QString& text, int x) {
        auto* button = new QRadioButton(text, panel());
        button->setObjectName(QString::fromLatin1(name));
        button->setFont(fonts::verdana(10, QFont::Bold));
        button->setGeometry(x, 72, 160, 26);
        kinds->addButton(button);
        return button;
    };
    m_sold = option("optVenduto", QStringLiteral("&Venduto"), 16);
    m_scrapped = option("optDemolito", QStringLiteral("&Demolito"), 186);
    m_inService = option("optInServizio", QStringLiteral("&In servizio"), 356);
    // A retired vehicle's dialog is opened, most of the time, to put it back in service.
    (current.retired() ? m_inService : m_sold)->setChecked(true);

    const QColor caption(0x8B, 0x45, 0x13);
    m_date = addField("txtData", QStringLiteral("Data (gg/mm/aaaa):"), QRect(16, 130, 160, 26), caption);
    m_date->setMaxLength(10);
    m_note = addField("txtNota", QStringLiteral("Nota (acquirente, motivo...):"), QRect(16, 190, 500, 26), caption);
    // The note's length is capped by the stored field's capacity in the vehicle life layout.
    m_note->setMaxLength(VehicleLife::layout().field(VehicleLife::Nota).capacity);
    // Uses the context clock, the same "today" that stateOnScreen() refuses to go past.
    m_date->setText(m_ctx.clock->today().toString(kDateFormat));
    screen_parts::label(panel(), QStringLiteral("lblSpiegazione"), QRect(190, 112, 326, 48),
                        QStringLiteral("Un veicolo venduto o demolito resta in archivio con tutti i suoi costi, "
                                       "ma esce dai promemoria e dagli elenchi delle scadenze."),
                        {fonts::verdana(8), QColor(0x30, 0x30, 0x30), Qt::AlignLeft | Qt::AlignTop, true});

    // Registra runs record(); the help action opens the vehicle card topic.
    const Foot foot = addFoot(
        {"btnAnnulla", QStringLiteral("Annulla"), QStringLiteral("Chiude senza registrare nulla.")},
        {"btnRegistra", QStringLiteral("Registra"),
         QStringLiteral("Registra il nuovo stato del veicolo; la scheda non cambia.")},
        [this] { this->record(); }, [this] { help::openTopic(m_ctx, this, help::Topic::VehicleCard); });
    QPushButton* ok = foot.confirm;
    // Tab follows the layout top to bottom and ends on Annulla.
    setTabOrder(m_sold, m_scrapped);
    setTabOrder(m_scrapped, m_inService);
    setTabOrder(m_inService, m_date);
    setTabOrder(m_date, m_note);
    setTabOrder(m_note, ok);
    setTabOrder(ok, foot.cancel);
    chainReturn({m_date, m_note, ok}, false);

    // Focus starts on whichever option was checked above, so the arrow keys change the kind at
    // once.
    kinds->checkedButton()->setFocus();
}

// Starts from a copy of m_current, so the fields the dialog does not edit, such as the plate,
// carry over. `warning` is written without a null check, so the caller must pass one.
std::optional<VehicleState> VehicleLifeDialog::stateOnScreen(QString* warning) const {
    VehicleState state = m_current;
    state.kind = m_sold->isChecked() ? Kind::Sold : m_scrapped->isChecked() ? Kind::Scrapped : Kind::InService;
    state.note = text::trimmed(m_note->text());
    const QString dateText = text::trimmed(m_date->text());
    state.date = QDate::fromString(dateText, kDateFormat);
    // Refuses only "in service" for a vehicle already in service. Sold over sold passes, because
    // the current state is retired. For example, a sold vehicle changed to scrapped passes this
    // check.
    if (state.kind == m_current.kind && !m_current.retired()) {
        *warning = QStringLiteral("Attenzione: il veicolo è già in servizio.");
        return std::nullopt;
    }
    if (!state.date.isValid()) {
        *warning = QStringLiteral("Attenzione: indicare la data (gg/mm/aaaa).");
        return std::nullopt;
    }
    // A date equal to today passes; only later days are refused.
    if (state.date > m_ctx.clock->today()) {
        *warning = QStringLiteral("Attenzione: la data non può essere successiva a oggi.");
        return std::nullopt;
    }
    return state;
}

void VehicleLifeDialog::record() {
    QString warning;
    // `warning` stays empty when stateOnScreen() returns a state.
    confirm(stateOnScreen(&warning), warning, m_record);
}
