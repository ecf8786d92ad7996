#pragma once

#include "fuel/fuel_entry.h"

#include <QList>
#include <QString>

#include <optional>

// A vehicle's fill-ups as an .xlsx workbook: date, km, litres, amount, full tank, l/100 km.
namespace fuel_export {

// "Rifornimenti_AB123CD.xlsx": letters and digits of the plate only, so any plate makes a file name.
QString fileNameFor(const QString& plate);
// `ordered` in travel order, `figures` parallel to it. Through the whole-file save: a failure
// leaves an earlier file as it was and returns false.
bool save(const QString& path, const QList<FuelEntry>& ordered, const QList<std::optional<double>>& figures);

} // namespace fuel_export
