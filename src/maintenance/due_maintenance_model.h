#pragma once

#include "maintenance/due_maintenance.h"

#include <QAbstractTableModel>

// The rows of "Manutenzioni in scadenza": plate, item, due date and what remains.
class DueMaintenanceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Plate, Item, DueDate, Remaining, ColumnCount };

    explicit DueMaintenanceModel(QObject* parent = nullptr);

    void setRows(QList<DueMaintenanceRow> rows);
    const QList<DueMaintenanceRow>& dueRows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString text(int row, int column) const;
    // The row in fixed-width columns, as the printout lists it.
    QString printedLine(int row) const;

private:
    QList<DueMaintenanceRow> m_rows;
};
