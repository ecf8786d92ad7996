/*
 * The strip under the vehicle card: a label with the vehicle's costs and a button asking for its
 * dossier. `showCard` records the card and clears the label, then starts a single-shot timer. When
 * the timer fires, `work` reads every year's cost register and the odometer readings for the plate
 * and writes one line of figures. The dossier button only emits `dossierRequested` for a stored
 * card; for a new one it shows a warning instead.
 */
#include "vehicle_history/card_cost_line.h"

#include "app/app_context.h"
#include "maintenance/odometer_log.h"
#include "storage/storage.h"
#include "ui/fonts.h"
#include "ui/screen_parts.h"
#include "vehicle_history/vehicle_costs.h"
#include "vehicle_history/voided_entries.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Shown when the dossier is asked for a card not yet saved, which has no id to open.
const QString kNeedsStored = QStringLiteral(
    "Attenzione: il fascicolo di un veicolo si può aprire soltanto dopo che la sua scheda è stata inserita in "
    "archivio.");

} // namespace

CardCostLine::CardCostLine(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("panCostiVeicolo"));
    m_figures = screen_parts::label(this, QStringLiteral("lblCostiVeicolo"), QRect(0, 0, 830, 26), QString(),
                                    {fonts::verdana(9, QFont::Bold), QColor(0x10, 0x2A, 0x60)});
    m_dossier = screen_parts::button(this, QStringLiteral("btnFascicolo"), QRect(850, 0, 126, 26),
                                     QStringLiteral("Fascicolo..."));
    m_dossier->setToolTip(QStringLiteral("Fascicolo del veicolo: scheda, scadenze, manutenzione, costi di tutti gli "
                                         "anni e documenti allegati, da stampare o salvare in PDF."));
    // An id of 0 or less is a card not yet stored, so there is nothing to open.
    connect(m_dossier, &QPushButton::clicked, this, [this] {
        if (m_cardId <= 0) {
            m_ctx.dialogs->notice(window(), NoticeKind::Warning, kNeedsStored);
            return;
        }
        emit dossierRequested(m_cardId);
    });
    // Each `showCard` restarts the timer, so it fires only after 300 ms with no newer card. Paging
    // through ten cards quickly computes the figures once, for the last.
    m_pending.setSingleShot(true);
    // Every year's register is read for the plate: while the user pages through the cards, only
    // the card they stop at is worked out.
    m_pending.setInterval(300);
    connect(&m_pending, &QTimer::timeout, this, &CardCostLine::work);
}

// The old figures are cleared at once, so they never stand under another card while its own are
// pending.
void CardCostLine::showCard(qint64 cardId, const QString& plate) {
    m_cardId = cardId;
    m_plate = plate;
    m_figures->clear();
    // For a new card any pending work is cancelled and the label stays empty.
    if (cardId > 0)
        m_pending.start();
    else
        m_pending.stop();
}

QString CardCostLine::figures() const {
    return m_figures->text();
}

// Reads costs up to the current year and per km from the odometer readings. A per-km value that
// cannot be worked out is shown as "non calcolabile".
void CardCostLine::work() {
    QString text;
    try {
        const vehicle_costs::Costs costs = vehicle_costs::collect(m_ctx.stores(), m_plate, m_ctx.clock->today().year(),
                                                                  voided_entries::isVoidedIn(m_ctx.stores()));
        const auto perKm = vehicle_costs::perKm(costs, OdometerLog(m_ctx.stores()).readingsOf(m_cardId));
        text = QStringLiteral("Costo totale: € %1     quest'anno: € %2     al km: %3")
                   .arg(costs.total.readable(), costs.thisYear.readable(),
                        perKm ? vehicle_costs::perKmText(perKm->perKm) : QStringLiteral("non calcolabile"));
        // Unreadable years are left out of the totals, and the line says so.
        if (!costs.failedYears.isEmpty())
            text += QStringLiteral("     (registri illeggibili esclusi)");
    } catch (const RecordFileError&) {
        text = QStringLiteral("Costi del veicolo non leggibili.");
    }
    m_figures->setText(text);
}
