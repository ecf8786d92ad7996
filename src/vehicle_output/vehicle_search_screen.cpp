/*
 * The dialog for finding vehicle cards and choosing one from the results. The criteria panel holds
 * ten fields plus a chassis field; search() builds the criteria, scans the vehicle store and
 * switches to the results panel, which lists rows, supports finding text in the list and printing
 * it. Choosing a row hands the decoded card and its id to the caller's sink, and afterClose runs
 * only when a card was actually handed over. Showing the dialog resets the find state, and closing
 * it clears the list.
 */
#include "vehicle_output/vehicle_search_screen.h"
#include "ui/fonts.h"

#include "app/app_context.h"
#include "history/full_vin.h"
#include "lists/criteria_panel.h"
#include "lists/find_in_list.h"
#include "lists/list_printout.h"
#include "lists/result_list.h"
#include "lists/row_hand_over.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/focus_frame.h"
#include "ui/return_chain.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"
#include "ui/shared_messages.h"
#include "ui/storage_failure.h"
#include "vehicle_output/vehicle_search.h"
#include "vehicles/vehicle_record.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

using F = TSchedaVeicolo;

// Title of the printed list.
const QString kTitle = QStringLiteral("Riepilogo schede veicoli in archivio");

// The criteria fields in table order, with their labels; shown two to a row.
const std::array<criteria_panel::Criterion, 10> kPlaces = {{
    {"txtTipo", "lblCampo01", "Tipo veicolo:", "effCampo01"},
    {"txtDestinazione", "lblCampo02", "Destinazione ed uso:", "effCampo02"},
    {"txtMarca", "lblCampo09", "Marca:", "effCampo09"},
    {"txtModello", "lblCampo10", "Modello:", "effCampo10"},
    {"txtTarga", "lblCampo05", "Targa:", "effCampo05"},
    {"txtStato", "lblCampo06", "Stato veicolo:", "effCampo06"},
    {"txtAutista", "lblCampo07", "Autista:", "effCampo07"},
    {"txtMeccanico", "lblCampo08", "Meccanico:", "effCampo08"},
    {"txtProprietario", "lblCampo03", "Proprietario:", "effCampo03"},
    {"txtNote", "lblCampo04", "Note:", "effCampo04"},
}};

} // namespace

VehicleSearchScreen::VehicleSearchScreen(AppContext& ctx, QWidget* opener, const QString& callerMark, VehicleSink sink)
    : DialogScreen(ctx, opener, QStringLiteral("frmTrovaAutomezzi"),
                   QStringLiteral(" Trova schede veicoli in archivio"), Window::FixedCentred,
                   screen_sizes::kListWindow),
      m_sink(std::move(sink)) {
    setGradient(QColor(0x46, 0x82, 0xB4));
    const criteria_panel::Panels panels = criteria_panel::makePanels(this);
    m_criteriaPanel = panels.criteria;
    m_resultsPanel = panels.results;
    buildCriteria(m_criteriaPanel);
    buildResults(m_resultsPanel);
    // The caller's mark is kept in a hidden label.
    m_memory = screen_parts::hiddenLabel(this, QStringLiteral("lblMemory"), callerMark);
    letListGrow(m_list);
}

void VehicleSearchScreen::buildCriteria(QWidget* panel) {
    const criteria_panel::Parts parts = criteria_panel::build(panel, kPlaces);
    m_criteria = parts.fields;
    m_wait = parts.wait;
    m_count = parts.count;

    // The chassis number, whole or in part, in a row of its own under the ten criteria; the wait
    // line moves down between the buttons to make room.
    screen_parts::label(panel, QStringLiteral("lblCampo11"), QRect(168, 422, 320, 22), QStringLiteral("Telaio:"),
                        {fonts::verdana(12), QColor(0x10, 0x28, 0x5F)});
    m_chassis = new QLineEdit(panel);
    m_chassis->setObjectName(QStringLiteral("txtTelaio"));
    m_chassis->setFont(fonts::verdana(12, QFont::Bold));
    m_chassis->setGeometry(168, 450, 320, 22);
    addFocusFrame(m_chassis, 4)->setObjectName(QStringLiteral("effCampo11"));
    // Tab moves from the last criterion to the chassis field, and Return on the chassis field goes
    // back to the first criterion.
    setTabOrder(m_criteria.last(), m_chassis);
    chainReturn({m_chassis, m_criteria.first()}, false);
    // Moves the wait line down to make room for the chassis row.
    m_wait->setGeometry(180, 490, 473, 24);

    connect(parts.close, &QPushButton::clicked, this, &QWidget::close);
    connect(parts.search, &QPushButton::clicked, this, &VehicleSearchScreen::search);
}

void VehicleSearchScreen::buildResults(QWidget* panel) {
    criteria_panel::resultsBanner(panel, QStringLiteral("SCHEDE VEICOLI TROVATE"));
    m_findText = new QLineEdit(panel);
    m_findText->setObjectName(QStringLiteral("txtTrova"));
    m_findText->setFont(fonts::verdana(12, QFont::Bold));
    m_findText->setGeometry(16, 114, 593, 28);
    auto* find = screen_parts::dialogButton(panel, QStringLiteral("btnTrova"), QRect(620, 112, 161, 32),
                                            QStringLiteral("Trova"));

    m_list = new ResultList(panel);
    m_list->setGeometry(16, 152, 801, 273);
    // FindInList shares m_lastSearch with this screen, and showEvent clears it.
    new FindInList(m_ctx, m_list, m_findText, find, m_lastSearch, this);
    connect(m_list, &ResultList::rowChosen, this, &VehicleSearchScreen::handOver);

    criteria_panel::resultsHint(panel);
    m_found = screen_parts::label(panel, QStringLiteral("lblTrovate"), QRect(180, 492, 473, 22),
                                  QStringLiteral("Il presente riepilogo contiene 0 schede"),
                                  criteria_panel::noticeLook());

    auto* close = screen_parts::dialogButton(panel, QStringLiteral("btnChiudi"), QRect(8, 486, 161, 32),
                                             QStringLiteral("Chiudi"));
    auto* print = screen_parts::dialogButton(panel, QStringLiteral("btnStampa"), QRect(664, 486, 161, 32),
                                             QStringLiteral("Stampa"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, &VehicleSearchScreen::print);
}

void VehicleSearchScreen::showEvent(QShowEvent* event) {
    DialogScreen::showEvent(event);
    // Spontaneous show events come from the window system, for instance a restore; only a show by
    // the program resets the find state, the selection and the focus.
    if (event->spontaneous())
        return;
    m_lastSearch.clear();
    m_list->selectRow(0);
    m_findText->clear();
    m_criteria.first()->setFocus();
}

void VehicleSearchScreen::closeEvent(QCloseEvent* event) {
    // Clearing the rows on close means the next opening starts with an empty list.
    m_list->clearRows();
    m_wait->hide();
    DialogScreen::closeEvent(event);
}

void VehicleSearchScreen::search() {
    std::array<QString, 10> texts;
    for (int i = 0; i < 10; ++i)
        texts[static_cast<std::size_t>(i)] = m_criteria[i]->text();
    const vehicle_search::Criteria criteria(texts);
    // The count includes the chassis criterion: with Marca and Telaio filled it shows 2.
    m_count->setText(QString::number(criteria.setCount() + (text::isBlank(m_chassis->text()) ? 0 : 1)));
    m_wait->show();
    // repaint draws the wait line at once, because the scan below runs before control returns to
    // the event loop.
    m_wait->repaint();

    std::vector<QString> rows;
    try {
        const vehicle_search::ChassisCriterion chassis(
            m_chassis->text(), text::isBlank(m_chassis->text()) ? FullVins() : FullVins::load(m_ctx.stores()));
        const std::unique_ptr<RecordStore> file = m_ctx.stores().vehicles();
        m_list->clearRows();
        vehicle_search::collect(*file, criteria, rows, parallel_work::defaultWorkers(), chassis);
        file->close();
    } catch (const RecordFileError& e) {
        m_list->setRows(std::move(rows)); // what was found before the failure stays listed
        m_wait->hide();
        m_ctx.dialogs->notice(this, NoticeKind::Error,
                              shared_messages::storageFailure(e, shared_messages::accessFailureIn(m_ctx.programDir)));
        return;
    }
    // On success the results replace the criteria panel, and focus goes to the find field.
    m_list->setRows(std::move(rows));
    m_list->finishFill();
    m_found->setText(
        QStringLiteral("Il presente riepilogo contiene %1").arg(shared_messages::cardCount(m_list->count())));
    m_wait->hide();
    m_resultsPanel->show();
    m_criteriaPanel->hide();
    m_findText->clear();
    m_findText->setFocus();
}

void VehicleSearchScreen::handOver() {
    RowHandOver how;
    how.open = [this] { return m_ctx.stores().vehicles(); };
    how.rowOf = [](QByteArrayView record) { return vehicle_search::row(record); };
    // The shared flag outlives the copies of both lambdas and records whether a card was taken, so
    // afterClose runs only when one was.
    auto taken = std::make_shared<bool>(false);
    how.handOver = [this, taken](RecordId id, QByteArrayView record) {
        // A sink without take still marks the card as taken.
        if (m_sink.take)
            m_sink.take(F::decode(record), id);
        *taken = true;
    };
    how.afterClose = [this, taken] {
        if (*taken && m_sink.afterClose)
            m_sink.afterClose();
    };
    handOverByRow(this, *m_list, how);
}

void VehicleSearchScreen::print() {
    // Prints the list texts as they are shown now.
    printList(m_ctx, this, kTitle, m_list->texts());
}
