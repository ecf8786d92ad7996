/*
 * Fills a flat table model for the fuel grid from fill-ups given in travel order, storing them
 * newest first with each one's consumption figure, and answers the view's queries for text,
 * alignment and headers from that stored list.
 */
#include "fuel/fuel_table_model.h"

#include "fuel/fuel_consumption.h"

#include <QFont>

// Walks `ordered` backwards so that row 0 is the latest fill-up. figures.value(i) yields nullopt
// when `figures` is shorter, so ordered A, B, C with figures {nullopt, 5.2} become rows C with no
// figure, B with 5.2 and A with none.
void FuelTableModel::setEntries(const QList<FuelEntry>& ordered, const QList<std::optional<double>>& figures) {
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(ordered.size());
    for (qsizetype i = ordered.size() - 1; i >= 0; --i)
        m_rows.append({ordered[i], figures.value(i)});
    endResetModel();
}

int FuelTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would mean a child of a cell, and this flat table has none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FuelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FuelTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    // Alignment is answered before the display check: Date and Full are centred, and every other
    // column is right-aligned.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == Date || index.column() == Full
                                       ? Qt::AlignCenter
                                       : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Date:
        return fuel_text::dateText(row.entry.date);
    case Km:
        return fuel_text::kmText(row.entry.km);
    case Litres:
        return fuel_text::litresText(row.entry.litres);
    case Amount:
        return row.entry.amount;
    case Full:
        return row.entry.full ? QStringLiteral("Sì") : QStringLiteral("No");
    // A fill-up without a figure shows an empty cell rather than a zero.
    case Consumption:
        return row.figure ? fuel_consumption::figureText(*row.figure) : QString();
    default:
        return {};
    }
}

QVariant FuelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of the Column enum, and a section outside it gets no title.
    static const char* const kTitles[] = {"Data", "Km", "Litri", "Importo (€)", "Pieno", "Consumo"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kTitles[section]) : QVariant();
}
