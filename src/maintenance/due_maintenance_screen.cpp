/*
 * The dialog listing the maintenance falling due. The constructor lays out the fixed panel,
 * creates the model and the table, and wires the buttons, F1 and the status hints. The first show
 * that the program itself triggers fills the list once. Toggling the retired-vehicles box fills it
 * again. fill asks due_maintenance for every due row, card deadlines included; on a read failure
 * it clears the list and shows the storage message. print turns the model's current rows into
 * fixed-width lines for printList.
 */
#include "maintenance/due_maintenance_screen.h"

#include "app/app_context.h"
#include "help/help_topics.h"
#include "history/vehicle_life.h"
#include "lists/list_printout.h"
#include "maintenance/due_maintenance_model.h"
#include "maintenance/maintenance_table.h"
#include "records/record_file.h"
#include "ui/artwork.h"
#include "ui/fonts.h"
#include "ui/screen_parts.h"
#include "ui/shared_messages.h"
#include "ui/status_hints.h"
#include "ui/storage_failure.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>

namespace {

const QColor kOrange(0xFF, 0x8C, 0x00);
const QString kTitle = QStringLiteral("Manutenzioni in scadenza");

} // namespace

DueMaintenanceScreen::DueMaintenanceScreen(AppContext& ctx, QWidget* opener)
    : DialogScreen(ctx, opener, QStringLiteral("frmManutenzioniInScadenza"),
                   QStringLiteral(" Vestrano 3.0 - Manutenzioni in scadenza"), Window::FixedCentred, QSize(930, 660)) {
    setGradient(QColor(0x46, 0x82, 0xB4));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setGeometry(14, 14, 902, 560);
    screen_parts::box(panel, QStringLiteral("shpStampa"), QRect(0, 0, 902, 560), Qt::white);
    screen_parts::picture(panel, QStringLiteral("icoAuto"), QRect(20, 8, 110, 62), art::car(QSize(110, 62)));
    screen_parts::picture(panel, QStringLiteral("icoTipoScadenze"), QRect(20, 76, 862, 26),
                          art::strip(QSize(862, 26), kTitle.toUpper(), kOrange));

    screen_parts::box(panel, QStringLiteral("shpLista"), QRect(20, 112, 862, 342), kOrange);
    // The model is parented to the screen; the table shows it with the given widths for its first
    // columns.
    m_rows = new DueMaintenanceModel(this);
    m_table = maintenance_table::make(panel, QStringLiteral("grdManutenzioni"), QRect(25, 117, 852, 332), m_rows,
                                      {130, 330, 170});
    m_table->setAccessibleName(kTitle);

    screen_parts::label(panel, QStringLiteral("lblRigo03"), QRect(20, 462, 862, 44),
                        QStringLiteral("Manutenzioni da fare o entro il loro preavviso, per chilometri o per data, "
                                       "dalla più vicina.\nLa data \"circa\" è stimata dai chilometri percorsi di "
                                       "recente."),
                        {fonts::verdana(10), QColor(0x8B, 0x45, 0x13), Qt::AlignCenter, true});

    m_includeRetired = new QCheckBox(QStringLiteral("Includi veicoli &venduti o demoliti"), panel);
    m_includeRetired->setObjectName(QStringLiteral("chkDismessi"));
    m_includeRetired->setFont(fonts::verdana(10));
    m_includeRetired->setGeometry(20, 516, 420, 24);
    // Every toggle reruns the whole collection, with or without the retired filter.
    connect(m_includeRetired, &QCheckBox::toggled, this, &DueMaintenanceScreen::fill);

    auto* close = screen_parts::dialogButton(this, QStringLiteral("btnChiudi"), QRect(14, 588, 161, 32),
                                             QStringLiteral("Chiudi"));
    auto* print = screen_parts::dialogButton(this, QStringLiteral("btnStampa"), QRect(755, 588, 161, 32),
                                             QStringLiteral("Stampa"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, &DueMaintenanceScreen::print);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { help::openTopic(m_ctx, this, help::Topic::Maintenance); });

    auto* hints = new StatusHints(screen_parts::statusLine(this, QRect(0, 632, 930, 28), {}, QColor(0x6A, 0x5A, 0xCD)),
                                  this);
    hints->addBackground(this);
    hints->addBackground(panel);
    hints->add(close, QStringLiteral("Chiude l'elenco e torna al menu delle scadenze."));
    hints->add(print, QStringLiteral("Stampa l'elenco delle manutenzioni in scadenza."));
    // Tab order goes table, check box, Stampa, Chiudi.
    QWidget::setTabOrder(m_table, m_includeRetired);
    QWidget::setTabOrder(m_includeRetired, print);
    QWidget::setTabOrder(print, close);
    letListGrow(m_table);
}

void DueMaintenanceScreen::showEvent(QShowEvent* event) {
    DialogScreen::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring the window. Together
    // with m_filled this fills the list on the first shown only, not on later shows.
    if (!event->spontaneous() && !m_filled) {
        m_filled = true;
        fill();
        m_table->setFocus(Qt::OtherFocusReason);
    }
}

void DueMaintenanceScreen::fill() {
    try {
        // The card deadlines no plan item stands for too: one list of everything due, by km or by date.
        due_maintenance::Options options;
        options.cardDeadlines = true;
        if (!m_includeRetired->isChecked()) // vehicles sold or scrapped
            options.leftOut = [life = VehicleLife::load(m_ctx.stores())](qint64 card) { return life.isRetired(card); };
        m_rows->setRows(due_maintenance::collectDue(m_ctx.stores(), m_ctx.clock->today(), options));
    } catch (const RecordFileError& e) {
        // The list is emptied so that rows from an earlier fill do not stay on screen after a
        // failure.
        m_rows->setRows({});
        m_ctx.dialogs->notice(this, NoticeKind::Error,
                              shared_messages::storageFailure(e, shared_messages::accessFailureIn(m_ctx.programDir)));
        return;
    }
    // The first row is selected only when there is one.
    if (m_rows->rowCount() > 0)
        m_table->selectRow(0);
}

void DueMaintenanceScreen::print() {
    QStringList lines;
    // The printout holds exactly what the model holds now, so retired vehicles appear only while
    // the box is checked.
    for (int r = 0; r < m_rows->rowCount(); ++r)
        lines.append(m_rows->printedLine(r));
    printList(m_ctx, this, kTitle, lines);
}
