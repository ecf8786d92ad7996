/*
 * Builds the Situazione dialog: a sortable table of items and a sortable table of per-vehicle
 * totals, a checkbox for retired vehicles, an overall total, and print and close buttons. fill()
 * gathers everything through situation::collectAsRecorded, loads both models, clears their sort
 * indicators and writes the total. It runs once on the first non-spontaneous show and again on
 * every checkbox toggle. print() walks the models row by row, so the printout keeps the order the
 * user sorted them in. Activating a row closes the window first and then emits cardChosen or
 * entryChosen.
 */
#include "situation/situation_screen.h"

#include "app/app_context.h"
#include "help/help_topics.h"
#include "lists/list_printout.h"
#include "maintenance/maintenance_table.h"
#include "situation/situation.h"
#include "situation/situation_model.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/fonts.h"
#include "ui/screen_parts.h"
#include "ui/shared_messages.h"
#include "ui/status_hints.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>

namespace {

const QColor kOrange(0xFF, 0x8C, 0x00);
const QString kTitle = QStringLiteral("Situazione: scadenze e pagamenti da saldare");

// Builds the table through maintenance_table::make, then makes its header clickable and shows the
// sort indicator, so a click on a column calls the model's own sort().
QTableView* sortableTable(QWidget* panel, const QString& name, const QRect& place, QAbstractItemModel* model,
                          const QList<int>& widths, const QString& accessibleName) {
    QTableView* table = maintenance_table::make(panel, name, place, model, widths);
    table->setAccessibleName(accessibleName);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->horizontalHeader()->setSectionsClickable(true);
    // Sorting starts at the user's first click: the rows come in the order the rules gave them.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting is switched on only after the indicator has been cleared to no column.
    table->setSortingEnabled(true);
    return table;
}

} // namespace

// A fixed 1000×700 window; every child below is placed by absolute coordinates inside it.
SituationScreen::SituationScreen(AppContext& ctx, QWidget* opener)
    : DialogScreen(ctx, opener, QStringLiteral("frmSituazione"), QStringLiteral(" Vestrano 3.0 - Situazione"),
                   Window::FixedCentred, QSize(1000, 700)) {
    setGradient(QColor(0x46, 0x82, 0xB4));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setGeometry(14, 14, 972, 600);
    screen_parts::box(panel, QStringLiteral("shpStampa"), QRect(0, 0, 972, 600), Qt::white);
    screen_parts::picture(panel, QStringLiteral("icoAuto"), QRect(20, 8, 110, 62), art::car(QSize(110, 62)));
    m_includeRetired = new QCheckBox(QStringLiteral("Includi i veicoli venduti o demoliti"), panel);
    m_includeRetired->setObjectName(QStringLiteral("chkVenduti"));
    m_includeRetired->setGeometry(600, 30, 352, 26);
    m_includeRetired->setFont(fonts::verdana(10, QFont::Bold));
    screen_parts::picture(panel, QStringLiteral("icoTitolo"), QRect(20, 76, 932, 26),
                          art::strip(QSize(932, 26), kTitle.toUpper(), kOrange));

    screen_parts::box(panel, QStringLiteral("shpLista"), QRect(20, 110, 932, 290), kOrange);
    // Both models are parented to the screen. They sort their own vectors, so a view row is the
    // model row handed to item() or total().
    m_items = new SituationModel(this);
    // Six widths are given for the seven SituationModel columns.
    m_itemTable = sortableTable(panel, QStringLiteral("grdSituazione"), QRect(25, 115, 922, 280), m_items,
                                {100, 85, 150, 150, 125, 165}, QStringLiteral("Scadenze e pagamenti da saldare"));

    screen_parts::label(panel, QStringLiteral("lblTotaliVeicolo"), QRect(20, 406, 932, 22),
                        QStringLiteral("Totali per veicolo"), {fonts::verdana(10, QFont::Bold), kOrange});
    m_totals = new VehicleTotalsModel(this);
    // Four widths are given for the five VehicleTotalsModel columns.
    m_totalTable = sortableTable(panel, QStringLiteral("grdTotali"), QRect(20, 430, 932, 120), m_totals,
                                 {100, 300, 120, 120}, QStringLiteral("Totali per veicolo"));
    m_overall = screen_parts::label(panel, QStringLiteral("lblTotale"), QRect(20, 556, 932, 36), {},
                                    {fonts::verdana(11, QFont::Bold), Qt::black, Qt::AlignCenter, true});

    auto* close = screen_parts::dialogButton(this, QStringLiteral("btnChiudi"), QRect(14, 626, 161, 32),
                                             QStringLiteral("Chiudi"));
    auto* print = screen_parts::dialogButton(this, QStringLiteral("btnStampa"), QRect(825, 626, 161, 32),
                                             QStringLiteral("Stampa"));
    screen_parts::label(this, QStringLiteral("lblRigo03"), QRect(190, 626, 620, 32),
                        QStringLiteral("Doppio clic o Invio su una riga per aprire la scheda del veicolo o il costo"),
                        {fonts::verdana(9), QColor(0x8B, 0x45, 0x13), Qt::AlignCenter, true});
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, &SituationScreen::print);
    // Each toggle re-reads every store and rebuilds both tables, which drops the user's sort and
    // selection.
    connect(m_includeRetired, &QCheckBox::toggled, this, &SituationScreen::fill);
    // Out-of-range rows, such as -1 from an invalid index, are ignored by openItem and
    // openVehicle.
    connect(m_itemTable, &QTableView::activated, this, [this](const QModelIndex& i) { openItem(i.row()); });
    connect(m_totalTable, &QTableView::activated, this, [this](const QModelIndex& i) { openVehicle(i.row()); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { help::openTopic(m_ctx, this, help::Topic::Situation); });

    auto* hints = new StatusHints(screen_parts::statusLine(this, QRect(0, 672, 1000, 28), {}, QColor(0x6A, 0x5A, 0xCD)),
                                  this);
    hints->addBackground(this);
    hints->addBackground(panel);
    hints->add(close, QStringLiteral("Chiude la situazione e torna al menu principale."));
    hints->add(print, QStringLiteral("Stampa la situazione nell'ordine mostrato, con i totali."));
    hints->add(m_includeRetired,
               QStringLiteral("Mostra anche le scadenze e i pagamenti dei veicoli venduti o demoliti."));
    // Focus moves from the item table to the totals, the checkbox, Stampa and then Chiudi.
    QWidget::setTabOrder(m_itemTable, m_totalTable);
    QWidget::setTabOrder(m_totalTable, m_includeRetired);
    QWidget::setTabOrder(m_includeRetired, print);
    QWidget::setTabOrder(print, close);
    letListGrow(m_itemTable);
}

// Spontaneous show events come from the window system, for example when the window is restored.
// m_filled makes only the first program-driven show load the data.
void SituationScreen::showEvent(QShowEvent* event) {
    DialogScreen::showEvent(event);
    if (!event->spontaneous() && !m_filled) {
        m_filled = true;
        fill();
        m_itemTable->setFocus(Qt::OtherFocusReason);
    }
}

void SituationScreen::fill() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor); // every cost year is read
    situation::Situation s = situation::collectAsRecorded(m_ctx.stores(), m_ctx.clock->today(),
                                                          m_includeRetired->isChecked());
    QGuiApplication::restoreOverrideCursor();
    // The items and totals are moved out of `s`; the later uses of `s` read its other members.
    m_items->setItems(std::move(s.items));
    m_totals->setTotals(std::move(s.vehicles));
    // New rows arrive in the order the rules gave them, so no column may still claim to be sorted.
    m_itemTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_totalTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Kept so print() can repeat the same total without collecting again.
    m_overallText = situation::overallText(s);
    m_overall->setText(QStringLiteral("Totale: ") + m_overallText);
    // Nothing is selected when the list is empty.
    if (m_items->rowCount() > 0)
        m_itemTable->selectRow(0);
    // What could be read is shown; the user is told that something is missing.
    if (!s.unreadable.isEmpty())
        m_ctx.dialogs->notice(this, NoticeKind::Error, shared_messages::accessFailureIn(m_ctx.programDir));
}

// Lines follow the models' current row order, so a column the user sorted by is also the printed
// order. The extra part is a blank line, a heading, one line per vehicle, another blank line and
// the total.
void SituationScreen::print() {
    QStringList lines;
    for (int r = 0; r < m_items->rowCount(); ++r)
        lines.append(situation::printedLine(m_items->item(r)));
    QStringList extra{QString(), QStringLiteral("Totali per veicolo")};
    for (int r = 0; r < m_totals->rowCount(); ++r)
        extra.append(situation::printedLine(m_totals->total(r)));
    extra.append(QString());
    extra.append(QStringLiteral("Totale: ") + m_overallText);
    printList(m_ctx, this, kTitle, lines, extra);
}

// Unpaid items open their cost entry by year and id. Other kinds open a vehicle card only when
// cardId is positive; otherwise nothing happens and the window stays open.
void SituationScreen::openItem(int row) {
    if (row < 0 || row >= m_items->rowCount())
        return;
    // A copy, so the values emitted below do not refer into the model after close().
    const situation::Item item = m_items->item(row);
    if (item.kind == situation::Kind::Unpaid) {
        close();
        emit entryChosen(item.year, item.entryId);
    } else if (item.cardId > 0) {
        close();
        emit cardChosen(item.cardId);
    }
}

// Totals without a card (cardId ≤ 0) do nothing. The id is read before close(), so the signal
// carries a value taken while the row was still valid.
void SituationScreen::openVehicle(int row) {
    if (row < 0 || row >= m_totals->rowCount() || m_totals->total(row).cardId <= 0)
        return;
    const qint64 cardId = m_totals->total(row).cardId;
    close();
    emit cardChosen(cardId);
}
