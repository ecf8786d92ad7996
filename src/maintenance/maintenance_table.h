#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace maintenance_table {

// A read-only grid over `model` as the maintenance screens show one: Verdana 10, whole rows
// selected, alternating colours, uniform rows (quick with many), the last column stretched.
QTableView* make(QWidget* parent, const QString& name, const QRect& place, QAbstractItemModel* model,
                 const QList<int>& widths);

} // namespace maintenance_table
