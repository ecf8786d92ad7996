#include "maintenance/maintenance_due.h"

#include "maintenance/civil_days.h"

namespace maintenance_due {

DueState dueStateOf(const MaintenanceItem& item, const km_projection::Trend& trend, const QDate& cardDate,
                    const QDate& today) {
    DueState s;
    if (item.cardDeadline != CardDeadline::None && cardDate.isValid())
        s.dueDate = cardDate;
    else if (item.monthsNow() > 0 && item.lastDate.isValid())
        s.dueDate = civil_days::addMonths(item.lastDate, item.monthsNow());

    if (item.everyKm > 0 && item.lastKm >= 0) {
        s.dueKm = item.lastKm + item.everyKm;
        if (trend.known()) {
            s.kmLeft = s.dueKm - km_projection::projectedKm(trend, today);
            if (const auto reached = km_projection::dateReaching(trend, s.dueKm))
                s.projectedDate = *reached;
        }
    }

    s.byKm = s.projectedDate.isValid() && (!s.dueDate.isValid() || s.projectedDate < s.dueDate);
    s.effectiveDate = s.byKm ? s.projectedDate : s.dueDate;
    if (s.effectiveDate.isValid())
        s.daysLeft = today.daysTo(s.effectiveDate);

    s.overdue = (s.daysLeft && *s.daysLeft < 0) || (s.kmLeft && *s.kmLeft < 0);
    s.withinLead = (s.daysLeft && *s.daysLeft <= item.leadDays) || (s.kmLeft && *s.kmLeft <= item.leadKm);
    return s;
}

DueState dueStateOf(const MaintenanceItem& item, const QList<OdometerReading>& readings, const QDate& cardDate,
                    const QDate& today) {
    return dueStateOf(item, km_projection::trendOf(readings), cardDate, today);
}

} // namespace maintenance_due
