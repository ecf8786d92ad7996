#pragma once

#include "alerts/due_items.h"
#include "maintenance/due_maintenance.h"

#include <QAbstractTableModel>

#include <functional>

// The plan items due, with the make and model of their cards by card id (decoded only for the
// rows shown: a large fleet has thousands).
struct DueMaintenance {
    QList<DueMaintenanceRow> rows;
    std::function<QString(qint64 cardId)> vehicle;
};

// The reminder's rows: plate, make and model, which deadline or maintenance item, its date and
// how far it is; the card deadlines and the plan items together, soonest first.
class DueTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Plate, Vehicle, Kind, Date, When, ColumnCount };

    DueTableModel(alerts::DueList due, const QDate& today, DueMaintenance maintenance = {}, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The row as one line of text, the columns separated by " | ".
    QString rowText(int row) const;

private:
    QString text(int row, int column) const;
    // The date the row is sorted and coloured by.
    QDate dateOf(bool maintenance, int index) const;

    // A row is a card deadline (index into m_due.items) or a plan item (index into m_maintenance).
    struct Row {
        bool maintenance;
        int index;
    };

    alerts::DueList m_due;
    QDate m_today;
    DueMaintenance m_maintenance;
    std::vector<Row> m_rows;
};
