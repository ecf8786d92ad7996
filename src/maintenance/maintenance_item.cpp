/*
 * Converts maintenance plan items to and from fixed-width text records, and maps the card deadline
 * kinds to their names and card fields. encode writes each field as text and leaves zero or
 * negative counts blank. decode reads the fields back, clamps counts to at least 0 and treats any
 * non-empty flag field as true. The deadline is stored by name in the Scadenza field and matched
 * case-insensitively on reading, so unknown text becomes None.
 */
#include "maintenance/maintenance_item.h"

#include "maintenance/record_text.h"

namespace card_deadline {

QString name(CardDeadline deadline) {
    switch (deadline) {
    case CardDeadline::Revisione:
        return QStringLiteral("Revisione");
    case CardDeadline::Tagliando:
        return QStringLiteral("Tagliando");
    case CardDeadline::Assicurazione:
        return QStringLiteral("Assicurazione");
    case CardDeadline::Bollo:
        return QStringLiteral("Bollo");
    case CardDeadline::None:
        break;
    }
    // Reached for None and for any value outside the listed cases, giving an empty name.
    return {};
}

CardDeadline fromName(const QString& text) {
    // Only the four real kinds are tried, so empty or unknown text falls through to None.
    for (CardDeadline d :
         {CardDeadline::Revisione, CardDeadline::Tagliando, CardDeadline::Assicurazione, CardDeadline::Bollo})
        if (text.compare(name(d), Qt::CaseInsensitive) == 0)
            return d;
    return CardDeadline::None;
}

std::optional<TSchedaVeicolo::Field> field(CardDeadline deadline) {
    switch (deadline) {
    case CardDeadline::Revisione:
        return TSchedaVeicolo::ScadRevisione;
    case CardDeadline::Tagliando:
        return TSchedaVeicolo::ScadTagliando;
    case CardDeadline::Assicurazione:
        return TSchedaVeicolo::ScadAssicurazione;
    case CardDeadline::Bollo:
        return TSchedaVeicolo::ScadBollo;
    case CardDeadline::None:
        break;
    }
    return std::nullopt;
}

} // namespace card_deadline

const RecordLayout& MaintenanceItem::layout() {
    // Field widths in characters, in the same order as the Field enum; encode and decode index by
    // Field, so the two orders must match. Voce's 50 is the limit that the import checks names
    // against.
    static const RecordLayout kLayout{{"Scheda", 10},     {"Targa", 12},    {"Voce", 50},      {"OgniKm", 9},
                                      {"OgniMesi", 4},    {"PrimaMesi", 4}, {"AnticipoKm", 9}, {"AnticipoGiorni", 4},
                                      {"UltimaData", 10}, {"UltimiKm", 9},  {"DaInizio", 2},   {"Scadenza", 14},
                                      {"Rimossa", 2}};
    return kLayout;
}

QByteArray MaintenanceItem::encode() const {
    using namespace record_text;
    // A count of 0 or less is written blank; e.g. everyKm 0 stores an empty field, which decode
    // reads back as 0.
    auto count = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    return layout().encode({numberText(cardId), plate, name, count(everyKm), count(everyMonths), count(firstMonths),
                            count(leadKm), count(leadDays), dateText(lastDate), numberText(lastKm),
                            flagText(sinceStart), card_deadline::name(cardDeadline), flagText(removed)});
}

MaintenanceItem MaintenanceItem::decode(QByteArrayView record, qint64 id) {
    using namespace record_text;
    const QStringList v = layout().decode(record);
    // Counts are clamped so that no negative count reaches the item.
    auto count = [&](Field f) { return int(std::max<qint64>(0, numberOf(v[f]))); };
    MaintenanceItem item;
    item.id = id;
    item.cardId = numberOf(v[Scheda]);
    item.plate = v[Targa];
    item.name = v[Voce];
    item.everyKm = count(OgniKm);
    item.everyMonths = count(OgniMesi);
    item.firstMonths = count(PrimaMesi);
    item.leadKm = count(AnticipoKm);
    item.leadDays = count(AnticipoGiorni);
    item.lastDate = dateOf(v[UltimaData]);
    // Unlike the counts, lastKm is not clamped, so a negative stored value stays negative.
    item.lastKm = numberOf(v[UltimiKm]);
    // Any non-empty text in a flag field means set.
    item.sinceStart = !v[DaInizio].isEmpty();
    item.cardDeadline = card_deadline::fromName(v[Scadenza]);
    item.removed = !v[Rimossa].isEmpty();
    return item;
}
