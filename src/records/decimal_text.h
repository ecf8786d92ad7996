#pragma once

#include <QString>

#include <optional>

// Plain decimals with a comma as the register stores amounts ("12", "12,5", ",5", "5,"): no
// sign, no thousands separator, no exponent.
namespace decimal_text {

// A non-negative decimal held exactly: value = digits × 10^-scale. Amounts are rounded and
// written from their digits, so 1,00005 rounds up as the user reads it (binary doubles
// would not).
struct Decimal {
    QString digits;
    int scale = 0;
};

std::optional<Decimal> readDecimal(const QString& text);
// The nearest double, blanks around the text allowed; nothing for any other text.
std::optional<double> readNumber(const QString& text);

} // namespace decimal_text
