#include "maintenance/due_maintenance.h"

#include "maintenance/km_projection.h"
#include "maintenance/maintenance_due.h"
#include "maintenance/maintenance_file.h"
#include "maintenance/odometer_reading.h"
#include "maintenance/record_text.h"
#include "records/short_text.h"
#include "vehicles/vehicle_file.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <vector>

namespace due_maintenance {
namespace {

constexpr std::array<CardDeadline, 4> kCardDeadlines = {CardDeadline::Revisione, CardDeadline::Tagliando,
                                                        CardDeadline::Assicurazione, CardDeadline::Bollo};
constexpr int deadlineIndex(CardDeadline d) {
    return int(d) - 1;
}

// Card ids are dense positions; anything far beyond the register is a damaged record.
constexpr qint64 kMostCards = 10'000'000;

struct Card {
    QString plate;
    std::array<QDate, 4> dates;
    std::array<bool, 4> planned{}; // a plan item stands for that deadline
    bool present = false;
};

struct Fleet {
    std::vector<Card> cards;                           // index: card id
    std::vector<std::vector<km_projection::Point>> km; // index: card id
    std::vector<std::optional<km_projection::Trend>> trends;

    void reach(qint64 id) {
        if (id >= qint64(cards.size())) {
            cards.resize(std::size_t(id + 1));
            km.resize(std::size_t(id + 1));
            trends.resize(std::size_t(id + 1));
        }
    }
    const km_projection::Trend& trendOf(qint64 id) {
        std::optional<km_projection::Trend>& t = trends[std::size_t(id)];
        if (!t)
            t = km_projection::trendOf(std::move(km[std::size_t(id)]));
        return *t;
    }
};

const RecordLayout::Field& fieldOf(const RecordLayout& layout, int index) {
    return layout.field(index);
}

void readCards(const QString& dir, Fleet& fleet) {
    const RecordLayout& layout = TSchedaVeicolo::layout();
    const auto& plate = fieldOf(layout, TSchedaVeicolo::Targa);
    maintenance_file::scan(maintenance_file::pathIn(dir, VehicleFile::kFileName), layout.recordSize(),
                           [&](qint64 position, QByteArrayView record) {
                               fleet.reach(position);
                               Card& card = fleet.cards[std::size_t(position)];
                               card.present = true;
                               card.plate = short_text::read(record.sliced(plate.offset), plate.capacity);
                               for (CardDeadline d : kCardDeadlines) {
                                   const auto& f = fieldOf(layout, *card_deadline::field(d));
                                   card.dates[std::size_t(deadlineIndex(d))] = record_text::date(record, f.offset,
                                                                                                 f.capacity);
                               }
                           });
}

void readOdometer(const QString& dir, Fleet& fleet) {
    const RecordLayout& layout = OdometerReading::layout();
    const auto& card = fieldOf(layout, OdometerReading::Scheda);
    const auto& date = fieldOf(layout, OdometerReading::Data);
    const auto& km = fieldOf(layout, OdometerReading::Km);
    const auto& removed = fieldOf(layout, OdometerReading::Annullata);
    maintenance_file::scan(maintenance_file::pathIn(dir, OdometerReading::kFileName), layout.recordSize(),
                           [&](qint64, QByteArrayView record) {
                               const qint64 id = record_text::number(record, card.offset, card.capacity);
                               if (id < 1 || id > kMostCards ||
                                   record_text::flag(record, removed.offset, removed.capacity))
                                   return;
                               const qint64 value = record_text::number(record, km.offset, km.capacity);
                               const QDate day = record_text::date(record, date.offset, date.capacity);
                               if (value < 0 || !day.isValid())
                                   return;
                               fleet.reach(id);
                               fleet.km[std::size_t(id)].push_back({day, value});
                           });
}

// The fields the rule needs, without decoding the texts.
MaintenanceItem ruleFieldsOf(QByteArrayView record, qint64 id) {
    using I = MaintenanceItem;
    const RecordLayout& layout = I::layout();
    auto number = [&](int f) {
        const auto& field = layout.field(f);
        return record_text::number(record, field.offset, field.capacity);
    };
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
    if (record_text::flag(record, deadline.offset, deadline.capacity))
        item.cardDeadline = card_deadline::fromName(
            short_text::read(record.sliced(deadline.offset), deadline.capacity));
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

bool sooner(const DueMaintenanceRow& a, const DueMaintenanceRow& b) {
    if (a.dueDate.isValid() != b.dueDate.isValid())
        return a.dueDate.isValid();
    if (a.dueDate != b.dueDate)
        return a.dueDate < b.dueDate;
    const qint64 kmA = a.kmLeft.value_or(std::numeric_limits<qint64>::max());
    const qint64 kmB = b.kmLeft.value_or(std::numeric_limits<qint64>::max());
    if (kmA != kmB)
        return kmA < kmB;
    if (a.plate != b.plate)
        return a.plate < b.plate;
    return a.item < b.item;
}

} // namespace

QList<DueMaintenanceRow> collectDue(const QString& programDir, const QDate& today, const Options& options) {
    const QString dir = maintenance_file::withSeparator(programDir);
    Fleet fleet;
    readCards(dir, fleet);
    readOdometer(dir, fleet);

    QList<DueMaintenanceRow> rows;
    const RecordLayout& layout = MaintenanceItem::layout();
    const auto& plate = layout.field(MaintenanceItem::Targa);
    const auto& name = layout.field(MaintenanceItem::Voce);
    maintenance_file::scan(
        maintenance_file::pathIn(dir, MaintenanceItem::kFileName), layout.recordSize(),
        [&](qint64 position, QByteArrayView record) {
            const MaintenanceItem item = ruleFieldsOf(record, position);
            if (item.removed || item.cardId < 1 || item.cardId > kMostCards)
                return;
            fleet.reach(item.cardId);
            Card& card = fleet.cards[std::size_t(item.cardId)];
            QDate cardDate;
            if (item.cardDeadline != CardDeadline::None) {
                card.planned[std::size_t(deadlineIndex(item.cardDeadline))] = true;
                cardDate = card.dates[std::size_t(deadlineIndex(item.cardDeadline))];
            }
            const DueState s = dueStateOf(item, fleet.trendOf(item.cardId), cardDate, today);
            if (!options.everything && !s.due())
                return;
            rows.append(rowOf(s, item.cardId,
                              card.present ? card.plate : short_text::read(record.sliced(plate.offset), plate.capacity),
                              short_text::read(record.sliced(name.offset), name.capacity), item.id, item.cardDeadline));
        });

    if (options.cardDeadlines) {
        for (std::size_t id = 1; id < fleet.cards.size(); ++id) {
            const Card& card = fleet.cards[id];
            if (!card.present)
                continue;
            for (CardDeadline d : kCardDeadlines) {
                const std::size_t i = std::size_t(deadlineIndex(d));
                if (card.planned[i] || !card.dates[i].isValid())
                    continue;
                MaintenanceItem item;
                item.cardDeadline = d;
                item.leadDays = kCardDeadlineLeadDays;
                const DueState s = dueStateOf(item, km_projection::Trend{}, card.dates[i], today);
                if (options.everything || s.due())
                    rows.append(rowOf(s, qint64(id), card.plate, card_deadline::name(d), 0, d));
            }
        }
    }
    std::stable_sort(rows.begin(), rows.end(), sooner);
    return rows;
}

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
        parts.append(k < 0 ? QStringLiteral("superata di %1 km").arg(italian.toString(-k))
                           : QStringLiteral("tra %1 km").arg(italian.toString(k)));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace due_maintenance
