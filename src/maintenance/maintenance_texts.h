#pragma once

#include <QDate>
#include <QString>

#include <optional>

// How the maintenance screens, the reminder and the calendar say distances and time left.
namespace maintenance_texts {

// "12.300 km"
QString km(qint64 km);
// "ogni 30.000 km o 12 mesi", "ogni 2 anni", "ogni 15.000 km"; empty with no interval.
QString interval(int everyKm, int everyMonths);
// A due date, marked "circa" when it comes from the projected kilometres.
QString dueDate(const QDate& date, bool projected);

} // namespace maintenance_texts
