/*
 * Writes record values as the texts the records store (digits, dd/MM/yyyy, "Sì" or blank) and
 * reads those texts back. The readers accept blanks around a value.
 */
#include "maintenance/record_text.h"

#include "records/text_rules.h"

namespace record_text {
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
    // More than 18 digits could overflow qint64, so such a text counts as not a number.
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
    // The digits may still name no real day, such as day 31 of month 02; QDate's constructor then
    // gives an invalid date.
    return QDate(int(year), int(month), int(day));
}

} // namespace record_text
