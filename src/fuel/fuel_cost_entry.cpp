/*
 * Builds the cost register entry for a stored fill-up. The date parts come from the fill-up's
 * date, the vehicle texts are copied trimmed from the card, the description states litres, full
 * tank and km, and the amount is normalised in its saving form.
 */
#include "fuel/fuel_cost_entry.h"

#include "costs/cost_rules.h"
#include "records/text_rules.h"
#include "vehicles/vehicle_record.h"

namespace fuel_cost_entry {

QString yearOf(const FuelEntry& fillUp) {
    // The year is padded to four digits. The screen turns this text into the number of the cost
    // year file.
    return QStringLiteral("%1").arg(fillUp.date.year(), 4, 10, QLatin1Char('0'));
}

TSchedaCosto make(const TSchedaVeicolo& card, const FuelEntry& fillUp) {
    using C = TSchedaCosto;
    using V = TSchedaVeicolo;
    C entry;
    entry[C::Giorno] = QStringLiteral("%1").arg(fillUp.date.day(), 2, 10, QLatin1Char('0'));
    // months() is indexed from zero, so a March fill-up takes the entry at index 2.
    entry[C::Mese] = cost_rules::months().at(fillUp.date.month() - 1);
    entry[C::Anno] = yearOf(fillUp);
    entry[C::Data] = fuel_text::dateText(fillUp.date);
    const std::pair<C::Field, V::Field> vehicle[] = {{C::Veicolo, V::Tipo},
                                                     {C::Marca, V::Marca},
                                                     {C::Modello, V::Modello},
                                                     {C::Colore, V::Colore},
                                                     {C::Alimentazione, V::Alimentazione},
                                                     {C::Targa, V::Targa}};
    for (const auto& [costField, cardField] : vehicle)
        entry[costField] = text::trimmed(card[cardField]);
    entry[C::Causale] = kReason;
    // Example: 45.3 litres, full tank, at 12345 km gives "45,3 litri, pieno, a 12.345 km". A
    // partial fill leaves out ", pieno,".
    entry[C::Descrizione] = QStringLiteral("%1 litri%2 a %3 km")
                                .arg(fuel_text::litresText(fillUp.litres),
                                     fillUp.full ? QStringLiteral(", pieno,") : QString(),
                                     fuel_text::kmText(fillUp.km));
    entry[C::Importo] = cost_rules::normaliseAmount(fillUp.amount, cost_rules::AmountForm::Save);
    entry[C::Saldato] = C::paid();
    return entry;
}

} // namespace fuel_cost_entry
