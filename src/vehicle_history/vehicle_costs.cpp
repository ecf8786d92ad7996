/*
 * Gathers one vehicle's cost entries from every year's cost register and sums them. collect scans
 * each year's register in parallel and keeps only the records whose plate bytes match the wanted
 * spelling. It decodes those records and sorts them into voided, unreadable and counted entries,
 * then groups the counted ones by year and by reason. perKm and consumption work only on the data
 * handed to them. perKm divides the counted entries inside the odometer's dated stretch by its km,
 * consumption divides the litres between the first and last full tanks by their km, and perKmText
 * formats the per-km figure.
 */
#include "vehicle_history/vehicle_costs.h"

#include "app/formats.h"
#include "costs/cost_record.h"
#include "fuel/fuel_consumption.h"
#include "fuel/fuel_entry.h"
#include "maintenance/odometer_reading.h"
#include "records/cp1252.h"
#include "records/parallel_scan.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "vehicles/plate_rules.h"

#include <QLocale>

#include <algorithm>
#include <map>

namespace vehicle_costs {

namespace {

using C = TSchedaCosto;

// The plate compared in the record's own bytes, spelled as plates are (blanks dropped, a-z as
// A-Z): a year holds a hundred thousand entries and only a handful are this vehicle's.
bool samePlate(QByteArrayView record, const RecordLayout::Field& field, const QByteArray& wanted) {
    // The field's first byte holds the stored length, capped at the field's capacity so a bad
    // length byte cannot carry the loop past the field.
    const int length = std::min<int>(static_cast<unsigned char>(record[field.offset]), field.capacity);
    qsizetype matched = 0;
    for (int i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(record[field.offset + 1 + i]);
        // Bytes up to 32 (blanks and control bytes) are skipped and a-z is folded to A-Z, so a
        // stored "ab 12cd" matches a wanted "AB12CD".
        if (c <= 32)
            continue;
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 32);
        // A byte past the wanted length, or one that differs, ends the match at once; the final
        // check rejects a stored plate that is only a prefix of the wanted one.
        if (matched >= wanted.size() || static_cast<unsigned char>(wanted[matched]) != c)
            return false;
        ++matched;
    }
    return matched == wanted.size();
}

struct Scanned {
    Entry entry;
    bool readable = false;
};

// Every field is decoded and trimmed. The entry is readable only when its amount text parses as
// Money; otherwise the amount keeps its default value and the entry is later listed apart.
Scanned decodeEntry(QByteArrayView record, int year, RecordId id) {
    const RecordLayout& layout = C::layout();
    Scanned s;
    s.entry.year = year;
    s.entry.id = id;
    s.entry.dateText = text::trimmed(layout.decodeField(record, C::Data));
    s.entry.date = formats::parseDate(s.entry.dateText);
    s.entry.reason = text::trimmed(layout.decodeField(record, C::Causale));
    s.entry.description = text::trimmed(layout.decodeField(record, C::Descrizione));
    s.entry.payee = text::trimmed(layout.decodeField(record, C::Beneficiario));
    s.entry.amountText = text::trimmed(layout.decodeField(record, C::Importo));
    s.entry.paid = text::trimmed(layout.decodeField(record, C::Saldato)) == C::paid();
    if (const std::optional<Money> amount = Money::read(s.entry.amountText)) {
        s.entry.amount = *amount;
        s.readable = true;
    }
    return s;
}

// Reasons told apart as the summary's filter tells them: letters a-z and A-Z alike.
std::vector<ReasonTotal> byReason(const std::vector<const Entry*>& entries) {
    std::map<QString, ReasonTotal> totals;
    for (const Entry* e : entries) {
        // Keyed by the reason with a-z folded, so "Bollo" and "BOLLO" share one total, shown with
        // the spelling met first; the map's key order sets the order of the result.
        ReasonTotal& t = totals[text::lowerAZ(e->reason)];
        if (t.count == 0)
            t.reason = e->reason;
        t.total += e->amount;
        ++t.count;
    }
    std::vector<ReasonTotal> result;
    result.reserve(totals.size());
    for (auto& [key, total] : totals)
        result.push_back(std::move(total));
    return result;
}

} // namespace

Costs collect(Storage& storage, const QString& plate, int currentYear, const IsVoided& isVoided) {
    Costs costs;
    costs.currentYear = currentYear;
    // The plate is spelled and encoded once, so each record is compared byte for byte without
    // decoding; a plate that spells to nothing finds nothing, and an empty Costs is returned with
    // only currentYear set.
    const QByteArray wanted = cp1252::encode(plate::spelled(plate));
    if (wanted.isEmpty())
        return costs;
    const RecordLayout::Field& plateField = C::layout().field(C::Targa);
    for (const int year : storage.costYears()) {
        std::vector<Scanned> found;
        try {
            const std::unique_ptr<RecordStore> store = storage.costYear(year, Storage::Open::ReadOnly);
            // Each worker fills its own part, and the parts are joined into found. The record's
            // position becomes the entry id, and isVoided is later asked about that id.
            parallel_scan::collectInOrder<Scanned>(
                *store, found, [&](std::vector<Scanned>& part, int position, QByteArrayView record) {
                    if (samePlate(record, plateField, wanted))
                        part.push_back(decodeEntry(record, year, position));
                });
            store->close();
        } catch (const MissingStoreError&) {
            continue; // gone since the years were listed
        } catch (const RecordFileError&) {
            // The year is named in failedYears, and whatever found holds is still sorted below.
            costs.failedYears.append(year);
        }
        for (Scanned& s : found) {
            // Voided is checked before readability, so a voided entry with an unreadable amount is
            // listed as voided.
            if (isVoided && isVoided(year, s.entry.id))
                costs.voided.push_back(std::move(s.entry));
            else if (!s.readable)
                costs.unreadable.push_back(std::move(s.entry));
            else
                costs.entries.push_back(std::move(s.entry));
        }
    }

    std::vector<const Entry*> all;
    all.reserve(costs.entries.size());
    // Entries were appended one year at a time, so each year is one run: the inner loop consumes a
    // run and leaves i on the next year's first entry. Years 2021, 2021, 2023 give two YearTotals
    // and none for 2022.
    for (std::size_t i = 0; i < costs.entries.size();) {
        const int year = costs.entries[i].year;
        std::vector<const Entry*> ofYear;
        YearTotal y;
        y.year = year;
        for (; i < costs.entries.size() && costs.entries[i].year == year; ++i) {
            const Entry& e = costs.entries[i];
            ofYear.push_back(&e);
            // These pointers into costs.entries stay valid because the vector is not changed again
            // before byReason reads them.
            all.push_back(&e);
            y.total += e.amount;
            ++y.count;
        }
        y.reasons = byReason(ofYear);
        costs.total += y.total;
        // thisYear stays zero when the current year has no counted entries.
        if (year == currentYear)
            costs.thisYear = y.total;
        costs.years.push_back(std::move(y));
    }
    costs.reasons = byReason(all);
    return costs;
}

std::optional<PerKm> perKm(const Costs& costs, const QList<OdometerReading>& readings) {
    const OdometerReading* first = nullptr;
    const OdometerReading* last = nullptr;
    for (const OdometerReading& r : readings) {
        if (!r.date.isValid())
            continue;
        // Picks the earliest dated reading, ties going to the lower km, and the latest, ties going
        // to the higher km; readings with an invalid date are ignored.
        if (!first || r.date < first->date || (r.date == first->date && r.km < first->km))
            first = &r;
        if (!last || r.date > last->date || (r.date == last->date && r.km > last->km))
            last = &r;
    }
    // A single reading, or readings with no km gained, give nothing, which also keeps the division
    // below from being by zero or by a negative number.
    if (!first || !last || last->km <= first->km)
        return std::nullopt;
    PerKm result;
    result.from = first->date;
    result.to = last->date;
    result.km = last->km - first->km;
    // Only counted entries with a valid date between both days, inclusive, are summed. For
    // example, 50,000 km on 10 January and 62,000 km on 10 June, with 600 of costs between them,
    // give 600 / 12,000 = 0.05 per km.
    for (const Entry& e : costs.entries)
        if (e.date.isValid() && e.date >= result.from && e.date <= result.to)
            result.costs += e.amount;
    result.perKm = result.costs.toDouble() / static_cast<double>(result.km);
    return result;
}

std::optional<Consumption> consumption(const QList<FuelEntry>& fillUps) {
    const QList<FuelEntry> ordered = fuel_consumption::inTravelOrder(fillUps);
    qsizetype firstFull = -1, lastFull = -1;
    // Only full tanks with positive litres can mark the ends of the stretch.
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (!ordered[i].full || ordered[i].litres <= 0)
            continue;
        if (firstFull < 0)
            firstFull = i;
        lastFull = i;
    }
    if (firstFull < 0 || ordered[lastFull].km <= ordered[firstFull].km)
        return std::nullopt;
    Consumption c;
    c.fillUps = int(ordered.size());
    c.km = ordered[lastFull].km - ordered[firstFull].km;
    // The first full tank's litres were burnt before the stretch began, so the sum starts after
    // it; partial fill-ups in between count, and negative litres count as zero. Full at 10,000 km,
    // a 30 l partial, then 40 l full at 11,000 km give 70 l over 1,000 km, which is 7 l/100 km.
    for (qsizetype i = firstFull + 1; i <= lastFull; ++i)
        c.litres += std::max(0.0, ordered[i].litres);
    c.litresPer100Km = c.litres * 100.0 / static_cast<double>(c.km);
    return c;
}

QString perKmText(double euroPerKm) {
    // The Italian locale writes a decimal comma, so 0.05 becomes "€ 0,0500".
    return QStringLiteral("€ ") + QLocale(QLocale::Italian).toString(euroPerKm, 'f', 4);
}

} // namespace vehicle_costs
