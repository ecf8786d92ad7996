/*
 * Formats cost entries as fixed-width text rows and adds up their amounts. row lays out make and
 * model, plate, date, reason and beneficiary, with the amount always last after kAmountLabel.
 * totalOf relies on that layout to read each amount back from the row text, and it skips rows
 * ending with the voided mark. collect and collectUnpaid scan a year's file in parallel through
 * parallel_scan, keeping rows in file order; they differ only in which records they keep.
 */
#include "costs/cost_list.h"

#include "costs/cost_rules.h"
#include "lists/field_text.h"
#include "lists/fixed_width.h"
#include "records/parallel_scan.h"

namespace cost_list {
namespace {

// The amount ends every row, after this label.
const QString kAmountLabel = QStringLiteral("  Costo: € ");

// Rows are made for every entry of a year: fields are read without allocating.
FieldText field(QByteArrayView record, C::Field f) {
    return FieldText(record, C::layout(), f);
}

} // namespace

QString row(QByteArrayView record) {
    fixed_width::Row r;
    // Fixed widths are 28 for make and model, 10 for plate, 10 for date, 32 for reason and 28 for
    // beneficiary; the amount is the row's tail.
    r.pair(field(record, C::Marca).view(), field(record, C::Modello).view(), 28)
        .text(u"  Targa: ")
        .column(field(record, C::Targa).view(), 10)
        .text(u"  Data: ")
        .column(field(record, C::Data).view(), 10)
        .text(u"  ")
        .column(field(record, C::Causale).view(), 32)
        .text(u"  A: ")
        .column(field(record, C::Beneficiario).view(), 28)
        .text(kAmountLabel)
        .last(field(record, C::Importo).view());
    return r.take();
}

const QString& voidedMark() {
    static const QString kMark = QStringLiteral("  ANNULLATA");
    return kMark;
}

QString row(QByteArrayView record, qint64 position, const QSet<qint64>& voided) {
    // A voided entry keeps its row with the mark appended, which lets totalOf recognise it and
    // leave it out.
    return voided.contains(position) ? row(record) + voidedMark() : row(record);
}

QString totalOf(const QStringList& rows) {
    double total = 0;
    for (const QString& r : rows) {
        if (r.endsWith(voidedMark()))
            continue;
        // lastIndexOf finds the label that comes just before the amount, even if an earlier field
        // contains the same text.
        const qsizetype at = r.lastIndexOf(kAmountLabel);
        if (at >= 0)
            total += cost_rules::readAmount(r.mid(at + kAmountLabel.size())).value_or(0);
    }
    // The total is rounded half up to two decimals and then padded to two digits: "12" becomes
    // "12,00", "12,5" becomes "12,50", and a value already with two decimals is left as it is.
    QString text = cost_rules::shortestText(cost_rules::roundHalfUp(total, 2));
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return text + QStringLiteral(",00");
    return text.size() - comma == 2 ? text + u'0' : text;
}

bool isUnpaid(QByteArrayView record) {
    // An entry counts as unpaid only when its trimmed Saldato field equals C::unpaid() exactly.
    return fixed_width::trimmed(field(record, C::Saldato).view()) == C::unpaid();
}

void collectUnpaid(RecordSource& file, std::vector<QString>& rows, int workers) {
    collectUnpaid(file, {}, rows, workers);
}

void collectUnpaid(RecordSource& file, const QSet<qint64>& voided, std::vector<QString>& rows, int workers) {
    parallel_scan::collectInOrder(
        file, rows,
        [&voided](std::vector<QString>& part, int position, QByteArrayView record) {
            // Unlike collect, this leaves voided unpaid entries out entirely instead of marking
            // them.
            if (isUnpaid(record) && !voided.contains(position))
                part.push_back(row(record));
        },
        workers);
}

FieldCriteria searchCriteria(const std::array<QString, 10>& texts) {
    // Each of the ten texts is paired, in order, with the field at the same place in
    // kSearchFields, and Targa is passed to FieldCriteria as a separate list.
    std::vector<std::pair<int, QString>> pairs;
    for (std::size_t i = 0; i < texts.size(); ++i)
        pairs.emplace_back(kSearchFields[i], texts[i]);
    return FieldCriteria(C::layout(), pairs, {C::Targa});
}

void collect(RecordSource& file, const FieldCriteria& criteria, std::vector<QString>& rows, int workers) {
    collect(file, criteria, {}, rows, workers);
}

void collect(RecordSource& file, const FieldCriteria& criteria, const QSet<qint64>& voided, std::vector<QString>& rows,
             int workers) {
    parallel_scan::collectInOrder(
        file, rows,
        [&](std::vector<QString>& part, int position, QByteArrayView record) {
            // Every matching entry is kept, and voided ones carry the mark.
            if (criteria.matches(record))
                part.push_back(row(record, position, voided));
        },
        workers);
}

} // namespace cost_list
