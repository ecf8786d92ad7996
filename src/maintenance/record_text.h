#pragma once

#include "maintenance/civil_days.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>

// Reading the numbers and dates of the maintenance records straight from their bytes: the
// fleet-wide scans touch hundreds of thousands of records and decode a text only when shown.
namespace record_text {

// The text bytes of the field at `offset` (length byte + capacity bytes), without the blanks
// around them.
inline QByteArrayView content(QByteArrayView record, int offset, int capacity) {
    if (offset + 1 + capacity > record.size())
        return {};
    const char* p = record.data() + offset;
    int length = static_cast<unsigned char>(p[0]);
    if (length > capacity)
        length = capacity;
    const char* begin = p + 1;
    const char* end = begin + length;
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    return QByteArrayView(begin, end - begin);
}

inline qint64 digits(QByteArrayView text) {
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The field as a whole number; -1 when blank or not plain digits.
inline qint64 number(QByteArrayView record, int offset, int capacity) {
    return digits(content(record, offset, capacity));
}
// A "dd/mm/yyyy" field as a Julian day; 0 when blank or not a real date.
inline qint64 julianDay(QByteArrayView record, int offset, int capacity) {
    const QByteArrayView text = content(record, offset, capacity);
    if (text.size() != 10 || text[2] != '/' || text[5] != '/')
        return 0;
    const qint64 day = digits(text.sliced(0, 2));
    const qint64 month = digits(text.sliced(3, 2));
    const qint64 year = digits(text.sliced(6, 4));
    if (day < 0 || month < 0 || year < 0)
        return 0;
    return civil_days::julianDay(int(year), int(month), int(day));
}
// The same as a date; invalid when blank or not a real date.
inline QDate date(QByteArrayView record, int offset, int capacity) {
    const qint64 jd = julianDay(record, offset, capacity);
    return jd ? QDate::fromJulianDay(jd) : QDate();
}
// Whether a flag field holds anything (the flags are "Sì" or blank).
inline bool flag(QByteArrayView record, int offset, int capacity) {
    return !content(record, offset, capacity).isEmpty();
}

// How the records store them: digits (blank for -1), dd/MM/yyyy (blank for invalid), Sì/blank.
QString numberText(qint64 value);
QString dateText(const QDate& date);
QString flagText(bool on);
// Reading back what the texts above wrote (and what people type in a CSV: blanks around).
qint64 numberOf(const QString& text);
QDate dateOf(const QString& text);

} // namespace record_text
