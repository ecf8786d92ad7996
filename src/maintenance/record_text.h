#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

// Reading the numbers and dates of the maintenance records straight from their bytes: the
// fleet-wide scans touch hundreds of thousands of records and decode a text only when shown.
namespace record_text {

// The field at `offset` (length byte + capacity bytes) as a whole number; -1 when blank or
// not plain digits.
qint64 number(QByteArrayView record, int offset, int capacity);
// A "dd/mm/yyyy" field; an invalid date when blank or not a real date.
QDate date(QByteArrayView record, int offset, int capacity);
// Whether a flag field holds anything (the flags are "Sì" or blank).
bool flag(QByteArrayView record, int offset, int capacity);

// How the records store them: digits (blank for -1), dd/MM/yyyy (blank for invalid), Sì/blank.
QString numberText(qint64 value);
QString dateText(const QDate& date);
QString flagText(bool on);
// Reading back what the texts above wrote (and what people type in a CSV: blanks around).
qint64 numberOf(const QString& text);
QDate dateOf(const QString& text);

} // namespace record_text
