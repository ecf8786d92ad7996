/*
 * Shows one vehicle's maintenance plan and service history, and lets the user add, edit, remove
 * and mark items done. reload reads the vehicle card, plan items, odometer readings and services,
 * works out the km trend and rebuilds both tables, keeping the selected item by id. Stored changes
 * go through storeItem, which appends new items or updates them in place and offers to overwrite
 * when another copy changed the record. markDone opens a dialog whose result reaches recordDone.
 * recordDone checks the odometer, leaves the recording to maintenance_done and retries once when
 * the card changed elsewhere.
 */
#include "maintenance/maintenance_plan_screen.h"

#include "app/app_context.h"
#include "help/help_topics.h"
#include "maintenance/card_deadline_renewal.h"
#include "maintenance/due_maintenance.h"
#include "maintenance/maintenance_done.h"
#include "maintenance/maintenance_due.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/maintenance_table.h"
#include "maintenance/maintenance_texts.h"
#include "maintenance/odometer_check.h"
#include "maintenance/odometer_log.h"
#include "maintenance/plan_item_dialog.h"
#include "maintenance/plan_rows.h"
#include "maintenance/record_text.h"
#include "maintenance/service_done_dialog.h"
#include "maintenance/service_log.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/fonts.h"
#include "ui/screen_parts.h"
#include "ui/shared_messages.h"
#include "ui/status_hints.h"
#include "ui/storage_failure.h"
#include "vehicles/vehicle_record.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include <algorithm>

namespace {

using F = TSchedaVeicolo;
// Used for the frames of both tables and for the heading strip.
const QColor kOrange(0xFF, 0x8C, 0x00);

const QString kItemChangedElsewhere = QStringLiteral(
    "Un'altra copia del programma ha modificato questa voce dopo che è stata caricata.\r\n\r\n"
    "Sovrascrivere le modifiche dell'altra copia?");
const QString kCardChangedElsewhere = QStringLiteral(
    "Un'altra copia del programma ha modificato la scheda di questo veicolo dopo che è stata "
    "caricata.\r\n\r\nSpostare comunque la scadenza sulla scheda?");
const QString kNoRow = QStringLiteral("Selezionare prima una voce del piano di manutenzione.");

// Make and model are joined and trimmed, so when both are blank the dash is left out and only the
// plate follows MANUTENZIONE.
QString vehicleHeading(const F& card) {
    QString s = QStringLiteral("MANUTENZIONE ") + card[F::Targa];
    const QString vehicle = text::trimmed(card[F::Marca] + u' ' + card[F::Modello]);
    if (!vehicle.isEmpty())
        s += QStringLiteral(" - ") + vehicle;
    return s.toUpper();
}

// Three cases: no readings, one reading with no pace, or a daily pace rounded to whole km.
QString odometerText(const km_projection::Trend& trend) {
    if (!trend.known())
        return QStringLiteral("Nessuna lettura dei chilometri: le voci scadono soltanto per data. Le letture "
                              "arrivano dalla scheda, dai rifornimenti e dagli interventi.");
    QString s = QStringLiteral("Ultima lettura: %1 il %2.")
                    .arg(maintenance_texts::km(trend.lastKm), trend.lastDate.toString(QStringLiteral("dd/MM/yyyy")));
    if (trend.hasPace)
        s += QStringLiteral(" Media recente: %1 al giorno.").arg(maintenance_texts::km(qRound64(trend.kmPerDay)));
    else
        s += QStringLiteral(" Con una sola lettura i km futuri non si possono stimare.");
    return s;
}

} // namespace

MaintenancePlanScreen::MaintenancePlanScreen(AppContext& ctx, QWidget* opener, qint64 cardId)
    : DialogScreen(ctx, opener, QStringLiteral("frmManutenzione"), QStringLiteral(" Vestrano 3.0 - Manutenzione"),
                   Window::FixedCentred, QSize(930, 700)),
      m_cardId(cardId) {
    setGradient(QColor(0x46, 0x82, 0xB4));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setGeometry(14, 14, 902, 584);
    screen_parts::box(panel, QStringLiteral("shpSfondo"), QRect(0, 0, 902, 584), Qt::white);
    screen_parts::picture(panel, QStringLiteral("icoAuto"), QRect(20, 8, 110, 62), art::car(QSize(110, 62)));
    m_heading = screen_parts::picture(panel, QStringLiteral("icoTitolo"), QRect(146, 14, 736, 26), QPixmap());
    m_odometer = screen_parts::label(panel, QStringLiteral("lblLetture"), QRect(146, 44, 736, 34), {},
                                     {fonts::verdana(9), QColor(0x8B, 0x45, 0x13), Qt::AlignLeft | Qt::AlignTop, true});

    screen_parts::box(panel, QStringLiteral("shpPiano"), QRect(20, 84, 862, 250), kOrange);
    m_plan = new PlanModel(this);
    // Column widths for the plan table.
    m_planGrid = maintenance_table::make(panel, QStringLiteral("grdPiano"), QRect(25, 89, 852, 240), m_plan,
                                         {150, 180, 170, 130});
    m_planGrid->setAccessibleName(QStringLiteral("Piano di manutenzione"));

    // One table drives the buttons, their slots and their status hints. The hints are read later
    // by the same index, so the two must stay in step.
    struct Command {
        const char* name;
        const char* text;
        const char* hint;
        void (MaintenancePlanScreen::*run)();
    };
    const Command commands[] = {
        {"btnAggiungi", "Aggiungi", "Aggiunge una voce al piano: una di quelle pronte o una propria.",
         &MaintenancePlanScreen::addItem},
        {"btnModifica", "Modifica", "Cambia intervalli, preavviso e ultima volta della voce scelta.",
         &MaintenancePlanScreen::editItem},
        {"btnRimuovi", "Rimuovi", "Toglie la voce scelta dal piano; lo storico resta.",
         &MaintenancePlanScreen::removeItem},
        {"btnFatto", "Fatto", "Registra l'intervento sulla voce scelta e sposta la sua scadenza alla prossima.",
         &MaintenancePlanScreen::markDone},
    };
    QList<QPushButton*> buttons;
    int x = 20;
    for (const Command& c : commands) {
        auto* b = screen_parts::dialogButton(panel, QString::fromLatin1(c.name), QRect(x, 342, 140, 30),
                                             QString::fromUtf8(c.text));
        connect(b, &QPushButton::clicked, this, c.run);
        buttons.append(b);
        // Buttons sit 150 pixels apart from x 20, at 20, 170, 320 and 470, before the last one is
        // moved to 742.
        x += 150;
    }
    buttons.last()->move(742, 342); // "Fatto" apart, at the right

    screen_parts::label(panel, QStringLiteral("lblStorico"), QRect(20, 382, 862, 20),
                        QStringLiteral("Interventi fatti, dal più recente"),
                        {fonts::verdana(10, QFont::Bold), QColor(0x10, 0x2A, 0x60)});
    screen_parts::box(panel, QStringLiteral("shpStorico"), QRect(20, 404, 862, 166), kOrange);
    m_history = new ServiceHistoryModel(this);
    m_historyGrid = maintenance_table::make(panel, QStringLiteral("grdInterventi"), QRect(25, 409, 852, 156), m_history,
                                            {100, 220, 110, 110});
    m_historyGrid->setAccessibleName(QStringLiteral("Interventi fatti"));

    auto* close = screen_parts::dialogButton(this, QStringLiteral("btnChiudi"), QRect(14, 612, 161, 32),
                                             QStringLiteral("Chiudi"));
    auto* guide = screen_parts::dialogButton(this, QStringLiteral("btnGuida"), QRect(755, 612, 161, 32),
                                             QStringLiteral("Guida"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    const auto openGuide = [this] { help::openTopic(m_ctx, this, help::Topic::Maintenance); };
    connect(guide, &QPushButton::clicked, this, openGuide);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, openGuide);
    // Return or a double click on an item marks it done: what the screen is opened for most.
    connect(m_planGrid, &QAbstractItemView::activated, this, &MaintenancePlanScreen::markDone);

    // Tab order runs through the plan, the buttons, the history, Guida and then Chiudi.
    QWidget::setTabOrder(m_planGrid, buttons[0]);
    for (qsizetype i = 0; i + 1 < buttons.size(); ++i)
        QWidget::setTabOrder(buttons[i], buttons[i + 1]);
    QWidget::setTabOrder(buttons.last(), m_historyGrid);
    QWidget::setTabOrder(m_historyGrid, guide);
    QWidget::setTabOrder(guide, close);

    auto* hints = new StatusHints(screen_parts::statusLine(this, QRect(0, 672, 930, 28), {}, QColor(0x6A, 0x5A, 0xCD)),
                                  this);
    hints->addBackground(this);
    hints->addBackground(panel);
    // buttons[i] matches commands[i] because the buttons were appended in the order of commands.
    for (int i = 0; i < buttons.size(); ++i)
        hints->add(buttons[i], QString::fromUtf8(commands[i].hint));
    hints->add(close, QStringLiteral("Chiude la manutenzione e torna alla scheda del veicolo."));
    hints->add(guide, QStringLiteral("Spiega come si pianifica la manutenzione."));

    // Loads the data before the focus moves, so a row is already selected when the grid gets the
    // focus.
    reload();
    m_planGrid->setFocus();
}

// Gives an invalid date when the deadline has no card field or no card is loaded.
QDate MaintenancePlanScreen::cardDate(CardDeadline deadline) const {
    const auto field = card_deadline::field(deadline);
    return field && m_card ? record_text::dateOf((*m_card)[*field]) : QDate();
}

void MaintenancePlanScreen::fileFailed(const RecordFileError& error) {
    m_ctx.dialogs->notice(this, NoticeKind::Error,
                          shared_messages::storageFailure(error, shared_messages::accessFailureIn(m_ctx.programDir)));
}

bool MaintenancePlanScreen::reload() {
    // The current item's id is kept so that the selection survives the reload; 0 means nothing to
    // keep.
    const qint64 keep = m_planGrid->currentIndex().isValid() ? m_plan->row(m_planGrid->currentIndex().row()).item.id
                                                             : 0;
    QList<MaintenanceItem> items;
    QList<ServiceRecord> services;
    try {
        const std::unique_ptr<RecordStore> vehicles = m_ctx.stores().vehicles();
        // The card is read only when the id is within the vehicle file's count. Otherwise m_card
        // is empty and the heading is left as it was.
        m_card = m_cardId <= vehicles->count() ? std::optional(TSchedaVeicolo::decode(vehicles->read(m_cardId)))
                                               : std::nullopt;
        vehicles->close();
        items = MaintenancePlan(m_ctx.stores()).itemsOf(m_cardId);
        m_readings = OdometerLog(m_ctx.stores()).readingsOf(m_cardId);
        services = ServiceLog(m_ctx.stores()).servicesOf(m_cardId);
    } catch (const RecordFileError& e) {
        fileFailed(e);
        return false;
    }
    m_trend = km_projection::trendOf(m_readings);
    // The rows are built from the stored items together with the card, which may be null, and
    // today's date for the km projection.
    const QList<PlanRow> rows = planRowsOf(items, m_cardId, m_card ? &*m_card : nullptr, m_trend, m_ctx.clock->today());
    m_plan->setRows(rows);
    m_history->setRows(services);

    if (m_card)
        m_heading->setPixmap(art::strip(QSize(736, 26), vehicleHeading(*m_card), kOrange));
    m_odometer->setText(odometerText(m_trend));
    // Falls back to the first row when the kept id is not found or there was none.
    int select = 0;
    for (int r = 0; r < m_plan->rowCount(); ++r)
        if (keep != 0 && m_plan->row(r).item.id == keep)
            select = r;
    if (m_plan->rowCount() > 0)
        m_planGrid->selectRow(select);
    return true;
}

std::optional<int> MaintenancePlanScreen::selectedRow() {
    const QModelIndex current = m_planGrid->currentIndex();
    // Needs both a current index and a selected row on it; otherwise the user is warned and
    // nothing happens.
    if (!current.isValid() || !m_planGrid->selectionModel()->isRowSelected(current.row(), {})) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning, kNoRow);
        return std::nullopt;
    }
    return current.row();
}

bool MaintenancePlanScreen::storeItem(const MaintenanceItem& item, const MaintenanceItem& asLoaded) {
    try {
        MaintenancePlan plan(m_ctx.stores());
        // Id 0 means a new item, which is appended. Otherwise the update is conditional on the
        // record as loaded.
        if (item.id == 0) {
            plan.add(item);
        } else if (!plan.update(item, asLoaded)) {
            // With the user's consent, the record is read again and written against that version.
            // If it is gone, nothing is written, and the result of the second update is not
            // checked.
            if (m_ctx.dialogs->questionDefaultNo(this, kItemChangedElsewhere)) {
                const std::optional<MaintenanceItem> stored = plan.itemAt(item.id);
                if (stored)
                    plan.update(item, *stored);
            }
        }
    } catch (const RecordFileError& e) {
        fileFailed(e);
        return false;
    }
    // Reloads even when the user declined to overwrite, so the other copy's version is shown.
    reload();
    return true;
}

void MaintenancePlanScreen::addItem() {
    MaintenanceItem item;
    item.cardId = m_cardId;
    item.plate = m_card ? (*m_card)[F::Targa] : QString();
    (new PlanItemDialog(m_ctx, this, item, [this, item](const MaintenanceItem& made) {
        return storeItem(made, item);
    }))->present();
}

void MaintenancePlanScreen::editItem() {
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    const MaintenanceItem item = m_plan->row(*row).item;
    (new PlanItemDialog(m_ctx, this, item, [this, item](const MaintenanceItem& changed) {
        return storeItem(changed, item);
    }))->present();
}

void MaintenancePlanScreen::removeItem() {
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    const MaintenanceItem item = m_plan->row(*row).item;
    // A row with id 0 is a date on the vehicle card, not a stored plan item, so there is nothing
    // to flag here.
    if (item.id == 0) {
        m_ctx.dialogs->notice(this, NoticeKind::Information,
                              QStringLiteral("La scadenza \"%1\" è una data della scheda del veicolo: per toglierla "
                                             "basta cancellarne la data sulla scheda.")
                                  .arg(item.name));
        return;
    }
    if (!m_ctx.dialogs->questionDefaultNo(
            this, QStringLiteral("Togliere la voce \"%1\" dal piano di manutenzione del veicolo?\r\n\r\nGli "
                                 "interventi già fatti restano nello storico.")
                      .arg(item.name)))
        return;
    MaintenanceItem removed = item;
    removed.removed = true;
    storeItem(removed, item);
}

void MaintenancePlanScreen::markDone() {
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    const MaintenanceItem item = m_plan->row(*row).item;
    std::function<QDate(const QDate&)> proposeNext;
    // Card deadlines propose the next date through the renewal rule; other items add their months.
    // E.g. 12 months done on 15/03/2024 gives 15/03/2025, and 0 months gives an invalid date, so
    // no date is proposed.
    const bool cardDeadline = card_deadline::field(item.cardDeadline).has_value();
    if (cardDeadline) {
        const QDate old = cardDate(item.cardDeadline);
        // After a revisione done, the next comes after the usual two years, the first one included.
        proposeNext = [item, old](const QDate& done) {
            return card_deadline_renewal::renewedDate(item.cardDeadline, done, old, item.everyMonths);
        };
    } else {
        const int months = item.everyMonths;
        proposeNext = [months](const QDate& done) { return months > 0 ? done.addMonths(months) : QDate(); };
    }
    // Today's km is projected only when the trend has readings; otherwise the dialog gets no
    // value.
    std::optional<qint64> kmToday;
    if (m_trend.known())
        kmToday = km_projection::projectedKm(m_trend, m_ctx.clock->today());
    (new ServiceDoneDialog(m_ctx, this, item.name, kmToday, proposeNext, cardDeadline,
                           [this, item](const ServiceDoneEntry& entry) { return recordDone(item, entry); }))
        ->present();
}

bool MaintenancePlanScreen::recordDone(MaintenanceItem item, const ServiceDoneEntry& entry) {
    // A negative km means none was entered. If the reading looks doubtful and the user does not
    // confirm it, nothing is recorded.
    if (entry.km >= 0) {
        OdometerReading next;
        next.cardId = m_cardId;
        next.date = entry.date;
        next.km = entry.km;
        if (const std::optional<QString> doubt = odometerQuestion(m_readings, next);
            doubt && !m_ctx.dialogs->questionDefaultNo(this, *doubt))
            return false;
    }
    maintenance_done::Request request;
    request.date = entry.date;
    request.km = entry.km;
    request.amount = entry.amount;
    request.note = entry.note;
    request.nextCardDate = entry.nextDate;
    request.cardAsLoaded = m_card;
    maintenance_done::Outcome outcome;
    try {
        // It is appended first so that maintenance_done has a stored record to update.
        if (item.id == 0) // a card deadline the plan did not hold yet
            item.id = MaintenancePlan(m_ctx.stores()).add(item);
        request.item = item;
        outcome = maintenance_done::recordDone(m_ctx.stores(), request);
        // On a card conflict the user is offered one retry, using the freshly read card as the
        // version loaded. The second outcome is handled whatever it is.
        if (outcome.result == maintenance_done::Result::CardChangedElsewhere &&
            m_ctx.dialogs->questionDefaultNo(this, kCardChangedElsewhere)) {
            const std::unique_ptr<RecordStore> vehicles = m_ctx.stores().vehicles();
            request.cardAsLoaded = TSchedaVeicolo::decode(vehicles->read(m_cardId));
            vehicles->close();
            outcome = maintenance_done::recordDone(m_ctx.stores(), request);
        }
    } catch (const RecordFileError& e) {
        fileFailed(e);
        reload();
        return false;
    }
    // Returns false only for an unreadable amount or a file error. The conflict cases reload and
    // return true.
    switch (outcome.result) {
    case maintenance_done::Result::AmountUnreadable:
        m_ctx.dialogs->notice(this, NoticeKind::Warning,
                              QStringLiteral("Attenzione: il costo indicato non è un "
                                             "importo valido."));
        return false;
    case maintenance_done::Result::ItemChangedElsewhere:
        m_ctx.dialogs->notice(this, NoticeKind::Warning,
                              QStringLiteral("Un'altra copia del programma ha modificato questa voce dopo che è stata "
                                             "caricata: nulla è stato registrato. La voce è stata ricaricata."));
        reload();
        return true;
    case maintenance_done::Result::CardChangedElsewhere:
        reload();
        return true;
    case maintenance_done::Result::Done:
        break;
    }
    reload();
    // When the card date moved, the card field that changed is signalled. If a next date was asked
    // for but the card was not moved, the user is warned.
    if (outcome.cardMoved) {
        emit cardDeadlineMoved(m_cardId, *card_deadline::field(item.cardDeadline));
    } else if (request.nextCardDate.isValid()) {
        m_ctx.dialogs->notice(this, NoticeKind::Warning,
                              QStringLiteral("L'intervento è stato registrato, ma un'altra copia del programma stava "
                                             "modificando la scheda: la data della scadenza sulla scheda non è stata "
                                             "spostata."));
    }
    // A positive position means a cost record was added for the given year.
    if (outcome.costPosition > 0)
        m_ctx.dialogs->notice(this, NoticeKind::Information,
                              QStringLiteral("L'intervento è stato registrato e il costo è stato aggiunto ai costi "
                                             "sostenuti del %1.")
                                  .arg(outcome.costYear));
    return true;
}
