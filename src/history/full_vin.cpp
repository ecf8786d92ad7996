/*
 * Keeps full chassis identifiers beside a card's own 10-character field, in an append-only history
 * file. Loading replays every record in file order into a map by card, so the last record of a
 * card wins. Lookups hand back the full text only while the card's field still starts with it, and
 * recording reloads the file to skip needless appends.
 */
#include "history/full_vin.h"

#include "history/history_records.h"
#include "records/text_rules.h"

const RecordLayout& FullVins::layout() {
    static const RecordLayout kLayout{{"Scheda", 10}, {"Targa", 12}, {"Telaio", kFullLength}};
    return kLayout;
}

FullVins FullVins::load(Storage& storage) {
    FullVins vins;
    history_records::scan(storage, QLatin1String(kFileName), layout(), [&](const QStringList& v) {
        const RecordId card = history_records::idOf(v[Scheda]);
        if (card <= 0)
            return;
        const QString full = text::trimmed(v[Telaio]);
        // A text of 10 characters or fewer drops the card, so a later shortened record cancels an
        // earlier longer one.
        if (full.size() > kCardFieldLength)
            vins.m_full.insert(card, full);
        else
            vins.m_full.remove(card);
    });
    return vins;
}

QString FullVins::fullOf(RecordId cardId, const QString& cardField) const {
    const QString full = m_full.value(cardId);
    const QString field = text::trimmed(cardField);
    if (full.isEmpty() || field.isEmpty())
        return cardField;
    // E.g. kept "ABCDEFGHIJKLMNOPQ" and field "abcdefghij" match and give the full text; once the
    // field is edited they differ and the field is returned.
    if (full.left(kCardFieldLength).compare(field.left(kCardFieldLength), Qt::CaseInsensitive) != 0)
        return cardField;
    return full;
}

void FullVins::record(Storage& storage, RecordId cardId, const QString& plate, const QString& fullVin) {
    // Cut to the file's field width before comparing, so the check matches what load would read
    // back.
    const QString full = text::trimmed(fullVin).left(kFullLength);
    const QString kept = load(storage).keptFor(cardId);
    if (full == kept)
        return;
    // A short number with nothing kept adds no record, since load would drop it anyway.
    if (full.size() <= kCardFieldLength && kept.isEmpty())
        return;
    history_records::append(storage, QLatin1String(kFileName), layout(), {QString::number(cardId), plate, full});
}
