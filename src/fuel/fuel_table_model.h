#pragma once

#include "fuel/fuel_entry.h"

#include <QAbstractTableModel>
#include <QList>

#include <optional>

// A vehicle's fill-ups for the fuel dialog's grid, newest first, each with the l/100 km of the
// stretch its full tank closes.
class FuelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Km, Litres, Amount, Full, Consumption, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // `ordered` in travel order, `figures` parallel to it.
    void setEntries(const QList<FuelEntry>& ordered, const QList<std::optional<double>>& figures);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        FuelEntry entry;
        std::optional<double> figure;
    };
    QList<Row> m_rows;
};
