/*
 * Holds the fixed choices and text checks for cost entries: vehicle types, reasons, days, months,
 * calendar dates and amounts. Amounts are read into a Decimal, a digit string with a scale that
 * counts its decimals. roundTo rounds that digit string half up and plainText writes it back with
 * a comma, so normaliseAmount never passes through a double. shortestText brings a double into the
 * same digit form through 15-digit scientific text and then shares plainText.
 */
#include "costs/cost_rules.h"

#include "records/decimal_text.h"
#include "records/text_rules.h"

#include <QLocale>

#include <cmath>

namespace cost_rules {

namespace {

// months() capitalises these; the case-insensitive checks and monthNumber compare against these
// lower-case forms.
const QStringList kLowerMonths = {QStringLiteral("gennaio"), QStringLiteral("febbraio"), QStringLiteral("marzo"),
                                  QStringLiteral("aprile"),  QStringLiteral("maggio"),   QStringLiteral("giugno"),
                                  QStringLiteral("luglio"),  QStringLiteral("agosto"),   QStringLiteral("settembre"),
                                  QStringLiteral("ottobre"), QStringLiteral("novembre"), QStringLiteral("dicembre")};

// plainText keeps at most this many, and shortestText asks Qt for the same number.
constexpr int kSignificantDigits = 15;
// Amounts are normalised to at most four decimals.
constexpr int kAmountDecimals = 4;

using decimal_text::Decimal;
using decimal_text::readDecimal;

// Adds one unit in the last place.
void increment(QString& digits) {
    // Carries from the right: "199" becomes "200", and "99" becomes "100" through the prepend
    // after the loop.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
    }
    digits.prepend(u'1');
}

// Keeps `newScale` decimals (may be negative: whole tens, hundreds ...), rounding half up.
void roundTo(Decimal& d, int newScale) {
    if (d.scale <= newScale)
        return;
    // The number of digits to drop. With "12345" at scale 3 (12,345) kept to 2 decimals, cut is 1
    // and the dropped '5' rounds "1234" up to "1235".
    const qsizetype cut = d.scale - newScale;
    // Every digit lies below the kept place: 0,009 kept to 1 decimal gives 0, and the digits
    // become "0".
    if (cut > d.digits.size()) {
        d.digits = QStringLiteral("0");
    } else {
        const bool up = d.digits[d.digits.size() - cut] >= u'5';
        d.digits.chop(cut);
        // When the cut takes every digit: "6" at scale 1 kept to 0 decimals chops to "", becomes
        // "0", then rounds up to "1".
        if (d.digits.isEmpty())
            d.digits = QStringLiteral("0");
        if (up)
            increment(d.digits);
    }
    if (newScale < 0) {
        // A negative scale appends zeros: "1234" kept to -2 chops to "12" (the dropped '3' does
        // not round up) and becomes "1200" at scale 0.
        d.digits += QString(-newScale, u'0');
        d.scale = 0;
    } else {
        d.scale = newScale;
    }
}

// Shortest plain text of a decimal, at most 15 significant digits.
QString plainText(Decimal d) {
    qsizetype lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == u'0')
        ++lead;
    const qsizetype significant = d.digits.size() - lead;
    // More than 15 significant digits: the scale is lowered by the excess, which rounds half up to
    // 15.
    if (significant > kSignificantDigits)
        roundTo(d, d.scale - static_cast<int>(significant - kSignificantDigits));
    // Ensures at least one whole digit: "5" at scale 2 becomes "005", which is 0,05.
    if (d.digits.size() <= d.scale)
        d.digits.prepend(QString(d.scale - d.digits.size() + 1, u'0'));
    // Drops zeros that end the fraction: "1250" at scale 2 becomes "125" at scale 1, which is
    // 12,5.
    while (d.scale > 0 && d.digits.endsWith(u'0')) {
        d.digits.chop(1);
        --d.scale;
    }
    QString whole = d.digits.left(d.digits.size() - d.scale);
    const QString fraction = d.digits.right(d.scale);
    qsizetype zeros = 0;
    // Strips leading zeros of the whole part but always keeps its last digit, so 0,5 keeps its
    // "0".
    while (zeros < whole.size() - 1 && whole[zeros] == u'0')
        ++zeros;
    whole = whole.mid(zeros);
    return fraction.isEmpty() ? whole : whole + u',' + fraction;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

const QStringList& vehicleTypes() {
    static const QStringList kTypes = {
        QStringLiteral("Autobus"),   QStringLiteral("Autocarro"),    QStringLiteral("Autovettura"),
        QStringLiteral("Camper"),    QStringLiteral("Ciclomotore"),  QStringLiteral("Furgoncino"),
        QStringLiteral("Furgone"),   QStringLiteral("Imbarcazione"), QStringLiteral("Mezzo agricolo"),
        QStringLiteral("Motocarro"), QStringLiteral("Motociclo"),    QStringLiteral("Motoscafo"),
        QStringLiteral("Natante"),   QStringLiteral("Rimorchio"),    QStringLiteral("Roulotte"),
        QStringLiteral("Scooter"),   QStringLiteral("Trattore"),     QStringLiteral("Veicolo edile"),
        QStringLiteral("Yacht")};
    return kTypes;
}

const QStringList& reasons() {
    static const QStringList kReasons = {QStringLiteral("Acquisto accessori"),
                                         QStringLiteral("Assicurazione"),
                                         QStringLiteral("Bollino blu"),
                                         QStringLiteral("Bollo"),
                                         QStringLiteral("Cambio filtri"),
                                         QStringLiteral("Cambio olio"),
                                         QStringLiteral("Cambio pneumatici"),
                                         QStringLiteral("Costi vari"),
                                         QStringLiteral("Manutenzione ordinaria"),
                                         QStringLiteral("Manutenzione straordinaria"),
                                         QStringLiteral("Multa"),
                                         QStringLiteral("Revisione"),
                                         QStringLiteral("Revisione freni"),
                                         QStringLiteral("Rifornimento carburante"),
                                         QStringLiteral("Riparazioni"),
                                         QStringLiteral("Tagliando")};
    return kReasons;
}

const QStringList& days() {
    static const QStringList kDays = [] {
        QStringList list;
        for (int d = 1; d <= 31; ++d)
            list.append(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
        return list;
    }();
    return kDays;
}

const QStringList& months() {
    static const QStringList kMonths = [] {
        QStringList list;
        for (const QString& m : kLowerMonths)
            list.append(m.left(1).toUpper() + m.mid(1));
        return list;
    }();
    return kMonths;
}

bool isListedDay(const QString& text) {
    // The listed days are "01" to "31", so a trimmed "1" is not a listed day.
    return days().contains(text::trimmed(text));
}

bool isListedMonth(const QString& text, Qt::CaseSensitivity cs) {
    const QString t = text::trimmed(text);
    if (cs == Qt::CaseSensitive)
        return months().contains(t);
    // Any other sensitivity passes the text through text::lowerAZ and looks for it in
    // kLowerMonths.
    return kLowerMonths.contains(text::lowerAZ(t));
}

int typedPick(const QStringList& items, const QString& typed) {
    if (typed.isEmpty())
        return -1;
    bool isNumber = false;
    const int n = typed.toInt(&isNumber);
    // Up to two characters that read as a number pick by position counting from 1: "3" gives index
    // 2, while "0" or "40" give -1. Longer numbers such as "003" fall through to the prefix
    // search.
    if (isNumber && typed.size() <= 2)
        return n >= 1 && n <= items.size() ? n - 1 : -1;
    // Otherwise the first item that starts with the typed text, ignoring case, wins, so the list's
    // order decides between prefixes.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].startsWith(typed, Qt::CaseInsensitive))
            return static_cast<int>(i);
    return -1;
}

int monthNumber(const QString& monthName) {
    // An unknown name gives indexOf -1, so the result is 0.
    return static_cast<int>(kLowerMonths.indexOf(text::lowerAZ(text::trimmed(monthName)))) + 1;
}

QString monthDigits(const QString& monthName) {
    const int n = monthNumber(monthName);
    // "Marzo" gives "03"; an unknown name gives an empty string.
    return n == 0 ? QString() : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isLeapYear(int year) {
    // Gregorian rule: 2024 and 2000 are leap years, 1900 and 2023 are not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        // A month outside 1 to 12 has no days, so isCalendarDate rejects every day in it.
        return 0;
    }
}

bool isCalendarDate(int day, int month, int year) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= daysInMonth(month, year);
}

bool isCalendarDate(const QString& ddmmyyyy) {
    // Exactly dd/mm/yyyy with ASCII digits: "29/02/2024" passes, "29/02/2023" and "1/2/2024" fail.
    if (ddmmyyyy.size() != 10 || ddmmyyyy[2] != u'/' || ddmmyyyy[5] != u'/')
        return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!isDigit(ddmmyyyy[i]))
            return false;
    return isCalendarDate(ddmmyyyy.left(2).toInt(), ddmmyyyy.mid(3, 2).toInt(), ddmmyyyy.right(4).toInt());
}

namespace {

QString amountPart(const QString& text, AmountForm form) {
    // For saving, only the first kAmountLength characters count; anything beyond them is not read.
    return form == AmountForm::Save ? text.left(kAmountLength) : text;
}

} // namespace

bool isAmountOrBlank(const QString& text, AmountForm form) {
    const QString t = amountPart(text, form);
    return text::isBlank(t) || readDecimal(t).has_value();
}

QString normaliseAmount(const QString& text, AmountForm form) {
    const QString zero = QStringLiteral("0,00");
    const QString t = amountPart(text, form);
    // Blank and unreadable text both come out as "0,00".
    if (text::isBlank(t))
        return zero;
    std::optional<Decimal> value = readDecimal(t);
    if (!value)
        return zero;
    // Rounded to four decimals, then plainText drops trailing zeros and the lines below pad to at
    // least two: 7 gives "7,00", 12,5 gives "12,50", 3,14159 gives "3,1416".
    roundTo(*value, kAmountDecimals);
    QString out = plainText(*value);
    const qsizetype comma = out.indexOf(u',');
    if (comma < 0)
        out += QStringLiteral(",00");
    else if (out.size() - comma - 1 == 1)
        out += u'0';
    return out;
}

QString shortestText(double value) {
    // Infinities and NaN come out as "0".
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const bool negative = value < 0;
    // "d.dddddddddddddde±x": 15 significant digits, correctly rounded by Qt.
    const QString e = QLocale::c().toString(std::fabs(value), 'e', kSignificantDigits - 1);
    const qsizetype at = e.indexOf(u'e');
    Decimal d;
    d.digits = e.left(at).remove(u'.');
    // The exponent sets the scale: 1234,5 gives digits "123450000000000" and exponent 3, so the
    // scale is 14 - 3 = 11, and plainText writes "1234,5".
    d.scale = (kSignificantDigits - 1) - e.mid(at + 1).toInt();
    // Large exponents make a negative scale; 1e20 gives -6, and six zeros are appended instead.
    if (d.scale < 0) {
        d.digits += QString(-d.scale, u'0');
        d.scale = 0;
    }
    const QString text = plainText(d);
    return negative && text != QLatin1String("0") ? u'-' + text : text;
}

double roundHalfUp(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    // Halves go toward plus infinity: 1,5 gives 2 and -1,5 gives -1 at zero decimals. The rounding
    // works on the binary double, not on decimal text.
    return std::floor(value * factor + 0.5) / factor;
}

} // namespace cost_rules
