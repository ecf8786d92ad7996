#include "maintenance/km_projection.h"

#include <algorithm>
#include <cmath>

namespace km_projection {

Trend trendOf(std::vector<Point> points) {
    std::erase_if(points, [](const Point& p) { return !p.date.isValid() || p.km < 0; });
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.date < b.date; });
    // Keep the readings that never go back: the highest of each day, none below an earlier one.
    std::vector<Point> kept;
    kept.reserve(points.size());
    for (const Point& p : points) {
        if (!kept.empty() && p.km < kept.back().km)
            continue;
        if (!kept.empty() && kept.back().date == p.date)
            kept.back().km = p.km;
        else
            kept.push_back(p);
    }
    Trend trend;
    if (kept.empty())
        return trend;
    const Point& last = kept.back();
    trend.lastDate = last.date;
    trend.lastKm = last.km;
    if (kept.size() < 2)
        return trend;
    const QDate from = last.date.addDays(-kRecentDays);
    auto start = std::lower_bound(kept.begin(), kept.end(), from,
                                  [](const Point& p, const QDate& d) { return p.date < d; });
    if (start == kept.end() - 1)
        --start;
    const qint64 days = start->date.daysTo(last.date);
    trend.kmPerDay = double(last.km - start->km) / double(days);
    trend.hasPace = trend.kmPerDay > 0;
    return trend;
}

Trend trendOf(const QList<OdometerReading>& readings) {
    std::vector<Point> points;
    points.reserve(std::size_t(readings.size()));
    for (const OdometerReading& r : readings)
        if (!r.removed)
            points.push_back({r.date, r.km});
    return trendOf(std::move(points));
}

qint64 projectedKm(const Trend& trend, const QDate& date) {
    if (!trend.known())
        return 0;
    const qint64 days = trend.lastDate.daysTo(date);
    if (days <= 0 || !trend.hasPace)
        return trend.lastKm;
    return trend.lastKm + qint64(std::llround(trend.kmPerDay * double(days)));
}

std::optional<QDate> dateReaching(const Trend& trend, qint64 km) {
    if (!trend.known())
        return std::nullopt;
    if (!trend.hasPace)
        return km <= trend.lastKm ? std::optional<QDate>(trend.lastDate) : std::nullopt;
    const double days = double(km - trend.lastKm) / trend.kmPerDay;
    // A far figure at a slow pace must not run off the calendar.
    const double bounded = std::clamp(days, -36500.0, 36500.0);
    return trend.lastDate.addDays(qint64(std::ceil(bounded))); // the first day it stands at km or more
}

} // namespace km_projection
