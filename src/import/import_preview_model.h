#pragma once

#include "import/csv_table.h"
#include "import/import_rules.h"

#include <QAbstractTableModel>

// The preview grid: the row number a spreadsheet program shows, the row's problems, then the
// file's columns, each headed by the field it goes to. A cell shows its value as it will be
// stored (a date as dd/mm/yyyy, an amount with its cents), or as read when it cannot be stored;
// a cell can be corrected in place.
class ImportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kRowColumn = 0;
    static constexpr int kProblemsColumn = 1;
    static constexpr int kFirstFileColumn = 2;

    ImportPreviewModel(const import_rules::Target& target, csv::Table table, QString year, QObject* parent);

    const csv::Table& table() const { return m_table; }

    void setCheck(const QList<int>& mapping, const import_rules::Check& check);
    // After one row was checked again: its problems changed.
    void setRowCheck(int row, const import_rules::Check& check);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void rowEdited(int row);

private:
    const import_rules::Target& m_target;
    csv::Table m_table;
    QString m_year;
    QList<int> m_mapping;
    QList<QStringList> m_rowProblems;
    int m_columns = 0;
};
