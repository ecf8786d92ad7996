/*
 * Lists the unpaid entries of a year file on CostListScreen, using a single results panel and no
 * criteria. Each programmatic show calls fill. fill clears the find state, scans the year through
 * cost_list::collectUnpaid with the voided entries from readVoided, and shows the total.
 */
#include "costs/unpaid_list_screen.h"

#include "costs/cost_list.h"
#include "costs/cost_record.h"
#include "lists/result_list.h"
#include "storage/record_store.h"

#include <QLineEdit>
#include <QShowEvent>

UnpaidListScreen::UnpaidListScreen(AppContext& ctx, QWidget* opener, int year)
    : CostListScreen(ctx, opener, QStringLiteral("frmDaSaldare"), QStringLiteral(" Riepilogo pagamenti da saldare"),
                     QStringLiteral("Riepilogo pagamenti da saldare"), year) {
    auto* panel = new QWidget(this);
    panel->setGeometry(14, 15, 833, 529);
    buildResults(panel, QStringLiteral("PAGAMENTI DA SALDARE"));
    letListGrow(m_list);
}

void UnpaidListScreen::showEvent(QShowEvent* event) {
    CostListScreen::showEvent(event);
    // The list is read again on every programmatic show, so entries saved since the last opening
    // appear.
    if (!event->spontaneous())
        fill();
}

void UnpaidListScreen::fill() {
    forgetFind();
    std::vector<QString> rows;
    try {
        const std::unique_ptr<RecordStore> file = openYear();
        m_list->clearRows();
        cost_list::collectUnpaid(*file, readVoided(), rows);
        file->close();
        m_list->setRows(std::move(rows));
        m_list->finishFill();
    } catch (const RecordFileError&) {
        // This list only displays: it stays silent and shows what it read.
        m_list->setRows(std::move(rows));
    }
    // Runs on both paths, so the total always matches the rows set, even partial ones.
    showTotal();
    m_findText->setFocus();
}
