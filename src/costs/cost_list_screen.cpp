/*
 * Lays out the results area that the unpaid list and the cost search share, and answers its
 * commands. buildResults places the find field, the ResultList, the total label and the buttons,
 * and wires find, double-click hand-over, close and print. Subclasses fill m_list and then call
 * showTotal. handOver rebuilds each stored entry's row with the positions readVoided last loaded,
 * so a voided entry matches only a row that carries the voided mark. Closing the window empties
 * the list.
 */
#include "costs/cost_list_screen.h"
#include "ui/fonts.h"

#include "app/app_context.h"
#include "costs/cost_list.h"
#include "costs/cost_record.h"
#include "costs/voided_costs.h"
#include "lists/criteria_panel.h"
#include "lists/find_in_list.h"
#include "lists/list_printout.h"
#include "lists/result_list.h"
#include "lists/row_hand_over.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "ui/focus_frame.h"
#include "ui/screen_parts.h"
#include "ui/screen_sizes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CostListScreen::CostListScreen(AppContext& ctx, QWidget* opener, const QString& name, const QString& caption,
                               const QString& printTitle, int year)
    : DialogScreen(ctx, opener, name, caption, Window::FixedCentred, screen_sizes::kListWindow),
      m_printTitle(printTitle), m_year(year) {
    setGradient(QColor(0x46, 0x82, 0xB4));
}

void CostListScreen::buildResults(QWidget* panel, const QString& banner) {
    criteria_panel::resultsBanner(panel, banner);
    screen_parts::picture(panel, QStringLiteral("imgLente"), QRect(16, 113, 30, 30),
                          art::glyph(QSize(30, 30), art::Glyph::Find));

    m_findText = new QLineEdit(panel);
    m_findText->setObjectName(QStringLiteral("txtTrova"));
    m_findText->setFont(fonts::verdana(12, QFont::Bold));
    m_findText->setGeometry(56, 114, 553, 28);
    addFocusFrame(m_findText, 4);
    auto* find = screen_parts::dialogButton(panel, QStringLiteral("btnTrova"), QRect(620, 112, 161, 32),
                                            QStringLiteral("Trova"));

    m_list = new ResultList(panel);
    m_list->setGeometry(16, 152, 801, 273);
    m_list->keepInView(ResultList::kWholeRow); // the amount ends each row
    // The same mark that cost_list::row appends to voided entries, so the list can tell those rows
    // by their text.
    m_list->rows()->setStruckMarker(cost_list::voidedMark());
    // Parented to the screen, so the find helper lasts as long as the window; it is given
    // m_lastSearch to work with.
    new FindInList(m_ctx, m_list, m_findText, find, m_lastSearch, this);
    connect(m_list, &ResultList::rowChosen, this, &CostListScreen::handOver);

    criteria_panel::resultsHint(panel);

    auto* close = screen_parts::dialogButton(panel, QStringLiteral("btnChiudi"), QRect(8, 486, 161, 32),
                                             QStringLiteral("Chiudi"));
    auto* print = screen_parts::dialogButton(panel, QStringLiteral("btnStampa"), QRect(664, 486, 161, 32),
                                             QStringLiteral("Stampa"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(print, &QPushButton::clicked, this, &CostListScreen::print);
    // Between the two buttons: what the listed entries add up to.
    m_total = screen_parts::label(panel, QStringLiteral("lblTotale"), QRect(180, 486, 474, 32), {},
                                  {fonts::verdana(12, QFont::Bold), Qt::black, Qt::AlignCenter});
}

void CostListScreen::showTotal() {
    // totalOf adds the amounts that end the rows and skips voided ones: rows ending "10,00" and
    // "5,5" show "Totale: € 15,50".
    m_total->setText(QStringLiteral("Totale: € %1").arg(cost_list::totalOf(m_list->texts())));
}

void CostListScreen::forgetFind() {
    m_lastSearch.clear();
    m_findText->clear();
}

void CostListScreen::handOver() {
    // handOverByRow gets three callbacks: how to open the year, how to rebuild a stored entry's
    // row, and what to do with each entry whose row equals the chosen one.
    RowHandOver how;
    how.open = [this] { return openYear(); };
    // A voided entry's row never equals a live one's, even where the list leaves it out.
    how.rowAt = [this](qint64 position, QByteArrayView record) { return cost_list::row(record, position, m_voided); };
    how.handOver = [this](qint64 position, QByteArrayView record) {
        // Decoded in full only when the entry is handed over; the scan compares rows built from
        // the raw bytes.
        emit entryChosen(TSchedaCosto::decode(record), position);
    };
    handOverByRow(this, *m_list, how);
}

std::unique_ptr<RecordStore> CostListScreen::openYear() const {
    // Each call opens a new store that the caller owns; nothing is kept open between events.
    return m_ctx.stores().costYear(m_year);
}

const QSet<qint64>& CostListScreen::readVoided() {
    // Reloads the voided entries from storage on every call and replaces the set held before.
    m_voided = VoidedCosts::load(m_ctx.stores()).voidedIn(m_year);
    return m_voided;
}

void CostListScreen::print() {
    printList(m_ctx, this, m_printTitle, m_list->texts());
}

void CostListScreen::closeEvent(QCloseEvent* event) {
    // Emptied before the base close, so a closed window holds no rows.
    m_list->clearRows();
    DialogScreen::closeEvent(event);
}
