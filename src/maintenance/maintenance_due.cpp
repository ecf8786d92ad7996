/*
 * Works out when a plan item falls due, in two steps. basisOf fixes everything that does not
 * depend on the day, and stateOn judges that basis against a given day. firstDueDay uses the same
 * basis to find the earliest day stateOn can report the item due. The dueStateOf overloads chain
 * both for one-off use.
 */
#include "maintenance/maintenance_due.h"

#include "maintenance/civil_days.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace maintenance_due {

DueBasis basisOf(const MaintenanceItem& item, const km_projection::Trend& trend, const QDate& cardDate) {
    DueBasis b;
    b.trend = trend;
    b.leadKm = item.leadKm;
    b.leadDays = item.leadDays;
    // A card-deadline item with a valid card date is due on that date. Otherwise the months
    // interval is counted from the last done date.
    if (item.cardDeadline != CardDeadline::None && cardDate.isValid())
        b.dueDate = cardDate;
    else if (item.monthsNow() > 0 && item.lastDate.isValid())
        b.dueDate = civil_days::addMonths(item.lastDate, item.monthsNow());

    if (item.everyKm > 0 && item.lastKm >= 0) {
        b.dueKm = item.lastKm + item.everyKm;
        if (trend.known()) {
            b.kmCounted = true;
            if (const auto reached = km_projection::dateReaching(trend, b.dueKm))
                b.projectedDate = *reached;
        }
    }
    // A tie goes to the date: byKm is set only when the projection is strictly earlier, or when
    // there is no due date.
    b.byKm = b.projectedDate.isValid() && (!b.dueDate.isValid() || b.projectedDate < b.dueDate);
    b.effectiveDate = b.byKm ? b.projectedDate : b.dueDate;
    return b;
}

DueState stateOn(const DueBasis& b, const QDate& today) {
    DueState s;
    s.dueDate = b.dueDate;
    s.dueKm = b.dueKm;
    s.projectedDate = b.projectedDate;
    s.effectiveDate = b.effectiveDate;
    s.byKm = b.byKm;
    if (b.kmCounted)
        s.kmLeft = b.dueKm - km_projection::projectedKm(b.trend, today);
    if (s.effectiveDate.isValid())
        s.daysLeft = today.daysTo(s.effectiveDate);
    s.overdue = (s.daysLeft && *s.daysLeft < 0) || (s.kmLeft && *s.kmLeft < 0);
    s.withinLead = (s.daysLeft && *s.daysLeft <= b.leadDays) || (s.kmLeft && *s.kmLeft <= b.leadKm);
    return s;
}

std::optional<qint64> firstDueDay(const DueBasis& b) {
    std::optional<qint64> first;
    const auto take = [&first](qint64 day) { first = first ? std::min(*first, day) : day; };
    // Days left fall by one a day: due from the lead time before the date (or the day after it).
    if (b.effectiveDate.isValid())
        take(b.effectiveDate.toJulianDay() - std::max(b.leadDays, -1));
    if (b.kmCounted) {
        // The projected km never go down: due from the day they reach the km less the lead.
        const qint64 target = b.dueKm - std::max<qint64>(b.leadKm, -1);
        if (b.trend.lastKm >= target) {
            take(std::numeric_limits<qint64>::min());
        } else if (b.trend.hasPace) {
            // Rounded to whole km, so a day early; a day more for the division's own rounding.
            const double days = (double(target - b.trend.lastKm) - 0.5) / b.trend.kmPerDay;
            if (days < 1e9)
                take(b.trend.lastDate.toJulianDay() + std::max<qint64>(1, qint64(std::floor(days)) - 1));
        }
    }
    return first;
}

DueState dueStateOf(const MaintenanceItem& item, const km_projection::Trend& trend, const QDate& cardDate,
                    const QDate& today) {
    return stateOn(basisOf(item, trend, cardDate), today);
}

DueState dueStateOf(const MaintenanceItem& item, const QList<OdometerReading>& readings, const QDate& cardDate,
                    const QDate& today) {
    return dueStateOf(item, km_projection::trendOf(readings), cardDate, today);
}

} // namespace maintenance_due
