/*
 * Lists the entries of a cost year file whose plate and reason hold the filters and whose date
 * lies in the requested interval. Each listed entry becomes one fixed-width line, and its amount
 * is added to a total. The filters are normalised once in Prepared and applied to each record.
 * parallel_scan builds the lines in per-worker parts, which are merged in file order. Two helpers
 * format the total label while lines are added and at the end.
 */
#include "analysis/cost_summary.h"

#include "app/formats.h"
#include "costs/cost_record.h"
#include "costs/cost_rules.h"
#include "lists/field_text.h"
#include "lists/fixed_width.h"
#include "records/parallel_scan.h"
#include "records/text_rules.h"
#include "vehicles/plate_rules.h"

namespace cost_summary {

// Gives 0, 1 or 2, one for each filter that is not blank.
int activeFilters(const Request& request) {
    return (text::isBlank(request.plate) ? 0 : 1) + (text::isBlank(request.reason) ? 0 : 1);
}

namespace {

// Filters are prepared once per summary, not once per entry.
struct Prepared {
    // A blank filter is stored as an empty string, and matches() skips empty filters. The plate
    // filter takes its single spelling before it is lowered.
    explicit Prepared(const Request& r)
        : plate(text::isBlank(r.plate) ? QString() : text::lowerAZ(::plate::spelled(r.plate))),
          reason(text::isBlank(r.reason) ? QString() : text::lowerAZ(r.reason)) {}
    bool matches(const QString& entryPlate, const QString& entryReason) const {
        // The entry's plate is normalised the same way, so a filter part matches anywhere inside
        // it.
        if (!plate.isEmpty() && !text::lowerAZ(::plate::spelled(entryPlate)).contains(plate))
            return false;
        return reason.isEmpty() || text::lowerAZ(entryReason).contains(reason);
    }
    QString plate;
    QString reason;
};

} // namespace

// Builds a Prepared on each call. read() builds it once for the whole file.
bool matches(const Request& request, const QString& plate, const QString& reason) {
    return Prepared(request).matches(plate, reason);
}

namespace {

QString buildLine(QStringView make, QStringView model, QStringView plate, QStringView date, QStringView reason,
                  QStringView payee, QStringView amount) {
    fixed_width::Row row(200);
    row.pair(make, model, 28)
        .text(u"  Targa: ")
        .column(plate, 10)
        .text(u"  Data: ")
        .column(date, 10)
        .text(u"  ")
        .column(reason, 32)
        .text(u"  A: ")
        .column(payee, 28)
        .text(u"  Costo: € ")
        .last(amount);
    return row.take();
}

} // namespace

QString lineText(const Line& l) {
    return buildLine(l.make, l.model, l.plate, l.date, l.reason, l.payee, l.amount);
}

void read(RecordSource& file, const Request& request, Result& result, int workers) {
    read(file, request, {}, result, workers);
}

void read(RecordSource& file, const Request& request, const QSet<qint64>& voided, Result& result, int workers) {
    using C = TSchedaCosto;
    const RecordLayout& layout = C::layout();
    const Prepared filters(request);
    // With no filter in force, the plate and reason are not decoded for the match at all.
    const bool filtered = activeFilters(request) > 0;
    // Fields are read into buffers of their own: a whole year can be listed.
    const auto field = [&layout](QByteArrayView record, C::Field f) { return FieldText(record, layout, f); };
    // Lines are made on every core; the total is added up in file order, as one reader would.
    struct Part {
        std::vector<QString> lines;
        std::vector<double> amounts;
    };
    const auto visit = [&](Part& part, int position, QByteArrayView record) {
        // Voided positions are dropped before any field is decoded.
        if (voided.contains(position))
            return;
        if (filtered && !filters.matches(layout.decodeField(record, C::Targa), layout.decodeField(record, C::Causale)))
            return;
        const FieldText date = field(record, C::Data);
        // The date is trimmed before parsing. An unparsable date, or one outside from..to (both
        // ends included), skips the entry.
        const QDate day = formats::parseDate(fixed_width::trimmed(date.view()).toString());
        if (!day.isValid() || day < request.from || day > request.to)
            return;
        const FieldText amountText = field(record, C::Importo);
        // An unreadable amount skips the whole line, which keeps the lines and the total in step.
        const std::optional<double> amount = cost_rules::readAmount(amountText.view().toString());
        if (!amount)
            return;
        // The line uses the stored field texts, including the amount exactly as written.
        part.lines.push_back(buildLine(field(record, C::Marca).view(), field(record, C::Modello).view(),
                                       field(record, C::Targa).view(), date.view(), field(record, C::Causale).view(),
                                       field(record, C::Beneficiario).view(), amountText.view()));
        part.amounts.push_back(*amount);
    };
    // Called in file order for each part. A failure later in the file leaves the lines and total
    // already taken in `result`.
    const auto take = [&](Part& part) {
        for (std::size_t i = 0; i < part.lines.size(); ++i) {
            result.lines.push_back(std::move(part.lines[i]));
            result.total += part.amounts[i];
            ++result.listed;
        }
    };
    // visit runs per record on the workers, filling that worker's Part, and take receives the
    // parts in file order.
    parallel_scan::scanInOrder<Part>(file, visit, take, workers);
}

QString runningText(double total) {
    return cost_rules::shortestText(total);
}

QString finalTotal(const QString& label) {
    if (text::isBlank(label))
        return QStringLiteral("0,00");
    // An unreadable label counts as 0. The value is rounded to 4 decimals before the padding steps
    // below.
    QString t = cost_rules::shortestText(cost_rules::roundHalfUp(cost_rules::readAmount(label).value_or(0), 4));
    if (!t.contains(u','))
        t += QStringLiteral(",00");
    // Trimming happens after ",00" may have been added, so blanks never hide a trailing comma.
    t = text::trimmed(t);
    if (t == QLatin1String(","))
        return QStringLiteral("0,00");
    // A text such as ",5" becomes "0,5", and the next step makes it "0,50".
    if (t.startsWith(u','))
        t.prepend(u'0');
    if (t.endsWith(u','))
        t += QStringLiteral("00");
    // Exactly one digit after the comma gets a second one, for example "7,3" becomes "7,30".
    if (t.size() >= 2 && t[t.size() - 2] == u',' && t.back().isDigit())
        t += u'0';
    return t;
}

} // namespace cost_summary
