#include "maintenance/record_text.h"

#include "records/text_rules.h"

namespace record_text {
namespace {

QByteArrayView content(QByteArrayView record, int offset, int capacity) {
    if (offset + 1 + capacity > record.size())
        return {};
    int length = static_cast<unsigned char>(record[offset]);
    if (length > capacity)
        length = capacity;
    QByteArrayView text = record.sliced(offset + 1, length);
    while (!text.isEmpty() && static_cast<unsigned char>(text.front()) <= 32)
        text = text.sliced(1);
    while (!text.isEmpty() && static_cast<unsigned char>(text.back()) <= 32)
        text.chop(1);
    return text;
}

qint64 digits(QByteArrayView text) {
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

} // namespace

qint64 number(QByteArrayView record, int offset, int capacity) {
    return digits(content(record, offset, capacity));
}

QDate date(QByteArrayView record, int offset, int capacity) {
    const QByteArrayView text = content(record, offset, capacity);
    if (text.size() != 10 || text[2] != '/' || text[5] != '/')
        return {};
    const qint64 day = digits(text.sliced(0, 2));
    const qint64 month = digits(text.sliced(3, 2));
    const qint64 year = digits(text.sliced(6, 4));
    if (day < 0 || month < 0 || year < 1)
        return {};
    return QDate(int(year), int(month), int(day)); // invalid for a day the month does not have
}

bool flag(QByteArrayView record, int offset, int capacity) {
    return !content(record, offset, capacity).isEmpty();
}

QString numberText(qint64 value) {
    return value < 0 ? QString() : QString::number(value);
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString flagText(bool on) {
    return on ? QStringLiteral("Sì") : QString();
}

qint64 numberOf(const QString& text) {
    const QString t = text::trimmed(text);
    if (t.isEmpty() || t.size() > 18)
        return -1;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return -1;
    return t.toLongLong();
}

QDate dateOf(const QString& text) {
    const QString t = text::trimmed(text);
    if (t.size() != 10 || t[2] != u'/' || t[5] != u'/')
        return {};
    const qint64 day = numberOf(t.left(2));
    const qint64 month = numberOf(t.mid(3, 2));
    const qint64 year = numberOf(t.mid(6, 4));
    if (day < 0 || month < 0 || year < 1)
        return {};
    return QDate(int(year), int(month), int(day));
}

} // namespace record_text
