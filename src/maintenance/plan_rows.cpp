/*
 * Builds the rows of a vehicle's plan and serves them to the screen's two grids. planRowsOf adds
 * each card deadline the plan lacks, works out each item's due state from the km trend and the
 * card's dates, and sorts the items soonest first. PlanModel shows those rows and
 * ServiceHistoryModel shows the history; each replaces its whole content on setRows with a model
 * reset.
 */
#include "maintenance/plan_rows.h"

#include "maintenance/due_maintenance.h"
#include "maintenance/maintenance_texts.h"
#include "maintenance/ready_items.h"
#include "maintenance/record_text.h"

#include <QColor>

#include <algorithm>

namespace {

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

QList<PlanRow> planRowsOf(QList<MaintenanceItem> items, qint64 cardId, const TSchedaVeicolo* card,
                          const km_projection::Trend& trend, const QDate& today) {
    // Without a card the plate is empty, and every card-deadline date below is invalid.
    const QString plate = card ? (*card)[TSchedaVeicolo::Targa] : QString();
    // The card's deadlines stand in the plan even before the plan holds them.
    for (const ready_items::ReadyItem& r : ready_items::all()) {
        if (r.cardDeadline == CardDeadline::None)
            continue;
        // A card deadline missing from the plan is added from its ready item, so each deadline
        // shows once whether it is stored or not.
        if (std::none_of(items.cbegin(), items.cend(),
                         [&](const MaintenanceItem& i) { return i.cardDeadline == r.cardDeadline; }))
            items.append(ready_items::makeItem(r, cardId, plate));
    }
    const auto cardDate = [card](CardDeadline deadline) {
        const auto field = card_deadline::field(deadline);
        // A deadline with no card field, or no card at all, gets an invalid date.
        return field && card ? record_text::dateOf((*card)[*field]) : QDate();
    };
    QList<PlanRow> rows;
    for (const MaintenanceItem& item : items)
        rows.append({item, dueStateOf(item, trend, cardDate(item.cardDeadline), today)});
    // Valid dates come first, earliest first; items with no due date keep their plan order at the
    // end, because stable_sort keeps ties in place. Example: 10/05, none, 02/03 sorts to 02/03,
    // 10/05, none.
    std::stable_sort(rows.begin(), rows.end(), [](const PlanRow& a, const PlanRow& b) {
        const QDate& x = a.state.effectiveDate;
        const QDate& y = b.state.effectiveDate;
        return x.isValid() && (!y.isValid() || x < y);
    });
    return rows;
}

void PlanModel::setRows(QList<PlanRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int PlanModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString PlanModel::text(int row, int column) const {
    const PlanRow& r = m_rows[row];
    switch (column) {
    case Item:
        return r.item.name;
    case Interval:
        return maintenance_texts::interval(r.item.everyKm, r.item.monthsNow());
    case LastDone: {
        // "mai" also covers an item without a valid last date, even when a km is set.
        if (r.item.sinceStart || !r.item.lastDate.isValid())
            return QStringLiteral("mai");
        QString s = dateText(r.item.lastDate);
        if (r.item.lastKm >= 0)
            s += QStringLiteral(", ") + maintenance_texts::km(r.item.lastKm);
        return s;
    }
    case NextDue:
        // byKm marks the date as projected from kilometres, so it is shown with "circa".
        return maintenance_texts::dueDate(r.state.effectiveDate, r.state.byKm);
    case Remaining: {
        // The due state is copied into a DueMaintenanceRow so that remainingText words it.
        DueMaintenanceRow due;
        due.kmLeft = r.state.kmLeft;
        due.daysLeft = r.state.daysLeft;
        due.overdue = r.state.overdue;
        due.projected = r.state.byKm;
        // The text is built only when there is a due date or kmLeft tests true; otherwise the cell
        // stays blank.
        return r.state.effectiveDate.isValid() || due.kmLeft ? due_maintenance::remainingText(due) : QString();
    }
    }
    return {};
}

QVariant PlanModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    // Only the Remaining column is coloured: red when overdue, orange when within the lead;
    // overdue is checked first, so red takes precedence.
    if (role == Qt::ForegroundRole && index.column() == Remaining) {
        const DueState& s = m_rows[index.row()].state;
        if (s.overdue)
            return QColor(0xB2, 0x22, 0x22);
        if (s.withinLead)
            return QColor(0xC0, 0x60, 0x00);
    }
    return {};
}

QVariant PlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const headings[] = {"Voce", "Intervallo", "Ultima volta", "Prossima", "Mancano"};
    // Headings are indexed by section, so their order must follow the column numbers.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(headings[section]);
    return {};
}

void ServiceHistoryModel::setRows(QList<ServiceRecord> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ServiceHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ServiceHistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ServiceHistoryModel::text(int row, int column) const {
    const ServiceRecord& r = m_rows[row];
    switch (column) {
    case Date:
        return dateText(r.date);
    case Item:
        return r.itemName;
    case Km:
        // A km below 0 means unknown and shows blank; the amount is shown as stored text, after a
        // euro sign.
        return r.km >= 0 ? maintenance_texts::km(r.km) : QString();
    case Amount:
        return r.amount.isEmpty() ? QString() : QStringLiteral("€ ") + r.amount;
    case Note:
        return r.note;
    }
    return {};
}

QVariant ServiceHistoryModel::data(const QModelIndex& index, int role) const {
    // History cells give display text only, with no colours.
    if (index.isValid() && role == Qt::DisplayRole)
        return text(index.row(), index.column());
    return {};
}

QVariant ServiceHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const headings[] = {"Data", "Voce", "Km", "Importo", "Note"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(headings[section]);
    return {};
}
