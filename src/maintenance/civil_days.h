#pragma once

#include <QDate>

#include <algorithm>

// Gregorian dates as day numbers by integer arithmetic: the fleet-wide scans turn hundreds of
// thousands of stored dates into days and move item dates by months, where QDate's calendar
// machinery costs more than all the rest of the work.
namespace civil_days {

inline int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The Julian day of a real date; 0 for a day the calendar lacks (years 1 .. 9999).
inline qint64 julianDay(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return 0;
    // Counting from 1 March, so the leap day ends the year.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra + 1721120; // 1721120: the Julian day of 1 March of year 0
}

struct Civil {
    int year, month, day;
};
// The calendar date of a Julian day.
inline Civil civil(qint64 julianDay) {
    const qint64 z = julianDay - 1721120;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// `date` moved by `months`, the day cut to the new month's length (29 February + 12 months is
// 28 February), as QDate::addMonths does.
inline QDate addMonths(const QDate& date, int months) {
    if (!date.isValid())
        return {};
    const Civil c = civil(date.toJulianDay());
    int year = c.year;
    int month = c.month - 1 + months;
    year += month >= 0 ? month / 12 : -((11 - month) / 12);
    month = ((month % 12) + 12) % 12 + 1;
    if (year < 1 || year > 9999)
        return {};
    return QDate::fromJulianDay(julianDay(year, month, std::min(c.day, daysInMonth(year, month))));
}

} // namespace civil_days
