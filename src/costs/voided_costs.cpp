/*
 * Keeps the voiding of cost entries in a file that is only ever appended to. load replays each
 * record in file order into a hash keyed by year and entry id. A voiding record inserts or
 * replaces its key and a restoring record removes it, so the last record per key decides. record
 * appends one encoded change. isVoided, voidOf and voidedIn read only the loaded hash, so a change
 * recorded after load is not seen until load runs again.
 */
#include "costs/voided_costs.h"

#include "records/text_rules.h"
#include "storage/storage.h"

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QString numberText(qint64 value) {
    // Zero and negatives are written blank, so decode reads them back as 0 and drops the record.
    return value > 0 ? QString::number(value) : QString();
}

// Plain digits only; 0 for anything else.
qint64 numberOf(const QString& text) {
    const QString t = text::trimmed(text);
    // Eighteen digits always fit in a qint64, so toLongLong cannot overflow here.
    if (t.isEmpty() || t.size() > 18)
        return 0;
    // Signs, inner spaces or letters give 0: "12a" and "-5" are both read as no number.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return 0;
    return t.toLongLong();
}

} // namespace

const RecordLayout& VoidedCosts::layout() {
    static const RecordLayout kLayout{{"Anno", 4},      {"Numero", 10},  {"Targa", 30},
                                      {"Annullata", 2}, {"Motivo", 250}, {"Data", 10}};
    return kLayout;
}

QByteArray VoidedCosts::encode(const CostVoid& change) {
    // Voided is written as "Sì" and restored as blank; an invalid date is stored as blank too.
    return layout().encode({numberText(change.year), numberText(change.entryId), change.plate,
                            change.voided ? QStringLiteral("Sì") : QString(), change.reason,
                            change.date.isValid() ? change.date.toString(kDateFormat) : QString()});
}

std::optional<CostVoid> VoidedCosts::decode(QByteArrayView record) {
    const QStringList v = layout().decode(record);
    CostVoid c;
    c.year = static_cast<int>(numberOf(v[Anno]));
    c.entryId = numberOf(v[Numero]);
    // A record with no usable year or entry id cannot be keyed, so it is passed over.
    if (c.year <= 0 || c.entryId <= 0)
        return std::nullopt;
    c.plate = v[Targa];
    // Any non-blank Annullata counts as voided, not only "Sì".
    c.voided = !text::trimmed(v[Annullata]).isEmpty();
    c.reason = v[Motivo];
    c.date = QDate::fromString(text::trimmed(v[Data]), kDateFormat);
    return c;
}

VoidedCosts VoidedCosts::load(Storage& storage) {
    VoidedCosts voids;
    std::unique_ptr<RecordStore> store;
    try {
        // Opened read-only; a missing file means nothing has been voided yet.
        store = storage.records(QLatin1String(kFileName), layout(), Storage::Open::ReadOnly);
    } catch (const MissingStoreError&) {
        return voids;
    }
    store->scan([&](qint64, QByteArrayView record) {
        if (const std::optional<CostVoid> change = decode(record)) {
            const std::pair key(change->year, change->entryId);
            if (change->voided)
                voids.m_voided.insert(key, *change);
            else
                voids.m_voided.remove(key);
        }
        return true;
    });
    store->close();
    return voids;
}

bool VoidedCosts::isVoided(int year, RecordId entryId) const {
    return m_voided.contains(std::pair(year, entryId));
}

std::optional<CostVoid> VoidedCosts::voidOf(int year, RecordId entryId) const {
    const auto it = m_voided.constFind(std::pair(year, entryId));
    if (it == m_voided.cend())
        return std::nullopt;
    return *it;
}

QSet<RecordId> VoidedCosts::voidedIn(int year) const {
    QSet<RecordId> ids;
    // Walks every voided entry of every year, so callers take the set once rather than per entry.
    for (auto it = m_voided.cbegin(); it != m_voided.cend(); ++it)
        if (it.key().first == year)
            ids.insert(it.key().second);
    return ids;
}

void VoidedCosts::record(Storage& storage, const CostVoid& change) {
    // OrCreate lets the first voiding create the file.
    std::unique_ptr<RecordStore> store = storage.records(QLatin1String(kFileName), layout(), Storage::Open::OrCreate);
    store->append(encode(change));
    store->close();
}
