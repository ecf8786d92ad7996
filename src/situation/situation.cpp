/*
 * Gathers into one list everything due now: card deadlines, maintenance due and unpaid cost
 * entries, with a total per plate and for the fleet. collect runs its steps in a fixed order, and
 * each step leans on the one before. readCards fills one Card per record position and adds the
 * deadline items. readMaintenance uses those cards and items to skip left-out vehicles and
 * duplicates. readUnpaid scans each cost year, placeEntries ties unpaid entries to cards by plate
 * key, order sorts, and addTotals counts. A store that cannot be read is named in s.unreadable,
 * and what the other stores hold is still listed.
 */
#include "situation/situation.h"

#include "app/formats.h"
#include "costs/cost_list.h"
#include "costs/cost_record.h"
#include "costs/cost_rules.h"
#include "costs/voided_costs.h"
#include "deadlines/deadline_rule.h"
#include "history/vehicle_life.h"
#include "lists/field_text.h"
#include "lists/fixed_width.h"
#include "maintenance/due_maintenance.h"
#include "maintenance/maintenance_texts.h"
#include "records/parallel_scan.h"
#include "records/text_rules.h"
#include "storage/storage.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>

namespace situation {
namespace {

using V = TSchedaVeicolo;
using C = TSchedaCosto;

// One slot per record position in the vehicles store; present stays false for positions the scan
// never visited.
struct Card {
    QString plate;
    QString plateKey;
    QString vehicle;
    bool present = false;
    bool leftOut = false; // retired, and retired vehicles are not asked for
};

// Totals are kept in ten-thousandths, the finest an amount is stored with, so that thousands of
// entries add up to exactly what a reader adds up by hand.
qint64 tenThousandths(double amount) {
    // Rounds half away from zero, so 12.34567 becomes 123457 and 0.1 becomes exactly 1000 despite
    // the binary error in the product.
    return std::llround(amount * 10000);
}

// The header gives the rule as trimmed with a-z as A-Z, so " ab 12 " and "AB 12" share one key and
// one total.
QString plateKey(const QString& plate) {
    return text::upperAZ(text::trimmed(plate));
}

// Builds a row with only daysLeft set so a card deadline reads like the maintenance list; a date
// three days past gives daysLeft -3.
QString daysText(const QDate& date, const QDate& today) {
    DueMaintenanceRow row;
    row.daysLeft = today.daysTo(date);
    return due_maintenance::remainingText(row);
}

// Subtracts one, so this relies on None coming first and the remaining values following
// deadlines::Kind in the same order: the value after None maps to Kind(0).
std::optional<deadlines::Kind> deadlineKindOf(CardDeadline d) {
    if (d == CardDeadline::None)
        return std::nullopt;
    return deadlines::Kind(int(d) - 1);
}

// One card's deadlines due, and what the other lists need to know of every card.
void readCards(Storage& storage, const QDate& today, const Filters& filters, std::vector<Card>& cards, Situation& s) {
    try {
        const std::unique_ptr<RecordStore> file = storage.vehicles(Storage::Open::ReadOnly);
        // One extra slot so a position equal to count() fits; the resize inside the scan grows
        // further if a higher position appears.
        cards.resize(std::size_t(file->count()) + 1);
        file->scan([&](qint64 position, QByteArrayView record) {
            if (position >= qint64(cards.size()))
                cards.resize(std::size_t(position) + 1);
            Card& card = cards[std::size_t(position)];
            card.present = true;
            card.plate = deadlines::cardText(record, V::Targa);
            card.plateKey = plateKey(card.plate);
            card.vehicle = deadlines::makeAndModel(record);
            // A card is left out only when a retired test was given, it says yes, and retired
            // cards were not asked for.
            card.leftOut = !filters.includeRetired && filters.retired && filters.retired(position);
            // Plate and vehicle are already filled, because placeEntries still needs left-out
            // cards to judge who holds a plate.
            if (card.leftOut)
                return true;
            // Every kind is checked, so one card can add several items.
            for (deadlines::Kind kind : deadlines::kKinds) {
                const QDate date = formats::parseDate(deadlines::cardText(record, deadlines::setup(kind).field));
                // An unreadable date is passed over, as the deadline lists do, and the next is judged.
                if (!date.isValid() || !deadlines::isDue(date, today))
                    continue;
                Item item;
                item.kind = Kind::Deadline;
                item.cardId = position;
                item.plate = card.plate;
                item.plateKey = card.plateKey;
                item.vehicle = card.vehicle;
                item.what = QString::fromLatin1(deadlines::setup(kind).name);
                item.date = date;
                item.detail = daysText(date, today);
                // Strictly before today: a deadline falling today is listed as due but not as
                // overdue.
                item.overdue = date < today;
                s.items.push_back(std::move(item));
            }
            return true;
        });
        file->close();
    } catch (const MissingStoreError&) {
        // No cards yet: nothing of theirs is due.
    } catch (const RecordFileError&) {
        // Deadline items added before the failure stay in s.items.
        s.unreadable.append(storage.describeVehicles());
    }
}

// Null for id 0, for ids past the end and for positions with no record, so callers treat all three
// as "no card".
const Card* cardOf(const std::vector<Card>& cards, qint64 id) {
    return id > 0 && id < qint64(cards.size()) && cards[std::size_t(id)].present ? &cards[std::size_t(id)] : nullptr;
}

// Must run after readCards and before readUnpaid: at this point s.items holds only card deadlines,
// and those are what the duplicate check reads.
void readMaintenance(Storage& storage, const QDate& today, const std::vector<Card>& cards, Situation& s) {
    QList<DueMaintenanceRow> rows;
    try {
        rows = due_maintenance::collectDue(storage, today);
    } catch (const RecordFileError&) {
        // Unlike the card file, a failure here adds no maintenance item at all, because rows is
        // only filled when collectDue returns.
        s.unreadable.append(storage.describe());
        return;
    }
    // A plan item that stands for a card deadline is listed once, as the card's deadline.
    QSet<std::pair<qint64, int>> listed;
    // Deadline items are matched to their kind by their text, which readCards took from the same
    // setup names.
    for (const Item& item : s.items)
        for (deadlines::Kind kind : deadlines::kKinds)
            if (item.what == QLatin1String(deadlines::setup(kind).name))
                listed.insert({item.cardId, int(kind)});
    for (const DueMaintenanceRow& row : rows) {
        const Card* card = cardOf(cards, row.cardId);
        // A row whose card is missing is kept; only a card known to be left out drops it.
        if (card && card->leftOut)
            continue;
        const std::optional<deadlines::Kind> kind = deadlineKindOf(row.cardDeadline);
        // With card 5's deadline of some kind already listed, a plan row for card 5 carrying that
        // same kind is skipped.
        if (kind && listed.contains({row.cardId, int(*kind)}))
            continue;
        Item item;
        item.kind = Kind::Maintenance;
        // A row pointing at a position with no card gets 0, as an unpaid entry with no holder
        // does.
        item.cardId = card ? row.cardId : 0;
        item.plate = row.plate;
        item.plateKey = plateKey(row.plate);
        item.vehicle = card ? card->vehicle : QString();
        item.what = row.item;
        item.date = row.dueDate;
        item.projected = row.projected;
        item.detail = due_maintenance::remainingText(row);
        item.overdue = row.overdue;
        s.items.push_back(std::move(item));
    }
}

QString fieldText(QByteArrayView record, C::Field f) {
    return text::trimmedView(FieldText(record, C::layout(), f).view()).toString();
}

// Leaves cardId at 0; placeEntries fills it in from the plate.
Item unpaidItem(int year, qint64 position, QByteArrayView record) {
    Item item;
    item.kind = Kind::Unpaid;
    item.plate = fieldText(record, C::Targa);
    item.plateKey = plateKey(item.plate);
    const QString make = fieldText(record, C::Marca);
    const QString model = fieldText(record, C::Modello);
    // A space only when both parts are present: make "Fiat" with no model gives "Fiat".
    item.vehicle = make.isEmpty() || model.isEmpty() ? make + model : make + u' ' + model;
    item.what = fieldText(record, C::Causale);
    item.date = formats::parseDate(fieldText(record, C::Data));
    item.detail = fieldText(record, C::Beneficiario);
    item.year = year;
    item.entryId = position;
    item.amount = fieldText(record, C::Importo);
    // An amount that cannot be read counts as 0 in the totals, while amount keeps the stored text
    // for display.
    item.amountValue = cost_rules::readAmount(item.amount).value_or(0);
    return item;
}

void readUnpaid(Storage& storage, const Filters& filters, Situation& s) {
    for (const int year : storage.costYears()) {
        // Declared outside the try so that entries read before a failure are still listed below.
        std::vector<Item> found;
        try {
            const std::unique_ptr<RecordStore> file = storage.costYear(year, Storage::Open::ReadOnly);
            parallel_scan::collectInOrder(file.operator*(), found,
                                          [year](std::vector<Item>& part, int position, QByteArrayView record) {
                                              if (cost_list::isUnpaid(record))
                                                  part.push_back(unpaidItem(year, position, record));
                                          });
            file->close();
        } catch (const MissingStoreError&) {
        } catch (const RecordFileError&) {
            // The entries read before the failure are still owed.
            s.unreadable.append(storage.describeCostYear(year));
        }
        // The voided test runs after the read, so entries from a year that failed partway are
        // filtered too.
        for (Item& item : found)
            if (!filters.voided || !filters.voided(year, item.entryId))
                s.items.push_back(std::move(item));
    }
}

// An entry belongs to the cards that hold its plate; it is left out only when every one of
// them is (a plate passed on from a sold vehicle to a new one stays in).
void placeEntries(const std::vector<Card>& cards, Situation& s) {
    struct Holders {
        qint64 card = 0; // the last card holding the plate that is not left out, else the last
        bool allLeftOut = true;
    };
    QHash<QString, Holders> byPlate;
    // Slot 0 is never a card, as in cardOf.
    for (std::size_t id = 1; id < cards.size(); ++id) {
        const Card& card = cards[id];
        // A blank plate joins no group, so entries with a blank plate stay unlinked.
        if (!card.present || text::isBlank(card.plate))
            continue;
        Holders& h = byPlate[card.plateKey];
        // For cards 3 (left out) and 7 (not) sharing a plate, 3 is taken first and 7 then replaces
        // it; in the reverse case the kept card 3 stays, because 7 is left out and allLeftOut is
        // already false.
        if (!card.leftOut || h.allLeftOut)
            h.card = qint64(id);
        h.allLeftOut = h.allLeftOut && card.leftOut;
    }
    // Only unpaid entries are judged; an entry whose plate no card holds keeps cardId 0 and stays.
    std::erase_if(s.items, [&](Item& item) {
        if (item.kind != Kind::Unpaid)
            return false;
        const auto h = byPlate.constFind(item.plateKey);
        if (h == byPlate.cend())
            return false;
        if (h->allLeftOut)
            return true;
        item.cardId = h->card;
        return false;
    });
}

// Sorted on keys made once per item: a register can owe tens of thousands of entries.
void order(std::vector<Item>& items) {
    // An invalid date sorts after every real day within its group.
    constexpr qint64 kUnknown = std::numeric_limits<qint64>::max();
    struct Key {
        bool unpaid;
        qint64 day;
        int year;
        RecordId entry, card;
        std::size_t at;
        bool operator<(const Key& o) const {
            // Due items come before unpaid ones (false < true), then by day, year, entry and card.
            // at is left out of the comparison, so stable_sort keeps insertion order on ties.
            return std::tie(unpaid, day, year, entry, card) < std::tie(o.unpaid, o.day, o.year, o.entry, o.card);
        }
    };
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        keys.push_back({it.kind == Kind::Unpaid, it.date.isValid() ? it.date.toJulianDay() : kUnknown, it.year,
                        it.entryId, it.cardId, i});
    }
    std::stable_sort(keys.begin(), keys.end());
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const Key& k : keys)
        sorted.push_back(std::move(items[k.at]));
    items = std::move(sorted);
}

// Makes one VehicleTotal per distinct plate key, first in order of first appearance, then by key.
// Amounts are summed as integers, so 0.1 + 0.2 gives 1000 + 2000 = 3000, exactly 0.3.
void addTotals(Situation& s) {
    QHash<QString, std::size_t> at;
    std::vector<QString> keys; // by plate, prepared once: a register can hold thousands of plates
    std::vector<qint64> amounts;
    qint64 overall = 0;
    for (const Item& item : s.items) {
        auto found = at.constFind(item.plateKey);
        if (found == at.cend()) {
            // The index stored is the size before the push, i.e. the new total's slot; this
            // assumes s.vehicles starts empty, as collect makes it.
            found = at.insert(item.plateKey, s.vehicles.size());
            s.vehicles.push_back({item.plate, item.vehicle, item.cardId});
            keys.push_back(item.plateKey);
            amounts.push_back(0);
        }
        VehicleTotal& total = s.vehicles[*found];
        // A total started by an item with no vehicle or card takes them from a later item of the
        // same plate.
        if (total.vehicle.isEmpty())
            total.vehicle = item.vehicle;
        if (total.cardId == 0)
            total.cardId = item.cardId;
        if (item.kind == Kind::Unpaid) {
            ++total.unpaid;
            ++s.unpaid;
            amounts[*found] += tenThousandths(item.amountValue);
            overall += tenThousandths(item.amountValue);
        } else {
            ++total.due;
            ++s.due;
        }
    }
    for (std::size_t i = 0; i < s.vehicles.size(); ++i)
        s.vehicles[i].amount = double(amounts[i]) / 10000;
    s.amount = double(overall) / 10000;
    std::vector<std::size_t> byPlate(s.vehicles.size());
    std::iota(byPlate.begin(), byPlate.end(), std::size_t(0));
    // Sorted on the plate key, not the displayed plate; keys are unique hash keys, so the unstable
    // sort cannot reorder equals.
    std::sort(byPlate.begin(), byPlate.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<VehicleTotal> sorted;
    sorted.reserve(byPlate.size());
    for (std::size_t i : byPlate)
        sorted.push_back(std::move(s.vehicles[i]));
    s.vehicles = std::move(sorted);
}

} // namespace

// The steps must keep this order: maintenance reads the cards and their deadline items,
// placeEntries needs the unpaid entries, and totals are counted over the sorted list.
Situation collect(Storage& storage, const QDate& today, const Filters& filters) {
    Situation s;
    std::vector<Card> cards;
    readCards(storage, today, filters, cards, s);
    readMaintenance(storage, today, cards, s);
    readUnpaid(storage, filters, s);
    placeEntries(cards, s);
    order(s.items);
    addTotals(s);
    return s;
}

// A store that fails to load leaves its default-constructed value in place, so nothing is filtered
// on its account, and its file name is reported instead.
Situation collectAsRecorded(Storage& storage, const QDate& today, bool includeRetired) {
    QStringList unreadable;
    VehicleLife life;
    VoidedCosts voids;
    // Without them a sold vehicle or a voided entry shows up again; that is said, not hidden.
    try {
        life = VehicleLife::load(storage);
    } catch (const RecordFileError&) {
        unreadable.append(QLatin1String(VehicleLife::kFileName));
    }
    try {
        voids = VoidedCosts::load(storage);
    } catch (const RecordFileError&) {
        unreadable.append(QLatin1String(VoidedCosts::kFileName));
    }
    Filters filters;
    filters.includeRetired = includeRetired;
    // Captures the locals by reference; this holds because collect finishes before they go out of
    // scope and Situation keeps no filter.
    filters.retired = [&life](RecordId cardId) { return life.isRetired(cardId); };
    filters.voided = [&voids](int year, RecordId entryId) { return voids.isVoided(year, entryId); };
    Situation s = collect(storage, today, filters);
    // Appended after the stores collect itself could not read.
    s.unreadable += unreadable;
    return s;
}

QString dateText(const Item& item) {
    return maintenance_texts::dueDate(item.date, item.projected);
}

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Deadline:
        return QStringLiteral("Scadenza");
    case Kind::Maintenance:
        return QStringLiteral("Manutenzione");
    case Kind::Unpaid:
        return QStringLiteral("Da saldare");
    }
    // Reached only for a value outside the three named kinds.
    return {};
}

QString printedLine(const Item& item) {
    fixed_width::Row r;
    r.column(kindName(item.kind), 12)
        .text(u"  ")
        .column(item.plate, 10)
        .text(u"  ")
        .column(item.vehicle, 24)
        .text(u"  ")
        .column(item.what, 28)
        .text(u"  ")
        .column(dateText(item), 16)
        .text(u"  ")
        .column(item.detail, 28);
    // Only unpaid entries print an amount, in the text as stored.
    if (item.kind == Kind::Unpaid)
        r.text(u"  € ").last(item.amount);
    return r.take();
}

QString printedLine(const VehicleTotal& total) {
    fixed_width::Row r;
    r.column(total.plate, 10)
        .text(u"  ")
        .column(total.vehicle, 24)
        .text(u"  Scadenze: ")
        .column(QString::number(total.due), 5)
        .text(u"  Da saldare: ")
        .column(QString::number(total.unpaid), 5)
        .text(u"  € ")
        .last(cost_list::totalText(total.amount));
    return r.take();
}

QString overallText(const Situation& s) {
    // Singular only for exactly one; zero takes the plural, as in "0 scadenze e manutenzioni".
    const QString due = s.due == 1 ? QStringLiteral("1 scadenza o manutenzione")
                                   : QStringLiteral("%1 scadenze e manutenzioni").arg(s.due);
    const QString unpaid = s.unpaid == 1 ? QStringLiteral("1 pagamento da saldare")
                                         : QStringLiteral("%1 pagamenti da saldare").arg(s.unpaid);
    return QStringLiteral("%1, %2 per € %3").arg(due, unpaid, cost_list::totalText(s.amount));
}

} // namespace situation
