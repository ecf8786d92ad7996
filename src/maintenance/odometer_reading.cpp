/*
 * Maps one reading to and from a fixed-layout record of six text fields; the source is stored as
 * its Italian word and the removed flag as short text.
 */
#include "maintenance/odometer_reading.h"

#include "maintenance/record_text.h"

const RecordLayout& OdometerReading::layout() {
    static const RecordLayout kLayout{{"Scheda", 10}, {"Targa", 12},   {"Data", 10},
                                      {"Km", 9},      {"Origine", 12}, {"Annullata", 2}};
    return kLayout;
}

QString OdometerReading::sourceText(Source source) {
    switch (source) {
    case Source::Card:
        return QStringLiteral("Scheda");
    case Source::Fuel:
        return QStringLiteral("Rifornimento");
    case Source::Service:
        return QStringLiteral("Intervento");
    case Source::Import:
        return QStringLiteral("Importazione");
    // Manual falls through to the word below, as does any value outside the enum.
    case Source::Manual:
        break;
    }
    return QStringLiteral("Manuale");
}

OdometerReading::Source OdometerReading::sourceOf(const QString& text) {
    // Any unknown or empty text reads back as Manual, the same as "Manuale".
    for (Source s : {Source::Card, Source::Fuel, Source::Service, Source::Import})
        if (text == sourceText(s))
            return s;
    return Source::Manual;
}

QByteArray OdometerReading::encode() const {
    return layout().encode({record_text::numberText(cardId), plate, record_text::dateText(date),
                            record_text::numberText(km), sourceText(source), record_text::flagText(removed)});
}

OdometerReading OdometerReading::decode(QByteArrayView record, qint64 id) {
    const QStringList v = layout().decode(record);
    OdometerReading r;
    r.cardId = record_text::numberOf(v[Scheda]);
    r.plate = v[Targa];
    r.date = record_text::dateOf(v[Data]);
    r.km = record_text::numberOf(v[Km]);
    r.source = sourceOf(v[Origine]);
    r.id = id;
    // Any non-empty Annullata text counts as removed, so decoding does not depend on the exact
    // text flagText writes.
    r.removed = !v[Annullata].isEmpty();
    return r;
}
