/*
 * Stores and reads the service records of Interventi.pro. ServiceRecord maps its fields onto the
 * fixed-width layout declared here and writes them as text through record_text. ServiceLog scans
 * the whole file for one card and appends new records through maintenance_file. A record's id is
 * its position, as returned by the store; on equal dates the ids also order the records.
 */
#include "maintenance/service_log.h"

#include "maintenance/maintenance_file.h"
#include "maintenance/record_text.h"

#include <algorithm>

const RecordLayout& ServiceRecord::layout() {
    // The field order must follow the Field enum, because decode() indexes the decoded values with
    // it.
    static const RecordLayout kLayout{
        {"Voce", 10},    {"Scheda", 10}, {"Targa", 12},    {"NomeVoce", 50},       {"Data", 10},    {"Km", 9},
        {"Importo", 15}, {"Note", 250},  {"CostoAnno", 4}, {"CostoPosizione", 10}, {"Annullato", 2}};
    return kLayout;
}

QByteArray ServiceRecord::encode() const {
    using namespace record_text;
    // An unknown km (-1), an invalid date and a zero cost year or position are written blank.
    return layout().encode({numberText(itemId), numberText(cardId), plate, itemName, dateText(date), numberText(km),
                            amount, note, costYear > 0 ? QString::number(costYear) : QString(),
                            costPosition > 0 ? QString::number(costPosition) : QString(), flagText(removed)});
}

ServiceRecord ServiceRecord::decode(QByteArrayView record, qint64 id) {
    using namespace record_text;
    const QStringList v = layout().decode(record);
    ServiceRecord r;
    r.id = id;
    // A blank or non-numeric id reads back as -1, not 0.
    r.itemId = numberOf(v[Voce]);
    r.cardId = numberOf(v[Scheda]);
    r.plate = v[Targa];
    r.itemName = v[NomeVoce];
    r.date = dateOf(v[Data]);
    r.km = numberOf(v[Km]);
    r.amount = v[Importo];
    r.note = v[Note];
    // A blank field reads as -1, which is clamped to 0, the "no cost entry" value.
    r.costYear = int(std::max<qint64>(0, numberOf(v[CostoAnno])));
    r.costPosition = std::max<qint64>(0, numberOf(v[CostoPosizione]));
    // Any text in Annullato counts as removed, not only flagText()'s "Sì".
    r.removed = !v[Annullato].isEmpty();
    return r;
}

QList<ServiceRecord> ServiceLog::servicesOf(qint64 cardId) const {
    QList<ServiceRecord> found;
    const RecordLayout& layout = ServiceRecord::layout();
    const auto& card = layout.field(ServiceRecord::Scheda);
    maintenance_file::scan(*m_stores, ServiceRecord::kFileName, layout, [&](qint64 position, QByteArrayView record) {
        // The card is compared on the raw bytes, so only that card's records are decoded.
        if (record_text::number(record, card.offset, card.capacity) != cardId)
            return;
        ServiceRecord r = ServiceRecord::decode(record, position);
        if (!r.removed)
            found.append(r);
    });
    std::stable_sort(found.begin(), found.end(), [](const ServiceRecord& a, const ServiceRecord& b) {
        // On equal dates the higher position, which is the later write, comes first. Invalid dates
        // sort after all valid ones.
        return a.date != b.date ? a.date > b.date : a.id > b.id;
    });
    return found;
}

qint64 ServiceLog::add(const ServiceRecord& record) {
    // Each record opens, appends and closes the store; the position it returns becomes the
    // record's id.
    const auto store = maintenance_file::openForWrite(*m_stores, ServiceRecord::kFileName, ServiceRecord::layout());
    const qint64 id = store->append(record.encode());
    store->close();
    return id;
}
