/*
 * A table model over the due rows. setRows replaces the whole list inside a model reset. text
 * gives each column's string and serves both the view's display role and printedLine. An overdue
 * row colours only its remaining-time cell. The headings and printed widths follow the Column
 * order.
 */
#include "maintenance/due_maintenance_model.h"

#include "maintenance/maintenance_texts.h"

#include <QColor>

namespace {

const char* const kHeadings[] = {"Targa", "Voce", "Scadenza", "Mancano"};
// Widths for the first three columns only; printedLine appends the last column unpadded.
const int kPrintedWidths[] = {12, 30, 18};

} // namespace

DueMaintenanceModel::DueMaintenanceModel(QObject* parent) : QAbstractTableModel(parent) {}

void DueMaintenanceModel::setRows(QList<DueMaintenanceRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int DueMaintenanceModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DueMaintenanceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString DueMaintenanceModel::text(int row, int column) const {
    // row must be within m_rows; it is not checked here.
    const DueMaintenanceRow& r = m_rows[row];
    switch (column) {
    case Plate:
        return r.plate;
    case Item:
        return r.item;
    case DueDate:
        return maintenance_texts::dueDate(r.dueDate, r.projected);
    case Remaining:
        return due_maintenance::remainingText(r);
    }
    return {};
}

QVariant DueMaintenanceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::ForegroundRole && index.column() == Remaining && m_rows[index.row()].overdue)
        return QColor(0xB2, 0x22, 0x22);
    return {};
}

QVariant DueMaintenanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(kHeadings[section]);
    return {};
}

QString DueMaintenanceModel::printedLine(int row) const {
    QString line;
    for (int c = 0; c < Remaining; ++c)
        line += text(row, c).left(kPrintedWidths[c] - 1).leftJustified(kPrintedWidths[c]);
    return line + text(row, Remaining);
}
