/*
 * Gathers the due deadlines in one pass over the vehicle file. The leading bytes of each card with
 * something due are kept in one shared buffer, and each item records its card's offset there.
 * Plate and make/model text is decoded only when a row asks for it.
 */
#include "alerts/due_items.h"

#include "records/record_layout.h"

#include <algorithm>

namespace alerts {
namespace {

using F = TSchedaVeicolo;

// From the start of the record up to the end of the plate: type, use, make, model, plate.
qsizetype leadingSize() {
    // Computed once: the plate field's offset plus its capacity, plus one more byte.
    static const qsizetype size = F::layout().field(F::Targa).offset + F::layout().field(F::Targa).capacity + 1;
    return size;
}

QByteArrayView leadingBytes(const DueList& list, const DueItem& item) {
    return QByteArrayView(list.cards).sliced(item.card, leadingSize());
}

} // namespace

QString DueList::plate(const DueItem& item) const {
    return deadlines::cardText(leadingBytes(*this, item), F::Targa);
}

QString DueList::makeAndModel(const DueItem& item) const {
    return deadlines::makeAndModel(leadingBytes(*this, item));
}

DueList collectDue(RecordSource& file, const QDate& today, const deadlines::LeftOut& leftOut) {
    DueList list;
    qint64 lastCard = 0;
    deadlines::scanDeadlines(file, deadlines::kKinds, [&](const deadlines::Deadline& d) {
        if (!deadlines::isDue(d.date, today) || (leftOut && leftOut(d.position)))
            return;
        // A card's bytes are copied only when its position differs from the previous due item's.
        // Deadlines reported one after another for the same card therefore share one copy.
        if (d.position != lastCard) {
            lastCard = d.position;
            list.cards.append(d.record.first(leadingSize()));
        }
        // The offset is the buffer size minus one leading size, which is the start of the copy
        // just appended. With a leading size of 100, the second copied card's items get 100.
        list.items.push_back({d.position, d.kind, d.date, list.cards.size() - leadingSize()});
    });
    // Stable sort, so deadlines with equal dates keep the order the scan gave them.
    std::stable_sort(list.items.begin(), list.items.end(),
                     [](const DueItem& a, const DueItem& b) { return a.date < b.date; });
    return list;
}

QString whenDue(const QDate& date, const QDate& today) {
    const qint64 days = today.daysTo(date);
    if (days == 0)
        return QStringLiteral("oggi");
    const qint64 n = days < 0 ? -days : days;
    const QString count = QString::number(n) + (n == 1 ? QStringLiteral(" giorno") : QStringLiteral(" giorni"));
    return days < 0 ? QStringLiteral("scaduta da ") + count : QStringLiteral("tra ") + count;
}

} // namespace alerts
