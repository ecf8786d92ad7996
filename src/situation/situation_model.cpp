/*
 * Exposes a collected situation as two Qt table models, one row per Item and one per VehicleTotal.
 * Each model is replaced whole by setItems or setTotals inside a model reset. Sorting is done in
 * place: sortRows builds one key per row and stable-sorts the rows. rowsMoved then remaps
 * persistent indexes so selections follow their rows, all between layoutAboutToBeChanged and
 * layoutChanged.
 */
#include "situation/situation_model.h"

#include "costs/cost_list.h"
#include "lists/row_order.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using situation::Item;
using situation::Kind;
using situation::VehicleTotal;

// heading() indexes these by section number up to ColumnCount, so their order follows the column
// numbers.
const char* const kItemHeadings[] = {"Tipo", "Targa", "Veicolo", "Voce", "Data", "Dettaglio", "Importo €"};
const char* const kTotalHeadings[] = {"Targa", "Veicolo", "Scadenze", "Da saldare", "Importo €"};

// Rows are compared on keys prepared once per row: a number, or a text in list order.
struct SortKey {
    qint64 number = 0;
    QByteArray text;
    // Numeric keys carry empty text and text keys carry number 0, so each kind of key is decided
    // by its own part alone.
    bool operator<(const SortKey& o) const { return number != o.number ? number < o.number : text < o.text; }
};

constexpr qint64 kLast = std::numeric_limits<qint64>::max();

SortKey textKey(const QString& text) {
    // The prepared keys are compared bytewise by QByteArray's operator<.
    return {0, row_order::key(text)};
}

// Equal keys keep the order the rows had; descending reverses only the keys. Returns where each
// row went.
template <class Row, class KeyOf>
std::vector<std::size_t> sortRows(std::vector<Row>& rows, Qt::SortOrder order, KeyOf keyOf) {
    std::vector<std::pair<SortKey, std::size_t>> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        keys.emplace_back(keyOf(rows[i]), i);
    // Swapping the arguments for descending keeps equal keys equal, so ties stay in their previous
    // order in both directions.
    std::stable_sort(keys.begin(), keys.end(), [order](const auto& a, const auto& b) {
        return order == Qt::AscendingOrder ? a.first < b.first : b.first < a.first;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    std::vector<std::size_t> newRowOf(rows.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // newRowOf maps old row to new: keys [c, a, b] ascending give newRowOf[1] = 0, newRowOf[2]
        // = 1, newRowOf[0] = 2.
        newRowOf[keys[k].second] = k;
        sorted.push_back(std::move(rows[keys[k].second]));
    }
    rows = std::move(sorted);
    return newRowOf;
}

QVariant heading(const char* const* headings, int count, int section, Qt::Orientation orientation, int role) {
    // Only horizontal display text; every other orientation, role or section gets an empty
    // variant.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < count)
        return QString::fromUtf8(headings[section]);
    return {};
}

} // namespace

// Must be called after the rows are reordered and before layoutChanged, while the persistent
// indexes still hold pre-sort rows; the column is kept.
void SortableTableModel::rowsMoved(const std::vector<std::size_t>& newRowOf) {
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.append(index(int(newRowOf[std::size_t(i.row())]), i.column()));
    changePersistentIndexList(before, after);
}

SituationModel::SituationModel(QObject* parent) : SortableTableModel(parent) {}

void SituationModel::setItems(std::vector<Item> items) {
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int SituationModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

int SituationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString SituationModel::text(int row, int column) const {
    const Item& i = item(row);
    switch (column) {
    case KindColumn:
        return situation::kindName(i.kind);
    case Plate:
        return i.plate;
    case Vehicle:
        return i.vehicle;
    case What:
        return i.what;
    case Date:
        return situation::dateText(i);
    case Detail:
        // The payee gets the "a " prefix only on unpaid entries that have one; other kinds show
        // their detail as is.
        return i.kind == Kind::Unpaid && !i.detail.isEmpty() ? QStringLiteral("a ") + i.detail : i.detail;
    case Amount:
        return i.amount;
    }
    return {};
}

QVariant SituationModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() == Amount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Only Date and Detail turn red for an overdue item.
    if (role == Qt::ForegroundRole && item(index.row()).overdue && (index.column() == Detail || index.column() == Date))
        return QColor(0xB2, 0x22, 0x22);
    return {};
}

QVariant SituationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return heading(kItemHeadings, ColumnCount, section, orientation, role);
}

void SituationModel::sort(int column, Qt::SortOrder order) {
    // An out-of-range column is ignored without emitting any layout signal.
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<std::size_t> moved = sortRows(m_items, order, [column](const Item& i) -> SortKey {
        switch (column) {
        case KindColumn:
            // Sorted in the Kind enumeration's order.
            return {int(i.kind), {}};
        case Date:
            // Rows with no date sort after every dated row when ascending.
            return {i.date.isValid() ? i.date.toJulianDay() : kLast, {}};
        case Amount:
            // Amounts are compared in ten-thousandths, 12.5 becoming 125000; rows that are not
            // unpaid get -1 and sort before zero and positive amounts.
            return {i.kind == Kind::Unpaid ? std::llround(i.amountValue * 10000) : -1, {}};
        case Plate:
            return textKey(i.plate);
        case Vehicle:
            return textKey(i.vehicle);
        case What:
            return textKey(i.what);
        default:
            // The default case covers the Detail column and any other column.
            return textKey(i.detail);
        }
    });
    rowsMoved(moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

VehicleTotalsModel::VehicleTotalsModel(QObject* parent) : SortableTableModel(parent) {}

void VehicleTotalsModel::setTotals(std::vector<VehicleTotal> totals) {
    beginResetModel();
    m_totals = std::move(totals);
    endResetModel();
}

int VehicleTotalsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_totals.size());
}

int VehicleTotalsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString VehicleTotalsModel::text(int row, int column) const {
    const VehicleTotal& t = total(row);
    switch (column) {
    case Plate:
        return t.plate;
    case Vehicle:
        return t.vehicle;
    case Due:
        return QString::number(t.due);
    case Unpaid:
        return QString::number(t.unpaid);
    case Amount:
        return cost_list::totalText(t.amount);
    }
    return {};
}

QVariant VehicleTotalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    // Due and every column after it are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= Due)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant VehicleTotalsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return heading(kTotalHeadings, ColumnCount, section, orientation, role);
}

void VehicleTotalsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<std::size_t> moved = sortRows(m_totals, order, [column](const VehicleTotal& t) -> SortKey {
        switch (column) {
        case Due:
            return {t.due, {}};
        case Unpaid:
            return {t.unpaid, {}};
        case Amount:
            // Rounded to ten-thousandths as the totals were, so amounts that print the same
            // compare equal.
            return {std::llround(t.amount * 10000), {}};
        case Vehicle:
            return textKey(t.vehicle);
        default:
            // The default case covers the Plate column, keyed on the plate as displayed rather
            // than on its comparison key.
            return textKey(t.plate);
        }
    });
    rowsMoved(moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
