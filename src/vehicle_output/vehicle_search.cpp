/*
 * Implements the vehicle search: criteria on ten card fields, a chassis criterion checked against
 * full chassis numbers, the fixed-width row shown for a found card, and a scan of the record file
 * that gathers matching rows in file order across several workers.
 */
#include "vehicle_output/vehicle_search.h"

#include "lists/field_text.h"
#include "lists/fixed_width.h"
#include "records/parallel_scan.h"
#include "records/record_layout.h"
#include "records/text_rules.h"

namespace vehicle_search {
namespace {

// Rows are made for many records: their fields are read without allocating.
FieldText field(QByteArrayView record, F::Field f) {
    return FieldText(record, F::layout(), f);
}

// Pairs each text with the field at the same index of kCriteriaFields, so the caller must give the
// texts in that order.
std::vector<std::pair<int, QString>> byField(const std::array<QString, 10>& texts) {
    std::vector<std::pair<int, QString>> pairs;
    for (std::size_t i = 0; i < texts.size(); ++i)
        pairs.emplace_back(kCriteriaFields[i], texts[i]);
    return pairs;
}

} // namespace

// Targa is the one field handed over as the plate, where blanks do not count.
Criteria::Criteria(const std::array<QString, 10>& texts) : m_criteria(F::layout(), byField(texts), {F::Targa}) {}

QString row(QByteArrayView record) {
    fixed_width::Row r;
    // Widths in characters: type 20, make and model together 30, plate 12, owner 30, year 10; the
    // kilometres come last and are not padded.
    r.column(field(record, F::Tipo).view(), 20)
        .text(u"  ")
        .pair(field(record, F::Marca).view(), field(record, F::Modello).view(), 30)
        .text(u"  Targa: ")
        .column(field(record, F::Targa).view(), 12)
        .text(u"  Titolare: ")
        .column(field(record, F::Proprietario).view(), 30)
        .text(u"  Anno: ")
        .column(field(record, F::Anno).view(), 10)
        .text(u"  Km: ")
        .last(field(record, F::Chilometri).view());
    return r.take();
}

ChassisCriterion::ChassisCriterion(const QString& text, FullVins vins)
    : m_text(text::isBlank(text) ? QString() : text::lowerAZ(text)), m_vins(std::move(vins)) {}

bool ChassisCriterion::matches(qint64 position, QByteArrayView record) const {
    if (!isSet())
        return true;
    const QString stored = F::layout().decodeField(record, F::Telaio);
    // Both the full number and the typed text go through lowerAZ, so A-Z and a-z compare alike.
    return text::lowerAZ(m_vins.fullOf(position, stored)).contains(m_text);
}

void collect(RecordSource& file, const Criteria& criteria, std::vector<QString>& rows, int workers,
             const ChassisCriterion& chassis) {
    // Each worker appends to its own part, and collectInOrder joins the parts in file order; both
    // matchers only read, so they are shared by all workers. A record is listed only when it
    // passes both.
    parallel_scan::collectInOrder(
        file, rows,
        [&](std::vector<QString>& part, int position, QByteArrayView record) {
            if (criteria.matches(record) && chassis.matches(position, record))
                part.push_back(row(record));
        },
        workers);
}

} // namespace vehicle_search
