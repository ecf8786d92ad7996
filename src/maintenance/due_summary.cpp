#include "maintenance/due_summary.h"

#include "deadlines/deadline_rule.h"
#include "maintenance/maintenance_file.h"
#include "maintenance/odometer_reading.h"
#include "records/short_text.h"
#include "records/whole_file_save.h"
#include "storage/data_files.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace due_summary {
namespace {

// The file is written and read on one kind of machine: the byte order mark refuses any other
// (which then keeps its own summary in memory only until the folder settles on one).
constexpr std::array<char, 8> kMagic = {'V', 'D', 'U', 'E', 'S', 'U', 'M', '1'};
constexpr quint32 kVersion = 2;
constexpr quint32 kByteOrder = 0x01020304;
constexpr quint32 kNone = std::numeric_limits<quint32>::max();
constexpr qint64 kLast = std::numeric_limits<qint64>::max();

// Where a source file stood: a write of any kind changes one of these.
struct Stamp {
    qint64 state = 0; // 0 missing, 1 a regular file
    qint64 size = 0, inode = 0, device = 0;
    qint64 mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    bool operator==(const Stamp&) const = default;
    // The later of the two change times, in nanoseconds.
    qint64 changedNs() const {
        return std::max(mtimeSec * 1'000'000'000 + mtimeNsec, ctimeSec * 1'000'000'000 + ctimeNsec);
    }
};

constexpr int kSources = 3;

struct Header {
    std::array<char, 8> magic;
    quint32 version;
    quint32 byteOrder;
    qint64 horizon; // the summary answers for days up to this one (Julian day)
    std::array<Stamp, kSources> sources;
    quint32 leadingSize, textSize, cards, entries, cardDates, texts;
};

struct CardRow {
    qint64 id;
    qint64 lastJd, lastKm;
    double kmPerDay;
    quint8 known, hasPace, present, pad[5];
};

enum EntryFlag : quint8 { HasDate = 1, ByKm = 2, KmCounted = 4, CardDate = 8 };

// A plan item, or a card date no plan item stands for, that can fall due by the horizon.
struct Entry {
    qint64 from; // the first day it can be due (Julian day)
    qint64 itemId;
    qint64 effectiveJd;
    qint64 dueKm;
    qint32 leadDays, leadKm;
    quint32 card;  // index into the card rows
    quint32 name;  // text index; kNone for a card date
    quint32 plate; // text index of the item's own plate when its card is gone; kNone otherwise
    quint8 deadline, flags, pad[2];
};

// A card date of the four kinds the deadline lists show.
struct ListedDate {
    qint64 jd;
    quint32 card;
    quint8 kind, pad[3];
};

static_assert(std::is_trivially_copyable_v<Header> && std::is_trivially_copyable_v<CardRow> &&
              std::is_trivially_copyable_v<Entry> && std::is_trivially_copyable_v<ListedDate>);

// The cards' leading bytes are padded to 8 so that the entries and dates after them are read in place
// at their own alignment.
qint64 leadingBlock(quint32 cards, quint32 leadingSize) {
    return (qint64(cards) * qint64(leadingSize) + 7) & ~qint64(7);
}

QString summaryPath(const QString& dir) {
    return dir + QLatin1String(data_files::kDueSummaryFileName);
}

std::array<QString, kSources> sourcePaths(const QString& dir) {
    return {FileStorage::vehiclesPath(dir), maintenance_file::pathIn(dir, OdometerReading::kFileName),
            maintenance_file::pathIn(dir, MaintenanceItem::kFileName)};
}

// Opened, not only looked up, so a network file system checks with its server first.
std::optional<Stamp> stampOf(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? std::optional<Stamp>(Stamp{}) : std::nullopt;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return Stamp{1,
                 qint64(st.st_size),
                 qint64(st.st_ino),
                 qint64(st.st_dev),
                 qint64(st.st_mtim.tv_sec),
                 qint64(st.st_mtim.tv_nsec),
                 qint64(st.st_ctim.tv_sec),
                 qint64(st.st_ctim.tv_nsec)};
}

std::optional<std::array<Stamp, kSources>> stampsOf(const QString& dir) {
    std::array<Stamp, kSources> stamps;
    const auto paths = sourcePaths(dir);
    for (int i = 0; i < kSources; ++i) {
        const std::optional<Stamp> s = stampOf(paths[std::size_t(i)]);
        if (!s)
            return std::nullopt;
        stamps[std::size_t(i)] = *s;
    }
    return stamps;
}

// The file system's clock now, in nanoseconds: the change time of a file written this instant.
std::optional<qint64> fileSystemNow(const QString& dir) {
    QTemporaryFile probe(summaryPath(dir) + QStringLiteral(".probe-XXXXXX"));
    if (!probe.open() || probe.write("x", 1) != 1 || !probe.flush())
        return std::nullopt;
    struct stat st {};
    if (::fstat(probe.handle(), &st) != 0)
        return std::nullopt;
    return std::min(qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                    qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec);
}

template <class T> void put(QByteArray& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

const RecordLayout::Field& nameField() {
    return MaintenanceItem::layout().field(MaintenanceItem::Voce);
}
const RecordLayout::Field& itemPlateField() {
    return MaintenanceItem::layout().field(MaintenanceItem::Targa);
}
const RecordLayout::Field& cardPlateField() {
    return TSchedaVeicolo::layout().field(TSchedaVeicolo::Targa);
}
int textSize() {
    return std::max(nameField().capacity, itemPlateField().capacity) + 1;
}

// Equal texts once, each in a slot of one size, its length byte never beyond its own field.
class Texts {
public:
    quint32 add(QByteArrayView field, int capacity) {
        QByteArray slot(textSize(), '\0');
        const int length = std::min<int>(quint8(field.isEmpty() ? 0 : field[0]), capacity);
        slot[0] = char(length);
        std::memcpy(slot.data() + 1, field.constData() + 1, std::size_t(std::min<qsizetype>(length, field.size() - 1)));
        const auto found = m_index.constFind(slot);
        if (found != m_index.constEnd())
            return *found;
        const quint32 index = quint32(m_index.size());
        m_index.insert(slot, index);
        m_bytes.append(slot);
        return index;
    }
    quint32 count() const { return quint32(m_index.size()); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QHash<QByteArray, quint32> m_index;
    QByteArray m_bytes;
};

struct Built {
    QByteArray content;
    bool settled = false;
};

Built build(const QString& dir, const QDate& today, const Settings& settings) {
    const auto before = stampsOf(dir);
    const std::optional<qint64> now = fileSystemNow(dir);
    const due_maintenance::FleetBasis fleet = due_maintenance::fleetBasis(dir);

    // Every card's leading fields, and the four kinds of dates as the deadline lists read them.
    const qsizetype leading = leadingSize();
    std::vector<QByteArray> leadingById(1);
    struct Listed {
        qint64 jd, card;
        quint8 kind;
    };
    std::vector<Listed> listed;
    FileStorage storage(dir);
    std::unique_ptr<RecordStore> file;
    try {
        file = storage.vehicles(Storage::Open::Existing);
    } catch (const MissingStoreError&) {
        // no cards yet: none listed, none created
    }
    if (file) {
        file->scan([&](qint64 position, QByteArrayView record) {
            leadingById.resize(std::size_t(position) + 1);
            leadingById[std::size_t(position)] = record.first(leading).toByteArray();
            return true;
        });
        deadlines::scanDeadlines(*file, deadlines::kKinds, [&](const deadlines::Deadline& d) {
            listed.push_back({d.date.toJulianDay(), d.card, quint8(d.kind)});
        });
    }
    const auto after = stampsOf(dir);

    const qint64 horizon = today.toJulianDay() + settings.horizonDays;
    Texts texts;
    std::vector<CardRow> cards;
    QHash<qint64, quint32> cardIndex;
    const auto cardOf = [&](qint64 id) {
        const auto found = cardIndex.constFind(id);
        if (found != cardIndex.constEnd())
            return *found;
        CardRow row{};
        row.id = id;
        row.present = id < qint64(leadingById.size()) && !leadingById[std::size_t(id)].isEmpty();
        cards.push_back(row);
        return cardIndex[id] = quint32(cards.size() - 1);
    };
    std::vector<Entry> entries;
    const auto entryOf = [&](const DueBasis& b, qint64 cardId, qint64 itemId, CardDeadline deadline) {
        const std::optional<qint64> from = firstDueDay(b);
        if (!from || *from > horizon)
            return false;
        Entry e{};
        e.from = *from;
        e.itemId = itemId;
        e.effectiveJd = b.effectiveDate.isValid() ? b.effectiveDate.toJulianDay() : kLast;
        e.dueKm = b.dueKm;
        e.leadDays = b.leadDays;
        e.leadKm = b.leadKm;
        e.card = cardOf(cardId);
        e.name = kNone;
        e.plate = kNone;
        e.deadline = quint8(deadline);
        e.flags = quint8((b.effectiveDate.isValid() ? HasDate : 0) | (b.byKm ? ByKm : 0) |
                         (b.kmCounted ? KmCounted : 0));
        if (b.kmCounted) {
            CardRow& card = cards[e.card];
            card.known = b.trend.known();
            card.hasPace = b.trend.hasPace;
            card.lastJd = b.trend.lastDate.isValid() ? b.trend.lastDate.toJulianDay() : 0;
            card.lastKm = b.trend.lastKm;
            card.kmPerDay = b.trend.kmPerDay;
        }
        entries.push_back(e);
        return true;
    };
    for (const due_maintenance::FleetBasis::Item& item : fleet.items) {
        if (!entryOf(item.basis, item.cardId, item.id, item.cardDeadline))
            continue;
        Entry& e = entries.back();
        e.name = texts.add(item.name, nameField().capacity);
        if (!item.plate.isEmpty())
            e.plate = texts.add(item.plate, itemPlateField().capacity);
    }
    for (const due_maintenance::FleetBasis::Card& card : fleet.cards)
        for (const due_maintenance::FleetBasis::CardDate& date : card.unplanned)
            if (entryOf(date.basis, card.id, 0, date.deadline))
                entries.back().flags |= CardDate;
    std::vector<ListedDate> dates;
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.jd < b.jd; });
    for (const Listed& l : listed)
        if (l.jd - deadlines::kDaysAhead <= horizon)
            dates.push_back({l.jd, cardOf(l.card), l.kind, {}});

    // Cards by id, so a card is found by its id.
    std::vector<quint32> order(cards.size());
    for (quint32 i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return cards[a].id < cards[b].id; });
    std::vector<quint32> moved(cards.size());
    std::vector<CardRow> sortedCards;
    sortedCards.reserve(cards.size());
    for (quint32 i = 0; i < order.size(); ++i) {
        moved[order[i]] = i;
        sortedCards.push_back(cards[order[i]]);
    }
    cards = std::move(sortedCards);
    for (Entry& e : entries)
        e.card = moved[e.card];
    for (ListedDate& d : dates)
        d.card = moved[d.card];
    // The order the rows are shown in, but for the km left on one day, which moves with the day.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const auto key = [&](const Entry& e) {
            return std::tuple(e.effectiveJd, cards[e.card].id, e.itemId > 0 ? e.itemId : kLast - 4 + e.deadline);
        };
        return key(a) < key(b);
    });
    Header header{};
    header.magic = kMagic;
    header.version = kVersion;
    header.byteOrder = kByteOrder;
    header.horizon = horizon;
    if (before)
        header.sources = *before;
    header.leadingSize = quint32(leading);
    header.textSize = quint32(textSize());
    header.cards = quint32(cards.size());
    header.entries = quint32(entries.size());
    header.cardDates = quint32(dates.size());
    header.texts = texts.count();

    Built built;
    QByteArray& out = built.content;
    out.reserve(qsizetype(sizeof(Header) + cards.size() * (sizeof(CardRow) + std::size_t(leading)) +
                          entries.size() * sizeof(Entry) + dates.size() * sizeof(ListedDate)) +
                texts.bytes().size());
    put(out, header);
    for (const CardRow& c : cards)
        put(out, c);
    for (const CardRow& c : cards) {
        if (c.present)
            out.append(leadingById[std::size_t(c.id)]);
        else
            out.append(QByteArray(leading, '\0'));
    }
    out.append(QByteArray(leadingBlock(header.cards, header.leadingSize) - qint64(header.cards) * leading, '\0'));
    for (const Entry& e : entries)
        put(out, e);
    for (const ListedDate& d : dates)
        put(out, d);
    out.append(texts.bytes());

    // Saved only when nothing wrote the records while they were read, nor in the moments before.
    built.settled = before && after && *before == *after && now &&
                    std::all_of(before->begin(), before->end(), [&](const Stamp& s) {
                        return s.state == 0 || s.changedNs() < *now - settings.settleNanoseconds;
                    });
    return built;
}

// The sections of a summary, checked against its own size.
struct View {
    const Header* header = nullptr;
    const CardRow* cards = nullptr;
    qsizetype leadingStart = 0;
    const Entry* entries = nullptr;
    const ListedDate* dates = nullptr;
    const char* texts = nullptr;
};

// An empty QByteArray's data is a one-byte static, which the optimiser of the sanitizer build then
// thinks every offset below points past; the size check first makes them all land inside.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
std::optional<View> viewOf(const QByteArray& content) {
    if (content.size() < qsizetype(sizeof(Header)))
        return std::nullopt;
    const auto* h = reinterpret_cast<const Header*>(content.constData());
    if (h->magic != kMagic || h->version != kVersion || h->byteOrder != kByteOrder ||
        h->leadingSize != quint32(leadingSize()) || h->textSize != quint32(textSize()))
        return std::nullopt;
    const qint64 size = qint64(sizeof(Header)) + qint64(h->cards) * qint64(sizeof(CardRow)) +
                        leadingBlock(h->cards, h->leadingSize) + qint64(h->entries) * qint64(sizeof(Entry)) +
                        qint64(h->cardDates) * qint64(sizeof(ListedDate)) + qint64(h->texts) * qint64(h->textSize);
    if (size != content.size())
        return std::nullopt;
    View v;
    v.header = h;
    const char* at = content.constData() + sizeof(Header);
    v.cards = reinterpret_cast<const CardRow*>(at);
    at += qsizetype(h->cards) * qsizetype(sizeof(CardRow));
    v.leadingStart = at - content.constData();
    at += leadingBlock(h->cards, h->leadingSize);
    v.entries = reinterpret_cast<const Entry*>(at);
    at += qsizetype(h->entries) * qsizetype(sizeof(Entry));
    v.dates = reinterpret_cast<const ListedDate*>(at);
    at += qsizetype(h->cardDates) * qsizetype(sizeof(ListedDate));
    v.texts = at;
    return v;
}
#pragma GCC diagnostic pop

std::optional<QByteArray> loadCurrent(const QString& dir, const QDate& today) {
    QFile file(summaryPath(dir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray headerBytes = file.read(qint64(sizeof(Header)));
    if (headerBytes.size() != qsizetype(sizeof(Header)))
        return std::nullopt;
    Header h;
    std::memcpy(&h, headerBytes.constData(), sizeof(Header));
    const auto stamps = stampsOf(dir);
    if (h.magic != kMagic || h.version != kVersion || h.byteOrder != kByteOrder || !stamps || *stamps != h.sources ||
        today.toJulianDay() > h.horizon)
        return std::nullopt;
    const qint64 size = file.size();
    if (size > qint64(std::numeric_limits<int>::max()))
        return std::nullopt;
    QByteArray content(qsizetype(size), Qt::Uninitialized);
    std::memcpy(content.data(), headerBytes.constData(), sizeof(Header));
    const qint64 rest = size - qint64(sizeof(Header));
    if (file.read(content.data() + sizeof(Header), rest) != rest)
        return std::nullopt;
    return content;
}

// An entry due on the day asked, with all its row needs, before the row is made: the rows are
// made in their final order, touching the summary no more.
struct Hit {
    qint64 day;
    qint64 kmLeft; // kLast when unknown
    qint64 cardId;
    qint64 itemId;
    qint64 daysLeft;
    quint32 card, name, plate;
    quint8 deadline, flags;
    bool hasKmLeft, hasDaysLeft, overdue;
};
// Soonest first as collectDue sorts: the entries are in that order but for the km left, which
// orders the hits of one day.
void orderByKmLeftWithinDays(std::vector<Hit>& hits) {
    for (std::size_t start = 0; start < hits.size();) {
        std::size_t end = start + 1;
        while (end < hits.size() && hits[end].day == hits[start].day)
            ++end;
        const auto byKm = [](const Hit& a, const Hit& b) { return a.kmLeft < b.kmLeft; };
        if (end - start > 1 &&
            !std::is_sorted(hits.begin() + std::ptrdiff_t(start), hits.begin() + std::ptrdiff_t(end), byKm))
            std::stable_sort(hits.begin() + std::ptrdiff_t(start), hits.begin() + std::ptrdiff_t(end), byKm);
        start = end;
    }
}

std::optional<Due> dueOn(const QByteArray& content, const QDate& today, const Ask& ask) {
    const std::optional<View> view = viewOf(content);
    if (!view)
        return std::nullopt;
    const Header& h = *view->header;
    Due due;
    due.cards = content;
    due.leadingStart = view->leadingStart;
    due.leadingSize = h.leadingSize;
    due.cardIds.reserve(h.cards);
    due.cardPresent.reserve(h.cards);
    for (quint32 i = 0; i < h.cards; ++i) {
        if (i > 0 && view->cards[i].id <= view->cards[i - 1].id) // looked up by id
            return std::nullopt;
        due.cardIds.push_back(view->cards[i].id);
        due.cardPresent.push_back(view->cards[i].present != 0);
    }

    // The card deadlines of the four kinds; the reminder lists a plan item that stands for one
    // of them once, as the card's deadline.
    std::vector<quint8> listedKinds(ask.leaveOutListed ? h.cards : 0, 0);
    for (quint32 i = 0; i < h.cardDates; ++i) {
        const ListedDate& d = view->dates[i];
        if (d.card >= h.cards || d.kind > quint8(deadlines::Kind::Bollo) || !view->cards[d.card].present)
            return std::nullopt;
        const QDate date = QDate::fromJulianDay(d.jd);
        if (!deadlines::isDue(date, today))
            continue;
        due.cardDates.push_back(
            {view->cards[d.card].id, int(d.kind), date, view->leadingStart + qsizetype(d.card) * h.leadingSize});
        if (ask.leaveOutListed)
            listedKinds[d.card] |= quint8(1u << d.kind);
    }

    const qint64 todayJd = today.toJulianDay();
    std::vector<Hit> hits;
    hits.reserve(h.entries / 2);
    for (quint32 i = 0; i < h.entries; ++i) {
        const Entry& e = view->entries[i];
        if (e.from > todayJd)
            continue;
        if (e.card >= h.cards || e.deadline > quint8(CardDeadline::Bollo))
            return std::nullopt;
        const bool cardDate = e.flags & CardDate;
        if (cardDate && !ask.options.cardDeadlines)
            continue;
        // Kinds of the deadline lists are numbered one below the card deadlines.
        if (ask.leaveOutListed && e.deadline != 0 && (listedKinds[e.card] & (1u << (e.deadline - 1))))
            continue;
        const CardRow& card = view->cards[e.card];
        DueBasis b;
        if (e.flags & HasDate)
            b.effectiveDate = QDate::fromJulianDay(e.effectiveJd);
        b.byKm = e.flags & ByKm;
        b.kmCounted = e.flags & KmCounted;
        b.dueKm = e.dueKm;
        b.leadDays = e.leadDays;
        b.leadKm = e.leadKm;
        if (b.kmCounted && card.known) {
            b.trend.lastDate = QDate::fromJulianDay(card.lastJd);
            b.trend.lastKm = card.lastKm;
            b.trend.kmPerDay = card.kmPerDay;
            b.trend.hasPace = card.hasPace;
        }
        const DueState s = stateOn(b, today);
        if (s.due())
            hits.push_back({e.effectiveJd, s.kmLeft.value_or(kLast), card.id, e.itemId, s.daysLeft.value_or(0), e.card,
                            e.name, e.plate, e.deadline, e.flags, s.kmLeft.has_value(), s.daysLeft.has_value(),
                            s.overdue});
    }
    orderByKmLeftWithinDays(hits);

    std::vector<QString> texts(h.texts);
    const auto text = [&](quint32 index, int capacity) -> std::optional<QString> {
        if (index >= h.texts)
            return std::nullopt;
        QString& t = texts[index];
        if (t.isNull())
            t = short_text::read(QByteArrayView(view->texts + qsizetype(index) * h.textSize, h.textSize), capacity);
        return t;
    };
    std::vector<QString> plates(h.cards);
    const auto& plateField = cardPlateField();
    due.rows.resize(qsizetype(hits.size()));
    DueMaintenanceRow* row = due.rows.data();
    for (const Hit& hit : hits) {
        const bool cardDate = hit.flags & CardDate;
        row->cardId = hit.cardId;
        if (hit.plate != kNone) {
            const auto plate = text(hit.plate, itemPlateField().capacity);
            if (!plate)
                return std::nullopt;
            row->plate = *plate;
        } else if (due.cardPresent[hit.card]) {
            QString& plate = plates[hit.card];
            if (plate.isNull())
                plate = short_text::read(QByteArrayView(content).sliced(view->leadingStart +
                                                                        qsizetype(hit.card) * h.leadingSize +
                                                                        plateField.offset),
                                         plateField.capacity);
            row->plate = plate;
        }
        if (cardDate) {
            row->item = card_deadline::name(CardDeadline(hit.deadline));
        } else {
            const auto name = text(hit.name, nameField().capacity);
            if (!name)
                return std::nullopt;
            row->item = *name;
        }
        row->itemId = cardDate ? 0 : hit.itemId;
        row->cardDeadline = CardDeadline(hit.deadline);
        if (hit.flags & HasDate)
            row->dueDate = QDate::fromJulianDay(hit.day);
        row->projected = hit.flags & ByKm;
        if (hit.hasKmLeft)
            row->kmLeft = hit.kmLeft;
        if (hit.hasDaysLeft)
            row->daysLeft = hit.daysLeft;
        row->overdue = hit.overdue;
        ++row;
    }
    return due;
}

} // namespace

qsizetype leadingSize() {
    const auto& plate = cardPlateField();
    return plate.offset + plate.capacity + 1;
}

QByteArrayView Due::leadingOf(qint64 cardId) const {
    const auto found = std::lower_bound(cardIds.begin(), cardIds.end(), cardId);
    if (found == cardIds.end() || *found != cardId)
        return {};
    const std::size_t index = std::size_t(found - cardIds.begin());
    if (!cardPresent[index])
        return {};
    return QByteArrayView(cards).sliced(leadingStart + qsizetype(index) * leadingSize, leadingSize);
}

Due collect(const QString& programDir, const QDate& today, const Ask& ask, const Settings& settings) {
    const QString dir = maintenance_file::withSeparator(programDir);
    if (ask.options.everything) {
        Due due;
        due.rows = due_maintenance::collectDueFromRecords(dir, today, ask.options);
        return due;
    }
    if (const auto content = loadCurrent(dir, today))
        if (auto due = dueOn(*content, today, ask))
            return std::move(*due);
    const Built built = build(dir, today, settings);
    if (built.settled && worthKeeping(dir))
        saveWholeFile(summaryPath(dir), built.content); // a summary that cannot be saved is built again next time
    auto due = dueOn(built.content, today, ask);
    if (!due) // cannot happen with what was just built; the records still answer
        throw RecordFileError("due summary");
    return std::move(*due);
}

bool worthKeeping(const QString& programDir) {
    const QFileInfo plan(
        maintenance_file::pathIn(maintenance_file::withSeparator(programDir), MaintenanceItem::kFileName));
    return plan.exists() && plan.size() > 0;
}

bool isCurrent(const QString& programDir, const QDate& today) {
    const auto content = loadCurrent(maintenance_file::withSeparator(programDir), today);
    return content && viewOf(*content).has_value();
}

} // namespace due_summary
