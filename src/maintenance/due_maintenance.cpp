/*
 * Finds what falls due across the fleet in three passes. The vehicle file fills a Fleet indexed by
 * card id with each card's raw plate and four deadline dates. Odometer readings are grouped per
 * card into km trends. Plan items are then scanned in parallel, and each is judged against its
 * card's trend and date. Each part is taken back in file order on this thread, where plates are
 * decoded and the card deadlines a plan item stands for are marked. That lets the unplanned card
 * dates be added afterwards. fleetBasis runs the same passes but keeps the day-independent basis
 * instead of today's state.
 */
#include "maintenance/due_maintenance.h"

#include "maintenance/due_summary.h"

#include "maintenance/km_projection.h"
#include "maintenance/maintenance_due.h"
#include "maintenance/maintenance_file.h"
#include "maintenance/odometer_reading.h"
#include "maintenance/record_text.h"
#include "records/parallel_scan.h"
#include "records/short_text.h"
#include "storage/file_storage.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace due_maintenance {
namespace {

// Vehicles sold or scrapped, unless asked for.
void leaveOut(QList<DueMaintenanceRow>& rows, const Options& options) {
    // An empty function means every row stays; the filter runs on finished rows, so it sees card
    // ids only.
    if (options.leftOut)
        rows.removeIf([&](const DueMaintenanceRow& row) { return options.leftOut(row.cardId); });
}

constexpr std::array<CardDeadline, 4> kCardDeadlines = {CardDeadline::Revisione, CardDeadline::Tagliando,
                                                        CardDeadline::Assicurazione, CardDeadline::Bollo};
// Both arrays here are indexed through this function, so it relies on the four deadlines having
// the values 1 to 4 in kCardDeadlines order: Revisione goes to slot 0 and Bollo to slot 3.
constexpr int deadlineIndex(CardDeadline d) {
    return int(d) - 1;
}
// As card_deadline::name() writes them, compared as stored bytes.
constexpr std::array<const char*, 4> kDeadlineWords = {"Revisione", "Tagliando", "Assicurazione", "Bollo"};

// Card ids are dense positions; anything far beyond the register is a damaged record.
constexpr qint64 kMostCards = 10'000'000;

// One vehicle card as the scans need it. The plate stays as raw bytes until a row asks for it, so
// cards with nothing due never pay for decoding.
struct Card {
    QByteArray plateField; // the raw plate field, decoded only for a card that has a row
    QString plate;
    std::array<QDate, 4> dates;
    std::array<bool, 4> planned{}; // a plan item stands for that deadline
    bool present = false;

    // The result is decoded on the first call and cached in plate. A card whose raw field is empty
    // stays null and returns a null string on every call.
    const QString& plateText(int capacity) {
        if (plate.isNull() && !plateField.isEmpty())
            plate = short_text::read(plateField, capacity);
        return plate;
    }
};

// Both vectors are indexed directly by card id. Slot 0 is never filled: readings and items with id
// below 1 are dropped, and the loops start at 1.
struct Fleet {
    std::vector<Card> cards;                  // index: card id
    std::vector<km_projection::Trend> trends; // index: card id

    // Grows the vector so that id is a valid index. Slots in between are default Cards with
    // present false.
    void reach(qint64 id) {
        if (id >= qint64(cards.size()))
            cards.resize(std::size_t(id + 1));
    }
    // Null both past the end and for gaps that no vehicle record filled, so callers can test for a
    // card that is gone.
    const Card* card(qint64 id) const {
        return id < qint64(cards.size()) && cards[std::size_t(id)].present ? &cards[std::size_t(id)] : nullptr;
    }
    // A card with no readings gets one shared empty Trend. It is static so that the returned
    // reference outlives the call.
    const km_projection::Trend& trendOf(qint64 id) const {
        static const km_projection::Trend kNone;
        return id < qint64(trends.size()) ? trends[std::size_t(id)] : kNone;
    }
};

const RecordLayout::Field& fieldOf(const RecordLayout& layout, int index) {
    return layout.field(index);
}

// The plate field and the four date fields are looked up in the layout once, before the scan, not
// once per record.
void readCards(Storage& storage, Fleet& fleet) {
    const RecordLayout& layout = TSchedaVeicolo::layout();
    const auto& plate = fieldOf(layout, TSchedaVeicolo::Targa);
    std::array<RecordLayout::Field, 4> dateFields{};
    for (CardDeadline d : kCardDeadlines)
        dateFields[std::size_t(deadlineIndex(d))] = fieldOf(layout, *card_deadline::field(d));
    std::unique_ptr<RecordStore> cards;
    try {
        cards = storage.vehicles(Storage::Open::Existing);
    } catch (const MissingStoreError&) {
        // A missing vehicle store leaves the fleet empty. Every item is then judged without a card
        // and keeps its own stored plate.
        return; // a fleet with no cards yet: none is created by looking
    }
    // The record's position is its card id. The dates are decoded now because every item of the
    // card may need them, while the plate is only copied.
    cards->scan([&](qint64 position, QByteArrayView record) {
        fleet.reach(position);
        Card& card = fleet.cards[std::size_t(position)];
        card.present = true;
        // capacity + 1 bytes keeps the leading length byte that short_text::read expects.
        card.plateField = record.sliced(plate.offset, plate.capacity + 1).toByteArray();
        for (std::size_t i = 0; i < 4; ++i)
            card.dates[i] = record_text::date(record, dateFields[i].offset, dateFields[i].capacity);
        return true;
    });
    cards->close();
}

void readOdometer(Storage& storage, Fleet& fleet) {
    const RecordLayout& layout = OdometerReading::layout();
    const auto file = maintenance_file::openForScan(storage, OdometerReading::kFileName, layout);
    if (!file)
        return;
    const auto& card = fieldOf(layout, OdometerReading::Scheda);
    const auto& date = fieldOf(layout, OdometerReading::Data);
    const auto& km = fieldOf(layout, OdometerReading::Km);
    const auto& removed = fieldOf(layout, OdometerReading::Annullata);
    struct Read {
        qint64 card;
        km_projection::Point point;
    };
    std::vector<Read> read;
    read.reserve(std::size_t(file->count()));
    // Each part keeps only live readings with a card id of 1 .. kMostCards, km of 0 or more and a
    // date that parses. The id bound keeps a damaged card number from sizing the grouping arrays
    // below.
    parallel_scan::collectInOrder(*file, read, [&](std::vector<Read>& part, int, QByteArrayView record) {
        const qint64 id = record_text::number(record, card.offset, card.capacity);
        if (id < 1 || id > kMostCards || record_text::flag(record, removed.offset, removed.capacity))
            return;
        const qint64 value = record_text::number(record, km.offset, km.capacity);
        const qint64 day = record_text::julianDay(record, date.offset, date.capacity);
        if (value >= 0 && day != 0)
            part.push_back({id, {QDate::fromJulianDay(day), value}});
    });
    qint64 highest = 0;
    for (const Read& r : read)
        highest = std::max(highest, r.card);
    // Grouped by card in two passes (a count, then each reading to its place), in file order.
    std::vector<qint64> first(std::size_t(highest) + 2, 0);
    for (const Read& r : read)
        ++first[std::size_t(r.card) + 1];
    for (std::size_t i = 1; i < first.size(); ++i)
        first[i] += first[i - 1];
    // Write cursors start at each card's offset. Placing the readings in file order keeps each
    // card's readings in file order within its range.
    std::vector<qint64> next(first.begin(), first.end() - 1);
    std::vector<km_projection::Point> points(read.size());
    for (const Read& r : read)
        points[std::size_t(next[std::size_t(r.card)]++)] = r.point;
    // Cards with no readings keep a default Trend, and ids beyond highest fall back to trendOf's
    // shared one.
    fleet.trends.resize(std::size_t(highest) + 1);
    // The range is handed over in place, so trendOfInPlace may reorder that card's slice of
    // points.
    for (std::size_t c = 1; c + 1 < first.size(); ++c)
        if (first[c + 1] > first[c])
            fleet.trends[c] = km_projection::trendOfInPlace(
                std::span(points).subspan(std::size_t(first[c]), std::size_t(first[c + 1] - first[c])));
}

// The fields the rule needs, without decoding the texts.
MaintenanceItem ruleFieldsOf(QByteArrayView record, qint64 id) {
    using I = MaintenanceItem;
    const RecordLayout& layout = I::layout();
    auto number = [&](int f) {
        const auto& field = layout.field(f);
        return record_text::number(record, field.offset, field.capacity);
    };
    // Negative stored counts read as 0: an interval field holding -5 gives everyKm 0.
    auto count = [&](int f) { return int(std::max<qint64>(0, number(f))); };
    auto flag = [&](int f) {
        const auto& field = layout.field(f);
        return record_text::flag(record, field.offset, field.capacity);
    };
    MaintenanceItem item;
    item.id = id;
    item.cardId = number(I::Scheda);
    item.everyKm = count(I::OgniKm);
    item.everyMonths = count(I::OgniMesi);
    item.firstMonths = count(I::PrimaMesi);
    item.leadKm = count(I::AnticipoKm);
    item.leadDays = count(I::AnticipoGiorni);
    const auto& last = layout.field(I::UltimaData);
    item.lastDate = record_text::date(record, last.offset, last.capacity);
    item.lastKm = number(I::UltimiKm);
    item.sinceStart = flag(I::DaInizio);
    item.removed = flag(I::Rimossa);
    const auto& deadline = layout.field(I::Scadenza);
    // The stored word is compared byte for byte with the four names. A word matching none leaves
    // cardDeadline as the default item has it.
    const QByteArrayView word = record_text::content(record, deadline.offset, deadline.capacity);
    if (!word.isEmpty())
        for (CardDeadline d : kCardDeadlines)
            if (word == QByteArrayView(kDeadlineWords[std::size_t(deadlineIndex(d))]))
                item.cardDeadline = d;
    return item;
}

DueMaintenanceRow rowOf(const DueState& s, qint64 cardId, const QString& plate, const QString& name, qint64 itemId,
                        CardDeadline deadline) {
    DueMaintenanceRow row;
    row.cardId = cardId;
    row.plate = plate;
    row.item = name;
    row.itemId = itemId;
    row.cardDeadline = deadline;
    row.dueDate = s.effectiveDate;
    row.projected = s.byKm;
    row.kmLeft = s.kmLeft;
    row.daysLeft = s.daysLeft;
    row.overdue = s.overdue;
    return row;
}

// Soonest first on numbers only: a large fleet can have tens of thousands of rows.
void sortSoonestFirst(QList<DueMaintenanceRow>& rows) {
    // Sorting small numeric keys and then moving each row once avoids comparing QStrings or moving
    // whole rows during the sort.
    struct Key {
        qint64 day, kmLeft, card, item;
        qsizetype row;
        bool operator<(const Key& o) const {
            return std::tie(day, kmLeft, card, item) < std::tie(o.day, o.kmLeft, o.card, o.item);
        }
    };
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    std::vector<Key> keys;
    keys.reserve(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const DueMaintenanceRow& r = rows[i];
        // A card deadline no plan item stands for comes after the items of its card on one day.
        keys.push_back({r.dueDate.isValid() ? r.dueDate.toJulianDay() : kLast, r.kmLeft.value_or(kLast), r.cardId,
                        r.itemId > 0 ? r.itemId : kLast - 4 + int(r.cardDeadline), i});
    }
    std::sort(keys.begin(), keys.end());
    QList<DueMaintenanceRow> sorted;
    sorted.reserve(rows.size());
    for (const Key& k : keys)
        sorted.append(std::move(rows[k.row]));
    rows = std::move(sorted);
}

} // namespace

namespace {

// The card deadlines that one part's items stand for, kept apart so they are marked only when the
// part is taken on this thread.
struct Planned {
    std::vector<std::pair<qint64, CardDeadline>> planned;
};

// Every plan item that is not removed, judged on whichever core read it with the card's date it
// stands for (the cards and trends are only read there); then, in file order on this thread, each
// part is taken and the cards' deadlines that an item stands for are marked.
template <class Part, class Judge, class Take> void scanItems(Storage& storage, Fleet& fleet, Judge judge, Take take) {
    const RecordLayout& layout = MaintenanceItem::layout();
    struct Both {
        Part part;
        Planned planned;
    };
    const auto file = maintenance_file::openForScan(storage, MaintenanceItem::kFileName, layout);
    if (!file)
        return;
    parallel_scan::scanInOrder<Both>(
        *file,
        [&](Both& both, int position, QByteArrayView record) {
            const MaintenanceItem item = ruleFieldsOf(record, position);
            // Removed items and card ids outside 1 .. kMostCards are skipped. An item whose card
            // is gone is still judged, with no card date and its own plate.
            if (item.removed || item.cardId < 1 || item.cardId > kMostCards)
                return;
            const Card* card = fleet.card(item.cardId);
            QDate cardDate;
            if (item.cardDeadline != CardDeadline::None) {
                // The pair is recorded even when the card is missing; marking later checks
                // fleet.card again.
                both.planned.planned.emplace_back(item.cardId, item.cardDeadline);
                if (card)
                    cardDate = card->dates[std::size_t(deadlineIndex(item.cardDeadline))];
            }
            // cardDate stays invalid unless the item stands for a deadline of a card that exists.
            judge(both.part, item, record, card, basisOf(item, fleet.trendOf(item.cardId), cardDate));
        },
        [&](Both& both) {
            take(both.part);
            // Marking runs after take, and the cards are not read by the workers after this.
            for (const auto& [id, deadline] : both.planned.planned)
                if (fleet.card(id))
                    fleet.cards[std::size_t(id)].planned[std::size_t(deadlineIndex(deadline))] = true;
        });
}

QString textAt(QByteArrayView record, const RecordLayout::Field& field) {
    return short_text::read(record.sliced(field.offset), field.capacity);
}

// A card deadline no plan item stands for, judged as the deadline lists judge it.
DueBasis cardDateBasis(CardDeadline deadline, const QDate& date) {
    // A bare item carrying only the deadline and the lead days, with an empty trend, so the
    // deadline is judged by its date alone.
    MaintenanceItem item;
    item.cardDeadline = deadline;
    item.leadDays = kCardDeadlineLeadDays;
    return basisOf(item, km_projection::Trend{}, date);
}

} // namespace

QList<DueMaintenanceRow> collectDueFromRecords(const QString& programDir, const QDate& today, const Options& options) {
    FileStorage storage(maintenance_file::withSeparator(programDir));
    return collectDueFromRecords(storage, today, options);
}

QList<DueMaintenanceRow> collectDueFromRecords(Storage& storage, const QDate& today, const Options& options) {
    Fleet fleet;
    // Cards first, then readings, then items: each item needs its card's dates and trend already
    // in place.
    readCards(storage, fleet);
    readOdometer(storage, fleet);

    QList<DueMaintenanceRow> rows;
    const auto& cardPlate = TSchedaVeicolo::layout().field(TSchedaVeicolo::Targa);
    const RecordLayout& layout = MaintenanceItem::layout();
    const auto& plate = layout.field(MaintenanceItem::Targa);
    const auto& name = layout.field(MaintenanceItem::Voce);
    scanItems<std::vector<DueMaintenanceRow>>(
        storage, fleet,
        [&](std::vector<DueMaintenanceRow>& part, const MaintenanceItem& item, QByteArrayView record, const Card* card,
            const DueBasis& basis) {
            // Rows that are not due are dropped at once, on the worker, unless every item was
            // asked for.
            const DueState s = stateOn(basis, today);
            if (!options.everything && !s.due())
                return;
            // The plate is read from the item record only when its card is gone. Otherwise it is
            // left empty and filled in on take from the card.
            part.push_back(rowOf(s, item.cardId, card ? QString() : textAt(record, plate), textAt(record, name),
                                 item.id, item.cardDeadline));
        },
        [&](std::vector<DueMaintenanceRow>& part) {
            for (DueMaintenanceRow& row : part) {
                if (fleet.card(row.cardId))
                    row.plate = fleet.cards[std::size_t(row.cardId)].plateText(cardPlate.capacity);
                rows.append(std::move(row));
            }
        });

    // This runs after the item scan, once planned is fully marked, so a date that a plan item
    // stands for is never listed twice.
    if (options.cardDeadlines) {
        for (std::size_t id = 1; id < fleet.cards.size(); ++id) {
            Card& card = fleet.cards[id];
            if (!card.present)
                continue;
            for (CardDeadline d : kCardDeadlines) {
                const std::size_t i = std::size_t(deadlineIndex(d));
                if (card.planned[i] || !card.dates[i].isValid())
                    continue;
                const DueState s = stateOn(cardDateBasis(d, card.dates[i]), today);
                if (options.everything || s.due())
                    rows.append(rowOf(s, qint64(id), card.plateText(cardPlate.capacity), card_deadline::name(d), 0, d));
            }
        }
    }
    // Filtering comes before sorting so retired cards' rows are not sorted for nothing.
    leaveOut(rows, options);
    sortSoonestFirst(rows);
    return rows;
}

FleetBasis fleetBasis(const QString& programDir) {
    FileStorage storage(maintenance_file::withSeparator(programDir));
    Fleet fleet;
    readCards(storage, fleet);
    readOdometer(storage, fleet);
    FleetBasis out;
    const RecordLayout& layout = MaintenanceItem::layout();
    const auto& plate = layout.field(MaintenanceItem::Targa);
    const auto& name = layout.field(MaintenanceItem::Voce);
    // Today plays no part here: the raw name and plate bytes are kept with the basis, so rows can
    // be built later for any day.
    scanItems<std::vector<FleetBasis::Item>>(
        storage, fleet,
        [&](std::vector<FleetBasis::Item>& part, const MaintenanceItem& item, QByteArrayView record, const Card* card,
            const DueBasis& basis) {
            FleetBasis::Item seen;
            seen.id = item.id;
            seen.cardId = item.cardId;
            seen.cardDeadline = item.cardDeadline;
            seen.basis = basis;
            // capacity + 1 bytes, so the stored field keeps its length byte.
            seen.name = record.sliced(name.offset, name.capacity + 1).toByteArray();
            if (!card)
                seen.plate = record.sliced(plate.offset, plate.capacity + 1).toByteArray();
            part.push_back(std::move(seen));
        },
        [&](std::vector<FleetBasis::Item>& part) {
            std::move(part.begin(), part.end(), std::back_inserter(out.items));
        });
    // Every present card gets an entry, even one with no unplanned dates, in id order.
    for (std::size_t id = 1; id < fleet.cards.size(); ++id) {
        const Card& card = fleet.cards[id];
        if (!card.present)
            continue;
        FleetBasis::Card seen;
        seen.id = qint64(id);
        for (CardDeadline d : kCardDeadlines) {
            const std::size_t i = std::size_t(deadlineIndex(d));
            if (!card.planned[i] && card.dates[i].isValid())
                seen.unplanned.push_back({d, cardDateBasis(d, card.dates[i])});
        }
        out.cards.push_back(std::move(seen));
    }
    return out;
}

QList<DueMaintenanceRow> collectDue(Storage& storage, const QDate& today, const Options& options) {
    // Folder storage is sent to the path form so that it can use the kept summary.
    if (const auto* folder = dynamic_cast<const FileStorage*>(&storage))
        return collectDue(folder->dataDir(), today, options);
    // A database has no change stamps to validate a kept summary by; its scan cache keeps a
    // repeated list cheap instead.
    return collectDueFromRecords(storage, today, options);
}

QList<DueMaintenanceRow> collectDue(const QString& programDir, const QDate& today, const Options& options) {
    // Asking for every item, or a folder the summary is not worth keeping for, reads the records
    // directly.
    if (options.everything || !due_summary::worthKeeping(programDir))
        return collectDueFromRecords(programDir, today, options);
    QList<DueMaintenanceRow> rows = due_summary::collect(programDir, today, {options}).rows;
    // The summary is collected with the options passed along, and the retired filter is applied
    // here as well.
    leaveOut(rows, options);
    return rows;
}

// The days part comes first, then the km part, joined by ", "; with neither known the text is
// empty. daysLeft -3 with kmLeft 1200 gives "scaduta da 3 giorni, tra 1.200 km", the Italian
// locale grouping thousands with a dot.
QString remainingText(const DueMaintenanceRow& row) {
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QStringList parts;
    if (row.daysLeft) {
        const qint64 d = *row.daysLeft;
        if (d < 0)
            parts.append(d == -1 ? QStringLiteral("scaduta da 1 giorno")
                                 : QStringLiteral("scaduta da %1 giorni").arg(-d));
        else if (d == 0)
            parts.append(QStringLiteral("oggi"));
        else
            parts.append(d == 1 ? QStringLiteral("tra 1 giorno") : QStringLiteral("tra %1 giorni").arg(d));
    }
    if (row.kmLeft) {
        const qint64 k = *row.kmLeft;
        // A negative count means the km were passed, so its absolute value is shown after
        // "superata di": kmLeft -300 gives "superata di 300 km".
        parts.append(k < 0 ? QStringLiteral("superata di %1 km").arg(italian.toString(-k))
                           : QStringLiteral("tra %1 km").arg(italian.toString(k)));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace due_maintenance
