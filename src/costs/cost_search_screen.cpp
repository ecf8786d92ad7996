/*
 * Builds the cost search screen on CostListScreen, with a criteria panel of ten text fields and a
 * results panel. search reads the ten texts in kCriteria order and turns them into FieldCriteria
 * through cost_list::searchCriteria. It shows how many criteria are set and a wait label, then
 * scans the year file for matching rows, passing on what readVoided returns. On success the
 * results panel takes the criteria panel's place and focus moves to the find box. On a file error
 * the wait label is hidden, an access-failure message appears and the criteria panel stays up.
 */
#include "costs/cost_search_screen.h"
#include "ui/fonts.h"

#include "app/app_context.h"
#include "costs/cost_list.h"
#include "costs/cost_record.h"
#include "lists/criteria_panel.h"
#include "lists/result_list.h"
#include "storage/storage.h"
#include "ui/shared_messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// In the order of cost_list::kSearchFields; shown two to a row.
const std::array<criteria_panel::Criterion, 10> kCriteria = {{
    {"txtData", "lblCampo01", "Data saldo (gg/mm/aaaa):", "effCampo01"},
    {"txtCausale", "lblCampo02", "Causale pagamento:", "effCampo02"},
    {"txtConducente", "lblCampo03", "Conduttore o responsabile:", "effCampo03"},
    {"txtPagatore", "lblCampo04", "Pagatore:", "effCampo04"},
    {"txtBeneficiario", "lblCampo05", "Beneficiario:", "effCampo05"},
    {"txtTarga", "lblCampo06", "Targa veicolo:", "effCampo06"},
    {"txtMarca", "lblCampo07", "Marca:", "effCampo07"},
    {"txtModello", "lblCampo08", "Modello:", "effCampo08"},
    {"txtDescrizione", "lblCampo09", "Descrizione costi:", "effCampo09"},
    {"txtNote", "lblCampo10", "Note:", "effCampo10"},
}};

} // namespace

CostSearchScreen::CostSearchScreen(AppContext& ctx, QWidget* opener, const QString& callerMark, int year)
    : CostListScreen(ctx, opener, QStringLiteral("frmTrovaCosti"), QStringLiteral(" Trova costi sostenuti in archivio"),
                     QStringLiteral("Riepilogo costi sostenuti"), year) {
    const criteria_panel::Panels panels = criteria_panel::makePanels(this);
    m_criteriaPanel = panels.criteria;
    m_resultsPanel = panels.results;
    buildCriteria(m_criteriaPanel);
    buildResults(m_resultsPanel, QStringLiteral("COSTI SOSTENUTI TROVATI"));
    // Starts at zero cards; search rewrites the text with the real count once rows are listed.
    m_found = screen_parts::label(m_resultsPanel, QStringLiteral("lblTrovate"), QRect(180, 492, 473, 22),
                                  QStringLiteral("Il presente riepilogo contiene 0 schede"),
                                  criteria_panel::noticeLook());
    // Keeps the caller mark passed in by the opener, on a label that is not shown.
    m_memory = screen_parts::hiddenLabel(m_resultsPanel, QStringLiteral("lblMemory"), callerMark);
    // The count holds the bottom centre here: the total goes between it and the list's hint.
    m_total->setGeometry(180, 456, 473, 26);
    letListGrow(m_list);
}

void CostSearchScreen::buildCriteria(QWidget* panel) {
    // search reads m_criteria by index 0 to 9 and feeds the texts to cost_list::searchCriteria, so
    // the fields must come back in the order of kCriteria.
    const criteria_panel::Parts parts = criteria_panel::build(panel, kCriteria);
    m_criteria = parts.fields;
    m_wait = parts.wait;
    m_count = parts.count;
    connect(parts.close, &QPushButton::clicked, this, &QWidget::close);
    connect(parts.search, &QPushButton::clicked, this, &CostSearchScreen::search);
}

void CostSearchScreen::showEvent(QShowEvent* event) {
    CostListScreen::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window;
    // skipping them keeps the find state and focus where the user left them.
    if (event->spontaneous())
        return;
    // Each programmatic show clears any earlier find and starts typing in the first criterion, the
    // date.
    forgetFind();
    m_criteria.first()->setFocus();
}

void CostSearchScreen::closeEvent(QCloseEvent* event) {
    // The wait label shown by search is hidden before the base class handles the close.
    m_wait->hide();
    CostListScreen::closeEvent(event);
}

void CostSearchScreen::search() {
    std::array<QString, 10> texts;
    // The 10 matches both kCriteria and the texts array; a criterion added to one must be added to
    // all three.
    for (int i = 0; i < 10; ++i)
        texts[static_cast<std::size_t>(i)] = m_criteria[i]->text();
    const FieldCriteria criteria = cost_list::searchCriteria(texts);
    // The count is shown before the scan, so it is visible while the wait label is up.
    m_count->setText(QString::number(criteria.setCount()));
    m_wait->show();
    // The scan below blocks the event loop, so the label is painted now; a plain update would only
    // paint after the search ends.
    m_wait->repaint();

    std::vector<QString> rows;
    try {
        const std::unique_ptr<RecordStore> file = openYear();
        // Cleared only once the year file has opened, so a failed open leaves the earlier list
        // untouched.
        m_list->clearRows();
        cost_list::collect(*file, criteria, readVoided(), rows);
        file->close();
    } catch (const RecordFileError&) {
        m_wait->hide();
        m_ctx.dialogs->message(this, shared_messages::accessFailureIn(m_ctx.programDir));
        return;
    }
    // The list gets the rows only after the file is closed, and finishFill runs on this path only.
    m_list->setRows(std::move(rows));
    m_list->finishFill();
    m_found->setText(
        QStringLiteral("Il presente elenco contiene %1.").arg(shared_messages::cardCount(m_list->count())));
    // Swaps the panels only after the list, count and total are all set.
    showTotal();
    m_resultsPanel->show();
    m_criteriaPanel->hide();
    m_findText->clear();
    m_findText->setFocus();
}
