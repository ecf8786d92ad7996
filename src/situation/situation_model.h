#pragma once

#include "situation/situation.h"

#include <QAbstractTableModel>

#include <vector>

// A grid whose rows the user orders by a column: the selection follows its rows.
class SortableTableModel : public QAbstractTableModel {
    Q_OBJECT
protected:
    using QAbstractTableModel::QAbstractTableModel;
    // Reports the new order to the views; `newRowOf[old]` is where each row went.
    void rowsMoved(const std::vector<std::size_t>& newRowOf);
};

// The rows of the Situazione, in the order the user sorted them by a column.
class SituationModel : public SortableTableModel {
    Q_OBJECT
public:
    enum Column { KindColumn, Plate, Vehicle, What, Date, Detail, Amount, ColumnCount };

    explicit SituationModel(QObject* parent = nullptr);

    void setItems(std::vector<situation::Item> items);
    const situation::Item& item(int row) const { return m_items[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString text(int row, int column) const;

private:
    std::vector<situation::Item> m_items;
};

// What each vehicle has due and owes, by plate unless sorted otherwise.
class VehicleTotalsModel : public SortableTableModel {
    Q_OBJECT
public:
    enum Column { Plate, Vehicle, Due, Unpaid, Amount, ColumnCount };

    explicit VehicleTotalsModel(QObject* parent = nullptr);

    void setTotals(std::vector<situation::VehicleTotal> totals);
    const situation::VehicleTotal& total(int row) const { return m_totals[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString text(int row, int column) const;

private:
    std::vector<situation::VehicleTotal> m_totals;
};
