/*
 * Holds the setup table for each deadline kind, decides which vehicle deadlines are due, and turns
 * vehicle records into fixed-width list rows. setup indexes kSetups by the kind's value, so the
 * table order must follow Kind. check and isDue compare a deadline with today, allowing kDaysAhead
 * days of warning. scanDeadlines visits each readable deadline of the given kinds in one pass over
 * the file. collectDue runs through parallel_scan::collectInOrder, building one row per due record
 * unless the caller's filter leaves it out.
 */
#include "deadlines/deadline_rule.h"

#include "app/formats.h"
#include "lists/field_text.h"
#include "lists/fixed_width.h"
#include "records/parallel_scan.h"
#include "records/text_rules.h"

namespace deadlines {
namespace {

using F = TSchedaVeicolo;

// Entries must stay in the order of Kind's values, since setup casts the kind straight to an
// index.
const ListSetup kSetups[] = {
    {"Revisione", "btnRevisione", "REVISIONE", "frmScadRevisione", " Veicoli con revisione in scadenza o scaduta",
     F::ScadRevisione, "Il presente riepilogo visualizza le revisioni scadute o in scadenza nei prossimi 7 giorni",
     "Veicoli con revisione in scadenza o scadute"},
    {"Tagliando", "btnTagliando", "TAGLIANDO", "frmScadTagliando", " Veicoli con tagliando in scadenza o scaduto",
     F::ScadTagliando, "Il presente riepilogo visualizza i tagliandi scaduti o in scadenza nei prossimi 7 giorni",
     "Veicoli con tagliando in scadenza o scaduto"},
    {"Assicurazione", "btnAssicurazione", "ASSICURAZIONE", "frmScadAssicurazione",
     " Veicoli con assicurazione in scadenza o scaduta", F::ScadAssicurazione,
     "Il presente riepilogo visualizza le assicurazioni scadute o in scadenza nei prossimi 7 giorni",
     "Veicoli con assicurazione in scadenza o scadute"},
    {"Bollo", "btnBollo", "BOLLO", "frmScadBollo", " Veicoli con bollo in scadenza o scaduto", F::ScadBollo,
     "Il presente riepilogo visualizza i bolli scaduti o in scadenza nei prossimi 7 giorni",
     "Veicoli con bollo in scadenza o scaduto"},
};

// Rows are made for many records: their fields are read without allocating.
FieldText field(QByteArrayView record, F::Field f) {
    // FieldText reads the field through the vehicle layout, so callers can take views without
    // allocating strings.
    return FieldText(record, F::layout(), f);
}

// A blank field and an unreadable one both give an invalid date; `blank` tells them apart.
QDate readDeadline(QStringView stored, bool& blank) {
    // Trimmed first, so a field of only spaces counts as blank rather than unreadable.
    const QStringView value = text::trimmedView(stored);
    blank = value.isEmpty();
    return blank ? QDate() : formats::parseDate(value);
}

} // namespace

const ListSetup& setup(Kind kind) {
    return kSetups[static_cast<int>(kind)];
}

Due check(const QString& deadline, const QDate& today) {
    bool blank = false;
    const QDate date = readDeadline(deadline, blank);
    // A blank deadline is simply not due; only text that fails to parse is reported as Unreadable.
    if (blank)
        return Due::No;
    if (!date.isValid())
        return Due::Unreadable;
    return isDue(date, today) ? Due::Yes : Due::No;
}

bool isDue(const QDate& deadline, const QDate& today) {
    // Due from kDaysAhead days before the deadline onward, with no end, so a passed deadline stays
    // due. If kDaysAhead is 7, a deadline on day 20 is due from day 13.
    return today >= deadline.addDays(-kDaysAhead);
}

void scanDeadlines(RecordSource& file, std::span<const Kind> kinds, const std::function<void(const Deadline&)>& visit) {
    file.scan([&](qint64 position, QByteArrayView record) {
        for (Kind kind : kinds) {
            bool blank = false;
            const QDate date = readDeadline(field(record, setup(kind).field).view(), blank); // no allocation
            // Blank and unreadable dates are both skipped here without notice, unlike check.
            if (date.isValid())
                visit(Deadline{position, record, kind, date});
        }
        return true;
    });
}

QString cardText(QByteArrayView record, F::Field f) {
    return text::trimmedView(field(record, f).view()).toString();
}

QString makeAndModel(QByteArrayView record) {
    const FieldText make = field(record, F::Marca);
    const FieldText model = field(record, F::Modello);
    const QStringView a = text::trimmedView(make.view());
    const QStringView b = text::trimmedView(model.view());
    QString joined;
    joined.reserve(a.size() + b.size() + 1);
    joined.append(a);
    // The space goes in only when both parts are present, so a make with no model gives just the
    // make.
    if (!a.isEmpty() && !b.isEmpty())
        joined.append(u' ');
    joined.append(b);
    return joined;
}

QString row(QByteArrayView record, F::Field deadline) {
    fixed_width::Row r;
    // Fixed widths keep the columns aligned in the list and the printout; the owner goes last.
    r.column(field(record, F::Tipo).view(), 20)
        .text(u"  ")
        .pair(field(record, F::Marca).view(), field(record, F::Modello).view(), 30)
        .text(u"  Targa: ")
        .column(field(record, F::Targa).view(), 12)
        .text(u"  Scad. ")
        .column(field(record, deadline).view(), 10)
        .text(u"  Km: ")
        .column(field(record, F::Chilometri).view(), 10)
        .text(u"  Titolare: ")
        .last(field(record, F::Proprietario).view());
    return r.take();
}

void collectDue(RecordSource& file, Kind kind, const QDate& today, std::vector<QString>& rows, int workers,
                const LeftOut& leftOut) {
    const F::Field deadline = setup(kind).field;
    // Workers fill their own parts, and collectInOrder gathers them into rows.
    parallel_scan::collectInOrder(
        file, rows,
        [&](std::vector<QString>& part, int position, QByteArrayView record) {
            bool blank = false;
            const QDate date = readDeadline(field(record, deadline).view(), blank);
            // The filter is asked only about due records. It may be called from several workers at
            // once.
            if (date.isValid() && isDue(date, today) && !(leftOut && leftOut(position)))
                part.push_back(row(record, deadline));
        },
        workers);
}

} // namespace deadlines
