/*
 * Builds the grid each maintenance screen shows: a table view over the given model that selects
 * one whole row at a time, never edits in place, and takes its column widths from a list.
 */
#include "maintenance/maintenance_table.h"

#include "ui/fonts.h"

#include <QHeaderView>
#include <QTableView>

namespace maintenance_table {

QTableView* make(QWidget* parent, const QString& name, const QRect& place, QAbstractItemModel* model,
                 const QList<int>& widths) {
    auto* table = new QTableView(parent);
    table->setObjectName(name);
    table->setGeometry(place);
    table->setModel(model);
    table->setFont(fonts::verdana(10));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setTabKeyNavigation(false); // Tab leaves the grid for the buttons
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The vertical header is hidden but still sets row height: every row is fixed at 24 pixels.
    table->verticalHeader()->setDefaultSectionSize(24);
    table->horizontalHeader()->setFont(fonts::verdana(10, QFont::Bold));
    table->horizontalHeader()->setStretchLastSection(true);
    // Widths apply from the first column on; columns past the end of the list keep their default
    // width.
    for (int c = 0; c < widths.size(); ++c)
        table->setColumnWidth(c, widths[c]);
    return table;
}

} // namespace maintenance_table
