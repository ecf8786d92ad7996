#pragma once

#include <QString>

#include <optional>

// An amount in euro held exactly, in ten-thousandths: the register keeps two to four decimals,
// and a vehicle's lifetime total must equal the sum of its entries to the last digit, which
// binary doubles do not promise over hundreds of thousands of entries.
class Money {
public:
    Money() = default;

    // The register's form ("1234,5", ",50", "12"), blanks around it allowed; a fifth decimal
    // and beyond round half up, as the cost screen rounds amounts. Nothing for any other text or
    // for an amount beyond any real one (more than 15 digits before the comma).
    static std::optional<Money> read(const QString& text);
    static Money fromUnits(qint64 tenThousandths) { return Money(tenThousandths); }

    Money& operator+=(const Money& other) {
        m_units += other.m_units;
        return *this;
    }
    friend Money operator+(Money a, const Money& b) { return a += b; }
    friend bool operator==(const Money& a, const Money& b) { return a.m_units == b.m_units; }

    bool isZero() const { return m_units == 0; }
    // The nearest double, for ratios (cost per km).
    double toDouble() const;
    // "1234,50": a decimal comma, two to four decimals, no thousands separator, as the register
    // writes amounts.
    QString text() const;
    // "1.234,50": thousands dotted, for the printed dossier and the card.
    QString readable() const;

private:
    __extension__ using Units = __int128; // 15 digits per entry, summed over millions, never overflows
    explicit Money(Units units) : m_units(units) {}
    Units m_units = 0;
};
