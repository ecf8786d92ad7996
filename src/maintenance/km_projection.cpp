/*
 * Turns odometer readings into a Trend and projects from it. A Trend is the latest reading plus a
 * km-per-day pace over about the last year. From it the code finds the odometer on a date, or the
 * day a km figure is reached. trendOfInPlace sorts and compacts the points and then measures the
 * pace; the trendOf overloads only copy or filter into it.
 */
#include "maintenance/km_projection.h"

#include <algorithm>
#include <cmath>

namespace km_projection {

Trend trendOfInPlace(std::span<Point> points) {
    // Within one day the lower km sorts first, so the compaction below ends each day on its
    // highest reading.
    const auto byDay = [](const Point& a, const Point& b) { return a.date != b.date ? a.date < b.date : a.km < b.km; };
    if (!std::is_sorted(points.begin(), points.end(), byDay)) // readings are mostly stored in order
        std::sort(points.begin(), points.end(), byDay);
    // Keep the readings that never go back: the highest of each day, none below an earlier one.
    std::size_t kept = 0;
    // Compacts in place, and kept never passes the current index. For example, (1 Jan 100), (1 Jan
    // 120), (1 Feb 110), (1 Mar 200) keeps (1 Jan 120) and (1 Mar 200).
    for (const Point& p : points) {
        if (!p.date.isValid() || p.km < 0)
            continue;
        if (kept > 0 && p.km < points[kept - 1].km)
            continue;
        if (kept > 0 && points[kept - 1].date == p.date)
            points[kept - 1].km = p.km;
        else
            points[kept++] = p;
    }
    Trend trend;
    if (kept == 0)
        return trend;
    const Point last = points[kept - 1];
    trend.lastDate = last.date;
    trend.lastKm = last.km;
    if (kept < 2)
        return trend;
    const auto begin = points.begin();
    const auto end = begin + std::ptrdiff_t(kept);
    const QDate from = last.date.addDays(-kRecentDays);
    // start is the first kept reading on or after `from`, or the one before the latest when only
    // the latest is that recent. Kept dates are distinct, so days is above zero. With 10000 km on
    // 1 Jan 2023 and 20000 on 1 Jan 2024, the pace is 10000 / 365 ≈ 27.4 km a day.
    auto start = std::lower_bound(begin, end, from, [](const Point& p, const QDate& d) { return p.date < d; });
    if (start == end - 1)
        --start;
    const qint64 days = start->date.daysTo(last.date);
    trend.kmPerDay = double(last.km - start->km) / double(days);
    trend.hasPace = trend.kmPerDay > 0;
    return trend;
}

Trend trendOf(std::vector<Point> points) {
    return trendOfInPlace(points);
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
