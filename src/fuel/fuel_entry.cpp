/*
 * Turns fill-ups into the fixed-width records of Rifornimenti.pro and back, and holds the text
 * rules the fill-up fields share. encode writes eight values in layout order. decode reads them
 * back through the Field indexes and gives up on a record that is too short or whose card id,
 * date, km or litres cannot be read. The screen, the import and the file all go through the same
 * fuel_text readers, so a typed value and a stored value pass the same checks.
 */
#include "fuel/fuel_entry.h"

#include "costs/cost_rules.h"
#include "records/text_rules.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Indexes into the decoded values. They must follow the field order of layout() and the value
// order in encode().
enum Field { Scheda, Targa, Data, Km, Litri, Importo, Pieno, Costo };

const QString kYes = QStringLiteral("Sì");
const QString kNo = QStringLiteral("No");

} // namespace

const RecordLayout& FuelEntry::layout() {
    // The widths here bound what each field can hold, for example ten characters for Litri.
    static const RecordLayout kLayout = {{"Scheda", 10}, {"Targa", 30},   {"Data", 10}, {"Km", 10},
                                         {"Litri", 10},  {"Importo", 15}, {"Pieno", 2}, {"Costo", 2}};
    return kLayout;
}

QByteArray FuelEntry::encode() const {
    return layout().encode({QString::number(cardId), plate, fuel_text::dateText(date), QString::number(km),
                            fuel_text::litresText(litres), amount, full ? kYes : kNo, inCosts ? kYes : kNo});
}

std::optional<FuelEntry> FuelEntry::decode(QByteArrayView record, qint64 position) {
    if (record.size() < layout().recordSize())
        return std::nullopt;
    const QStringList v = layout().decode(record);
    FuelEntry e;
    bool ok = false;
    e.cardId = v[Scheda].toLongLong(&ok);
    if (!ok || e.cardId < 1)
        return std::nullopt;
    e.date = fuel_text::readDate(v[Data]);
    const auto km = fuel_text::readKm(v[Km]);
    const auto litres = fuel_text::readLitres(v[Litri]);
    if (!e.date.isValid() || !km || !litres)
        return std::nullopt;
    e.plate = v[Targa];
    e.km = *km;
    e.litres = *litres;
    e.amount = v[Importo];
    // Pieno counts as full unless it reads exactly "No", so a blank field is full. Costo counts
    // only when it reads exactly "Sì".
    e.full = v[Pieno] != kNo;
    e.inCosts = v[Costo] == kYes;
    e.position = position;
    return e;
}

namespace fuel_text {

std::optional<qint64> readKm(const QString& text) {
    // Accepts either up to ten plain digits, or one to three digits followed by one to three
    // groups of a dot and three digits. So "12345" and "1.234.567" pass, while "12.34", "-5" and
    // "1,5" fail.
    static const QRegularExpression kPlain(QStringLiteral("^[0-9]{1,10}$"));
    static const QRegularExpression kGrouped(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3}){1,3}$"));
    QString t = text::trimmed(text);
    if (!kPlain.match(t).hasMatch() && !kGrouped.match(t).hasMatch())
        return std::nullopt;
    t.remove(u'.');
    bool ok = false;
    const qint64 km = t.toLongLong(&ok);
    // The upper bound keeps the value within ten digits.
    if (!ok || km > 9'999'999'999LL)
        return std::nullopt;
    return km;
}

std::optional<double> readLitres(const QString& text) {
    QString t = text::trimmed(text);
    // The point is only read as a decimal mark when there is no comma, so "45.30" becomes "45,30".
    // Text that already has a comma goes to readAmount unchanged.
    if (!t.contains(u','))
        t.replace(u'.', u',');
    const auto litres = cost_rules::readAmount(t);
    // The field holds ten characters: more than a tanker's load is a typing slip.
    if (!litres || *litres > 99'999)
        return std::nullopt;
    // Rounded half up to two decimals, the same precision litresText writes back.
    return cost_rules::roundHalfUp(*litres, 2);
}

QString litresText(double litres) {
    return cost_rules::shortestText(cost_rules::roundHalfUp(litres, 2));
}

QString kmText(qint64 km) {
    // The Italian locale groups thousands with dots, so 12345 becomes "12.345", which readKm
    // accepts again.
    return QLocale(QLocale::Italian, QLocale::Italy).toString(km);
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate readDate(const QString& text) {
    const QString t = text::trimmed(text);
    if (!cost_rules::isCalendarDate(t))
        return {};
    // isCalendarDate has already matched the dd/mm/yyyy layout, so fixed slices give day, month
    // and year.
    return QDate(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
}

} // namespace fuel_text
