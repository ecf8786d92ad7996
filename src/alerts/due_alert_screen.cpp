/*
 * Builds the reminder dialog shown over the main menu and decides whether it appears at all.
 * remindOnEntering reads which cards are retired, gathers the due card deadlines from the vehicle
 * file, then the due plan items and the make and model of their cards. It drops plan items that
 * repeat a card deadline, and it builds a DueAlertScreen only when something is left. The screen
 * hands both lists to a DueTableModel for its table. "Apri scadenze" closes the screen and sends
 * the main area to the deadline menu.
 */
#include "alerts/due_alert_screen.h"
#include "ui/fonts.h"

#include "alerts/due_table_model.h"
#include "app/app_context.h"
#include "app/formats.h"
#include "history/vehicle_life.h"
#include "storage/storage.h"
#include "ui/area_screen.h"
#include "ui/artwork.h"
#include "ui/screen_parts.h"
#include "ui/screens.h"
#include "ui/status_hints.h"
#include "vehicles/vehicle_record.h"

#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>

namespace {

const QColor kOrange(0xFF, 0x8C, 0x00);

// Maps a plan item's card deadline to the kind used in the card list. CardDeadline::None gives
// nullopt, so such an item is never treated as a duplicate. The last return covers values outside
// the listed cases.
std::optional<deadlines::Kind> deadlineKindOf(CardDeadline deadline) {
    switch (deadline) {
    case CardDeadline::None:
        return std::nullopt;
    case CardDeadline::Revisione:
        return deadlines::Kind::Revisione;
    case CardDeadline::Tagliando:
        return deadlines::Kind::Tagliando;
    case CardDeadline::Assicurazione:
        return deadlines::Kind::Assicurazione;
    case CardDeadline::Bollo:
        return deadlines::Kind::Bollo;
    }
    return std::nullopt;
}

} // namespace

DueAlertScreen::DueAlertScreen(AppContext& ctx, QWidget* mainMenu, alerts::DueList due, DueMaintenance maintenance)
    : DialogScreen(ctx, mainMenu, QStringLiteral("frmPromemoriaScadenze"),
                   QStringLiteral(" Vestrano 3.0 - Promemoria scadenze"), Window::FixedCentred, QSize(860, 584)) {
    setGradient(QColor(0x46, 0x82, 0xB4));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setGeometry(14, 14, 832, 484);
    // The white box fills the panel. The orange frame below sits at 16,84 with size 800x384, and
    // the table at 21,89 with size 790x374 lies 5 pixels inside it on every side.
    screen_parts::box(panel, QStringLiteral("shpSfondo"), QRect(0, 0, 832, 484), Qt::white);

    screen_parts::picture(panel, QStringLiteral("icoAuto"), QRect(16, 10, 110, 62), art::car(QSize(110, 62)));
    screen_parts::picture(panel, QStringLiteral("icoTitolo"), QRect(140, 14, 676, 30),
                          art::strip(QSize(676, 30), QStringLiteral("PROMEMORIA SCADENZE"), kOrange, 18));
    screen_parts::label(
        panel, QStringLiteral("lblIstruzioni"), QRect(140, 50, 676, 22),
        QStringLiteral("Scadenze già trascorse o in arrivo nei prossimi 7 giorni e manutenzioni da fare, "
                       "dalla più vicina."),
        {fonts::verdana(10), QColor(0x8B, 0x45, 0x13)});

    screen_parts::box(panel, QStringLiteral("shpLista"), QRect(16, 84, 800, 384), kOrange);
    // The model takes over both lists and today's date. It needs the date to place undated items,
    // to write the "when" text and to colour past rows.
    m_rows = new DueTableModel(std::move(due), ctx.clock->today(), std::move(maintenance), this);
    auto* table = new QTableView(panel);
    table->setObjectName(QStringLiteral("grdScadenze"));
    table->setGeometry(21, 89, 790, 374);
    table->setModel(m_rows);
    table->setFont(fonts::verdana(10));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed); // uniform rows: quick with many
    table->verticalHeader()->setDefaultSectionSize(24);
    table->horizontalHeader()->setFont(fonts::verdana(10, QFont::Bold));
    table->horizontalHeader()->setStretchLastSection(true);
    // Widths of the first four columns only. The fifth column takes what remains because the last
    // section stretches.
    const int widths[] = {110, 210, 140, 150};
    for (int c = 0; c < int(std::size(widths)); ++c)
        table->setColumnWidth(c, widths[c]);

    auto* open = screen_parts::dialogButton(this, QStringLiteral("btnApriScadenze"), QRect(14, 510, 200, 32),
                                            QStringLiteral("Apri scadenze"));
    auto* close = screen_parts::dialogButton(this, QStringLiteral("btnChiudi"), QRect(646, 510, 200, 32),
                                             QStringLiteral("Chiudi"));
    connect(open, &QPushButton::clicked, this, &DueAlertScreen::openDeadlineMenu);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    QLabel* info = screen_parts::statusLine(this, QRect(0, 556, 860, 28), {}, QColor(0x6A, 0x5A, 0xCD));
    auto* hints = new StatusHints(info, this);
    hints->addBackground(this);
    hints->addBackground(panel);
    hints->add(open,
               QStringLiteral("Apre il menu delle scadenze imminenti, con gli elenchi da consultare e stampare."));
    hints->add(close, QStringLiteral("Chiude il promemoria e resta nel menu principale."));
}

void DueAlertScreen::openDeadlineMenu() {
    // The context is taken into a local reference before close(), so it is still used through the
    // local after the screen has closed.
    AppContext& ctx = m_ctx;
    close();
    // When no "frmAvvio" area is found, the reminder just closes and nothing else opens.
    if (AreaScreen* mainMenu = ctx.screens->area(QStringLiteral("frmAvvio")))
        mainMenu->goTo(QStringLiteral("frmMenuScadenze"));
}

namespace alerts {

void remindOnEntering(AppContext& ctx, QWidget* mainMenu) {
    // Coming in must not create the vehicle file: with no file nothing is due.
    const QDate today = ctx.clock->today();
    // Vehicles sold or scrapped have nothing left to remind of; an unreadable record of them
    // reminds of everything rather than of nothing.
    VehicleLife life;
    // When loading fails, `life` stays default-constructed, and the retired test below runs
    // against that empty state.
    try {
        life = VehicleLife::load(ctx.stores());
    } catch (const RecordFileError&) {
    }
    // One predicate filters both the card deadlines and the plan items, so a retired card leaves
    // both lists.
    const auto retired = [&life](qint64 card) { return life.isRetired(card); };
    DueList due;
    try {
        // Any failure to open or read the cards returns before the plans are read or a screen is
        // built.
        const std::unique_ptr<RecordStore> file = ctx.stores().vehicles(Storage::Open::Existing);
        due = collectDue(*file, today, retired);
        file->close();
    } catch (const RecordFileError&) {
        return;
    }
    QList<DueMaintenanceRow> maintenance;
    QHash<qint64, QString> vehicles;
    // If collecting the plans throws, `maintenance` stays empty. If reading a card throws
    // afterwards, the rows are kept along with the names read so far.
    try {
        due_maintenance::Options options;
        options.leftOut = retired;
        maintenance = due_maintenance::collectDue(ctx.programDir, today, options);
        // The make and model of the few cards with an item due, read record by record.
        const std::unique_ptr<RecordStore> file = ctx.stores().vehicles(Storage::Open::Existing);
        // Cards past the file's count are skipped and their vehicle text stays empty. A card with
        // three items due is still read only once.
        const qint64 count = file->count();
        for (const DueMaintenanceRow& row : maintenance)
            if (row.cardId <= count && !vehicles.contains(row.cardId))
                vehicles.insert(row.cardId, deadlines::makeAndModel(file->read(row.cardId)));
        file->close();
    } catch (const RecordFileError&) {
        // The deadlines are still worth showing.
    }
    // A plan item that stands for a card deadline is listed once, as the card's deadline.
    QSet<std::pair<qint64, int>> listed;
    // The key is the card number with the deadline kind as an int. DueItem.position and
    // DueMaintenanceRow.cardId both name the card.
    for (const DueItem& item : due.items)
        listed.insert({item.position, int(item.kind)});
    // For example, if card 12 has its Revisione in the due list and a plan item marked Revisione,
    // that plan row is removed. Items marked None always stay.
    maintenance.removeIf([&listed](const DueMaintenanceRow& row) {
        const std::optional<deadlines::Kind> kind = deadlineKindOf(row.cardDeadline);
        return kind && listed.contains({row.cardId, int(*kind)});
    });
    // With nothing due, no screen is created.
    if (!due.items.empty() || !maintenance.isEmpty())
        (new DueAlertScreen(ctx, mainMenu, std::move(due), {std::move(maintenance), std::move(vehicles)}))->present();
}

} // namespace alerts
