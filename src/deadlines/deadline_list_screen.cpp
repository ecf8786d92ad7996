/*
 * Shows the due vehicles for one deadline kind. The deadlines::ListSetup for that kind supplies
 * the screen name, caption, note and print title. The first programmatic show fills the list once,
 * and toggling the retired-vehicle box fills it again. fill scans the vehicle file through
 * deadlines::collectDue with today's date from the app clock; when the box is unchecked it passes
 * a filter built from VehicleLife that leaves out retired cards. print hands the listed texts to
 * printList, and closing clears the rows.
 */
#include "deadlines/deadline_list_screen.h"
#include "ui/fonts.h"

#include "app/app_context.h"
#include "history/vehicle_life.h"
#include "lists/list_printout.h"
#include "lists/result_list.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/screen_parts.h"
#include "ui/shared_messages.h"
#include "vehicles/vehicle_record.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Shared by the title strip and the list frame, so both match.
const QColor kOrange(0xFF, 0x8C, 0x00);

} // namespace

DeadlineListScreen::DeadlineListScreen(AppContext& ctx, QWidget* opener, deadlines::Kind kind)
    : DialogScreen(ctx, opener, QString::fromLatin1(deadlines::setup(kind).screen),
                   QString::fromLatin1(deadlines::setup(kind).caption), Window::FixedCentred, QSize(930, 632)),
      m_kind(kind), m_setup(deadlines::setup(kind)) {
    setGradient(QColor(0x46, 0x82, 0xB4));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setGeometry(14, 14, 902, 560);
    screen_parts::box(panel, QStringLiteral("shpStampa"), QRect(0, 0, 902, 560), Qt::white);

    screen_parts::picture(panel, QStringLiteral("icoAuto"), QRect(20, 8, 110, 62), art::car(QSize(110, 62)));
    screen_parts::picture(panel, QStringLiteral("icoTipoScadenze"), QRect(20, 76, 862, 26),
                          art::strip(QSize(862, 26), text::trimmed(windowTitle()).toUpper(), kOrange));

    screen_parts::box(panel, QStringLiteral("shpLista"), QRect(20, 112, 862, 342), kOrange);
    m_list = new ResultList(panel);
    m_list->setGeometry(25, 117, 852, 332);
    m_list->keepInView(deadlines::kRowThroughDueDate);

    screen_parts::label(panel, QStringLiteral("lblRigo03"), QRect(20, 470, 862, 22), QString::fromLatin1(m_setup.note),
                        {fonts::verdana(10), QColor(0x8B, 0x45, 0x13), Qt::AlignCenter});

    m_includeRetired = new QCheckBox(QStringLiteral("Includi veicoli &venduti o demoliti"), panel);
    m_includeRetired->setObjectName(QStringLiteral("chkDismessi"));
    m_includeRetired->setFont(fonts::verdana(10));
    m_includeRetired->setGeometry(20, 506, 420, 24);
    // Each tick or untick reads the vehicle file again with the new choice.
    connect(m_includeRetired, &QCheckBox::toggled, this, &DeadlineListScreen::fill);

    auto* close = screen_parts::dialogButton(this, QStringLiteral("btnChiudi"), QRect(14, 588, 161, 32),
                                             QStringLiteral("Chiudi"));
    auto* print = screen_parts::dialogButton(this, QStringLiteral("btnStampa"), QRect(755, 588, 161, 32),
                                             QStringLiteral("Stampa"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, &DeadlineListScreen::print);
    letListGrow(m_list);
}

void DeadlineListScreen::showEvent(QShowEvent* event) {
    DialogScreen::showEvent(event);
    // m_filled limits the automatic fill to the first show; later shows keep the list as it is.
    if (!event->spontaneous() && !m_filled) {
        m_filled = true;
        fill();
    }
}

void DeadlineListScreen::closeEvent(QCloseEvent* event) {
    m_list->clearRows();
    DialogScreen::closeEvent(event);
}

void DeadlineListScreen::fill() {
    // What was found so far stays listed; a file that cannot be read is told, or an empty list
    // would say that nothing is due.
    std::vector<QString> rows;
    // Set only once the scan and close succeed; it decides between finishFill and the error
    // notice.
    bool complete = false;
    try {
        const std::unique_ptr<RecordStore> file = m_ctx.stores().vehicles();
        // Cleared only after the vehicle file opens, so a failed open keeps the earlier rows.
        m_list->clearRows();
        deadlines::LeftOut leftOut;
        // VehicleLife is loaded once per fill and moved into the filter; it is not loaded at all
        // when retired vehicles are included.
        if (!m_includeRetired->isChecked())
            leftOut = [life = VehicleLife::load(m_ctx.stores())](qint64 card) { return life.isRetired(card); };
        // The filter receives each record's position, which VehicleLife is asked about as the
        // card.
        deadlines::collectDue(*file, m_kind, m_ctx.clock->today(), rows, parallel_work::defaultWorkers(), leftOut);
        file->close();
        complete = true;
    } catch (const RecordFileError&) {
    }
    // Rows found before an error are still listed, followed by the notice that the list is
    // incomplete.
    m_list->setRows(std::move(rows));
    if (complete)
        m_list->finishFill();
    else
        m_ctx.dialogs->notice(this, NoticeKind::Error, shared_messages::accessFailureIn(m_ctx.programDir));
}

void DeadlineListScreen::print() {
    printList(m_ctx, this, QString::fromLatin1(m_setup.title), m_list->texts());
}
