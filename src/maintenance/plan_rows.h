#pragma once

#include "maintenance/maintenance_due.h"
#include "maintenance/maintenance_item.h"
#include "maintenance/service_log.h"

#include <QAbstractTableModel>

// One line of a vehicle's plan: the item and where it stands today.
struct PlanRow {
    MaintenanceItem item; // id 0: a card deadline the plan does not hold yet
    DueState state;
};

// A vehicle's plan as it stands today: its items, and the card's deadlines the plan does not hold
// yet, soonest due first. `card` is nullptr when the card cannot be read.
QList<PlanRow> planRowsOf(QList<MaintenanceItem> items, qint64 cardId, const TSchedaVeicolo* card,
                          const km_projection::Trend& trend, const QDate& today);

// The plan grid of the "Manutenzione" screen: item, interval, last done, next due, what remains.
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Item, Interval, LastDone, NextDue, Remaining, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<PlanRow> rows);
    const PlanRow& row(int index) const { return m_rows[index]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QString text(int row, int column) const;

private:
    QList<PlanRow> m_rows;
};

// The history grid: what was done on the vehicle, newest first.
class ServiceHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Item, Km, Amount, Note, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<ServiceRecord> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QString text(int row, int column) const;

private:
    QList<ServiceRecord> m_rows;
};
