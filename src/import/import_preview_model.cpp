/*
 * Holds the parsed table as the preview grid's editable data, with the row number and problems
 * columns placed before the file's own columns. The owner passes a whole mapping and Check through
 * setCheck, which resets the model, or passes one row's new result through setRowCheck after an
 * edit. An edit made through setData changes the held table and emits rowEdited, so the owner can
 * check that row again. data shows each mapped cell as import_rules::storedValue would store it,
 * and falls back to the raw text.
 */
#include "import/import_preview_model.h"

#include <QColor>

#include <algorithm>

ImportPreviewModel::ImportPreviewModel(const import_rules::Target& target, csv::Table table, QString year,
                                       QObject* parent)
    : QAbstractTableModel(parent), m_target(target), m_table(std::move(table)), m_year(std::move(year)) {
    // The file-column count is the widest of the header and every row, so ragged rows still get
    // cells: a 3-name header with one 5-field row gives 5 file columns and 7 grid columns.
    m_columns = static_cast<int>(m_table.header.size());
    for (const csv::Row& row : m_table.rows)
        m_columns = std::max(m_columns, static_cast<int>(row.fields.size()));
}

void ImportPreviewModel::setCheck(const QList<int>& mapping, const import_rules::Check& check) {
    // A reset is needed because a new mapping changes every header and the display of every mapped
    // cell.
    beginResetModel();
    m_mapping = mapping;
    m_rowProblems = check.rowProblems;
    endResetModel();
}

void ImportPreviewModel::setRowCheck(int row, const import_rules::Check& check) {
    // Expects an earlier setCheck to have sized m_rowProblems; value() yields an empty list when
    // `check` has no entry for the row.
    m_rowProblems[row] = check.rowProblems.value(row);
    // The whole row is signalled because the problem tint covers every column, not only the edited
    // cell.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_table.rows.size());
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFirstFileColumn + m_columns;
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const csv::Row& row = m_table.rows[index.row()];
    // Empty until setCheck runs, so no row is tinted before the first check.
    const QStringList problems = m_rowProblems.value(index.row());
    if (role == Qt::BackgroundRole)
        return problems.isEmpty() ? QVariant() : QVariant(QColor(0xFF, 0xE4, 0xE1));
    if (role == Qt::ToolTipRole && index.column() == kProblemsColumn && !problems.isEmpty())
        return problems.join(u'\n');
    // Negative for the two leading columns, which carry no file text.
    const int column = index.column() - kFirstFileColumn;
    // The editor starts from the text as the file held it, not from its stored form.
    if (role == Qt::EditRole && column >= 0)
        return row.fields.value(column);
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == kRowColumn)
        return row.sheetRow;
    if (index.column() == kProblemsColumn)
        return problems.join(QStringLiteral("; "));
    // value() yields an empty string for a row shorter than the widest one.
    const QString raw = row.fields.value(column);
    // Only the visible cells are worked out, so a large file costs nothing here.
    if (const int field = m_mapping.value(column, import_rules::kNotImported); field != import_rules::kNotImported)
        if (const auto stored = import_rules::storedValue(m_target, field, raw, m_year))
            return *stored;
    // Line breaks inside a cell would make the row tall; the grid shows one line.
    return raw.simplified();
}

bool ImportPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int column = index.column() - kFirstFileColumn;
    if (!index.isValid() || role != Qt::EditRole || column < 0)
        return false;
    QStringList& fields = m_table.rows[index.row()].fields;
    // A row shorter than the grid is padded with empty fields, so that a cell past its end can be
    // filled.
    while (fields.size() <= column)
        fields.append(QString());
    // An unchanged text reports no change, which avoids a needless rowEdited and recheck.
    if (fields[column] == value.toString())
        return false;
    fields[column] = value.toString();
    emit dataChanged(index, index);
    emit rowEdited(index.row());
    return true;
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    // Only the file columns can be edited; the row number and problems stay read-only.
    return index.column() >= kFirstFileColumn ? base | Qt::ItemIsEditable : base;
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == kRowColumn)
        return QStringLiteral("Riga");
    if (section == kProblemsColumn)
        return QStringLiteral("Problemi");
    const int column = section - kFirstFileColumn;
    const int field = m_mapping.value(column, import_rules::kNotImported);
    const QString to = field == import_rules::kNotImported ? QStringLiteral("(non importata)")
                                                           : m_target.fields[static_cast<std::size_t>(field)].name;
    // Gives, for example, "Importo\n→ Importo in euro"; a column that only some rows reach gets an
    // empty file name.
    return m_table.header.value(column) + QStringLiteral("\n→ ") + to;
}
