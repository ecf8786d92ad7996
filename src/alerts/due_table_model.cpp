/*
 * Merges the card deadlines and the plan items into one five-column table model. m_rows holds only
 * a flag and an index per row, which point into the two kept lists. The cell text is built on each
 * request through text(). data() serves that text and a red foreground for rows already passed,
 * and rowText joins a row's cells into one line.
 */
#include "alerts/due_table_model.h"

#include "app/formats.h"
#include "maintenance/maintenance_texts.h"

#include <QColor>
#include <QStringList>

#include <algorithm>

DueTableModel::DueTableModel(alerts::DueList due, const QDate& today, DueMaintenance maintenance, QObject* parent)
    : QAbstractTableModel(parent), m_due(std::move(due)), m_today(today), m_maintenance(std::move(maintenance)) {
    m_rows.reserve(m_due.items.size() + std::size_t(m_maintenance.rows.size()));
    // Card deadlines are pushed first and plan items after, which is what lets the stable sort
    // keep deadlines ahead on a shared date.
    for (std::size_t i = 0; i < m_due.items.size(); ++i)
        m_rows.push_back({false, int(i)});
    for (qsizetype i = 0; i < m_maintenance.rows.size(); ++i)
        m_rows.push_back({true, int(i)});
    // Both lists come soonest first; on one day the card deadlines come first.
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](const Row& a, const Row& b) {
        return dateOf(a.maintenance, a.index) < dateOf(b.maintenance, b.index);
    });
}

QDate DueTableModel::dateOf(bool maintenance, int index) const {
    if (!maintenance)
        return m_due.items[std::size_t(index)].date;
    // Passed by km with no pace to date it: as urgent as today.
    const QDate date = m_maintenance.rows[index].dueDate;
    return date.isValid() ? date : m_today;
}

int DueTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString DueTableModel::text(int row, int column) const {
    const Row& r = m_rows[std::size_t(row)];
    if (r.maintenance) {
        const DueMaintenanceRow& m = m_maintenance.rows[r.index];
        switch (column) {
        case Plate:
            return m.plate;
        case Vehicle:
            // When no vehicle lookup was supplied, the column is blank.
            return m_maintenance.vehicle ? m_maintenance.vehicle(m.cardId) : QString();
        case Kind:
            return m.item;
        case Date:
            return maintenance_texts::dueDate(m.dueDate, m.projected);
        case When:
            return due_maintenance::remainingText(m);
        }
        return {};
    }
    const alerts::DueItem& item = m_due.items[std::size_t(r.index)];
    switch (column) {
    case Plate:
        return m_due.plate(item);
    case Vehicle:
        return m_due.makeAndModel(item);
    case Kind:
        return QString::fromLatin1(deadlines::setup(item.kind).name);
    case Date:
        return formats::date(item.date);
    case When:
        return alerts::whenDue(item.date, m_today);
    }
    return {};
}

QVariant DueTableModel::data(const QModelIndex& index, int role) const {
    // Indexes beyond the row count give an empty value rather than reading past m_rows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    // What has already passed stands out from what is still to come.
    const Row& r = m_rows[std::size_t(index.row())];
    // A plan item counts as passed by its own overdue flag. A card deadline counts as passed only
    // if it is strictly before today, so one due today is not red.
    const bool passed = r.maintenance ? m_maintenance.rows[r.index].overdue : dateOf(false, r.index) < m_today;
    // Only the foreground role gets a value; every other role, and every row not passed, gives an
    // empty value.
    if (role == Qt::ForegroundRole && passed)
        return QColor(0xB0, 0x10, 0x10);
    return {};
}

QVariant DueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles follow the Column enum order. A section outside 0..4 gives an empty value.
    static const char* const titles[] = {"Targa", "Marca e modello", "Scadenza", "Data", "Quando"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

QString DueTableModel::rowText(int row) const {
    QStringList cells;
    for (int c = 0; c < ColumnCount; ++c)
        cells.append(text(row, c));
    return cells.join(QStringLiteral(" | "));
}
