#include "vehicles/vehicle_life_dialog.h"

#include "app/app_context.h"
#include "help/help_topics.h"
#include "records/text_rules.h"
#include "ui/artwork.h"
#include "ui/fonts.h"
#include "ui/return_chain.h"
#include "ui/screen_parts.h"
#include "ui/status_hints.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
using Kind = VehicleState::Kind;

} // namespace

VehicleLifeDialog::VehicleLifeDialog(AppContext& ctx, QWidget* opener, const VehicleState& current,
                                     std::function<bool(const VehicleState&)> record)
    : DialogScreen(ctx, opener, QStringLiteral("frmStatoVeicolo"), QStringLiteral(" Vestrano 3.0 - Stato del veicolo"),
                   Window::FixedCentred, QSize(560, 352)),
      m_current(current), m_record(std::move(record)) {
    setGradient(QColor(0x46, 0x82, 0xB4));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setGeometry(14, 14, 532, 256);
    screen_parts::box(panel, QStringLiteral("shpSfondo"), QRect(0, 0, 532, 256), Qt::white);
    const QString heading = current.plate.isEmpty() ? QStringLiteral("STATO DEL VEICOLO")
                                                    : QStringLiteral("STATO DEL VEICOLO ") + current.plate;
    screen_parts::picture(panel, QStringLiteral("icoTitolo"), QRect(16, 12, 500, 26),
                          art::strip(QSize(500, 26), heading, QColor(0xFF, 0x8C, 0x00)));
    screen_parts::label(panel, QStringLiteral("lblStatoAttuale"), QRect(16, 44, 500, 20),
                        QStringLiteral("Ora: ") + VehicleLife::describe(current),
                        {fonts::verdana(9), QColor(0x30, 0x30, 0x30)});

    // The kind of change first, as one group: arrows move within it, Tab leaves it.
    auto* kinds = new QButtonGroup(this);
    const auto option = [&](const char* name, const QString& text, int x) {
        auto* button = new QRadioButton(text, panel);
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

    const screen_parts::TextLook caption{fonts::verdana(9), QColor(0x8B, 0x45, 0x13)};
    const auto field = [&](const char* name, const char* text, QRect place, int maxLength) {
        screen_parts::label(panel, {}, QRect(place.x(), place.y() - 18, place.width(), 17), QString::fromUtf8(text),
                            caption);
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFont(fonts::verdana(11, QFont::Bold));
        edit->setGeometry(place);
        edit->setMaxLength(maxLength);
        return edit;
    };
    m_date = field("txtData", "Data (gg/mm/aaaa):", QRect(16, 130, 160, 26), 10);
    m_note = field("txtNota", "Nota (acquirente, motivo...):", QRect(16, 190, 500, 26),
                   VehicleLife::layout().field(VehicleLife::Nota).capacity);
    m_date->setText(m_ctx.clock->today().toString(kDateFormat));
    screen_parts::label(panel, QStringLiteral("lblSpiegazione"), QRect(190, 112, 326, 48),
                        QStringLiteral("Un veicolo venduto o demolito resta in archivio con tutti i suoi costi, "
                                       "ma esce dai promemoria e dagli elenchi delle scadenze."),
                        {fonts::verdana(8), QColor(0x30, 0x30, 0x30), Qt::AlignLeft | Qt::AlignTop, true});

    auto* cancel = screen_parts::dialogButton(this, QStringLiteral("btnAnnulla"), QRect(14, 282, 161, 32),
                                              QStringLiteral("Annulla"));
    auto* ok = screen_parts::dialogButton(this, QStringLiteral("btnRegistra"), QRect(385, 282, 161, 32),
                                          QStringLiteral("Registra"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(ok, &QPushButton::clicked, this, &VehicleLifeDialog::record);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { help::openTopic(m_ctx, this, help::Topic::VehicleCard); });
    setTabOrder(m_sold, m_scrapped);
    setTabOrder(m_scrapped, m_inService);
    setTabOrder(m_inService, m_date);
    setTabOrder(m_date, m_note);
    setTabOrder(m_note, ok);
    setTabOrder(ok, cancel);
    chainReturn({m_date, m_note, ok}, false);

    auto* hints = new StatusHints(screen_parts::statusLine(this, QRect(0, 324, 560, 28), {}, QColor(0x6A, 0x5A, 0xCD)),
                                  this);
    hints->addBackground(this);
    hints->addBackground(panel);
    hints->add(ok, QStringLiteral("Registra il nuovo stato del veicolo; la scheda non cambia."));
    hints->add(cancel, QStringLiteral("Chiude senza registrare nulla."));
    kinds->checkedButton()->setFocus();
}

std::optional<VehicleState> VehicleLifeDialog::stateOnScreen(QString* warning) const {
    VehicleState state = m_current;
    state.kind = m_sold->isChecked() ? Kind::Sold : m_scrapped->isChecked() ? Kind::Scrapped : Kind::InService;
    state.note = text::trimmed(m_note->text());
    const QString dateText = text::trimmed(m_date->text());
    state.date = QDate::fromString(dateText, kDateFormat);
    if (state.kind == m_current.kind && !m_current.retired()) {
        *warning = QStringLiteral("Attenzione: il veicolo è già in servizio.");
        return std::nullopt;
    }
    if (!state.date.isValid()) {
        *warning = QStringLiteral("Attenzione: indicare la data (gg/mm/aaaa).");
        return std::nullopt;
    }
    if (state.date > m_ctx.clock->today()) {
        *warning = QStringLiteral("Attenzione: la data non può essere successiva a oggi.");
        return std::nullopt;
    }
    return state;
}

void VehicleLifeDialog::record() {
    QString warning;
    const std::optional<VehicleState> state = stateOnScreen(&warning);
    if (!state) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning, warning);
        return;
    }
    if (m_record(*state))
        close();
}
