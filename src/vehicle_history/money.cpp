/*
 * Reads, keeps and writes euro amounts exactly as a count of ten-thousandths held in a 128-bit
 * integer. read parses the register's decimal text. text and readable write it back with a decimal
 * comma, the latter with thousands dotted.
 */
#include "vehicle_history/money.h"

#include "records/decimal_text.h"

namespace {

constexpr int kScale = 4;
constexpr int kMaxWholeDigits = 15;

} // namespace

std::optional<Money> Money::read(const QString& text) {
    const std::optional<decimal_text::Decimal> d = decimal_text::readDecimal(text);
    if (!d)
        return std::nullopt;
    // Example "12,345678": the digits are "12345678" with scale 6. That gives whole = 2 and kept =
    // 6, so units = 123456. Digit '7' rounds it up to 123457, which is 12,3457.
    const qsizetype whole = d->digits.size() - d->scale;
    qsizetype significant = 0; // leading zeros say nothing about the size
    while (significant < whole && d->digits[significant] == u'0')
        ++significant;
    if (whole - significant > kMaxWholeDigits)
        return std::nullopt;
    Units units = 0;
    const qsizetype kept = whole + std::min(d->scale, kScale);
    for (qsizetype i = significant; i < kept; ++i)
        units = units * 10 + (d->digits[i].unicode() - u'0');
    // Fewer than four decimals are scaled up: "1234,5" holds 12345, which becomes 12345000.
    for (int i = d->scale; i < kScale; ++i)
        units *= 10;
    if (d->scale > kScale && d->digits[kept].unicode() >= u'5')
        ++units;
    return Money(units);
}

double Money::toDouble() const {
    return static_cast<double>(m_units) / 10000.0;
}

QString Money::text() const {
    Units units = m_units < 0 ? -m_units : m_units;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(units % 10)));
        units /= 10;
    } while (units > 0);
    // Pads so that at least one digit stands before the comma. Units 5 become "00005" and then
    // "0,0005".
    while (digits.size() <= kScale)
        digits.prepend(u'0');
    QString fraction = digits.right(kScale);
    // Trailing zeros are dropped down to two decimals, so 12345000 gives "1234,50".
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    return (m_units < 0 ? QStringLiteral("-") : QString()) + digits.left(digits.size() - kScale) + u',' + fraction;
}

QString Money::readable() const {
    const QString plain = text();
    const qsizetype comma = plain.indexOf(u',');
    const bool negative = plain.startsWith(u'-');
    QString whole = plain.mid(negative ? 1 : 0, comma - (negative ? 1 : 0));
    // Dots are inserted from the right every three digits: "1234567" becomes "1.234.567".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u'.');
    return (negative ? QStringLiteral("-") : QString()) + whole + plain.mid(comma);
}
