/*
 * Turns due maintenance rows into notices and words them for one desktop notification.
 * noticesFrom() gives each row a key and a text. notYetNotified() drops the notices whose key is
 * already in the set of keys told before. summary() and body() build the title and the lines from
 * what is left. The caller keeps the set of told keys; these functions only read it.
 */
#include "notify/due_notices.h"

#include "maintenance/record_text.h"

namespace notify {

QList<DueNotice> noticesFrom(const QList<DueMaintenanceRow>& rows) {
    QList<DueNotice> notices;
    notices.reserve(rows.size());
    for (const DueMaintenanceRow& row : rows) {
        DueNotice notice;
        // The due date is part of the key: a renewed deadline is a new one to tell.
        notice.key = QStringLiteral("%1|%2|%3|%4")
                         .arg(row.cardId)
                         .arg(row.itemId)
                         .arg(row.item, record_text::dateText(row.dueDate));
        notice.plate = row.plate;
        const QString remaining = due_maintenance::remainingText(row);
        // When there is nothing to say about what remains, only the item's name is shown.
        notice.what = remaining.isEmpty() ? row.item : row.item + QStringLiteral(": ") + remaining;
        notice.overdue = row.overdue;
        notices.append(notice);
    }
    return notices;
}

QList<DueNotice> notYetNotified(const QList<DueNotice>& notices, const QSet<QString>& notifiedKeys) {
    QList<DueNotice> left;
    for (const DueNotice& notice : notices)
        if (!notifiedKeys.contains(notice.key))
            left.append(notice);
    return left;
}

QString summary(const QList<DueNotice>& notices) {
    qsizetype overdue = 0;
    for (const DueNotice& notice : notices)
        overdue += notice.overdue ? 1 : 0;
    const qsizetype near = notices.size() - overdue;
    QStringList parts;
    if (overdue > 0)
        parts.append(overdue == 1 ? QStringLiteral("1 scadenza superata")
                                  : QStringLiteral("%1 scadenze superate").arg(overdue));
    if (near > 0)
        parts.append(near == 1 ? QStringLiteral("1 vicina") : QStringLiteral("%1 vicine").arg(near));
    // When nothing is overdue, the single part carries the noun itself. Three near notices give
    // "Vestrano: 3 scadenze vicine", while 2 overdue and 1 near give "Vestrano: 2 scadenze
    // superate e 1 vicina". An empty list gives just "Vestrano: ".
    if (overdue == 0 && near > 0)
        parts.front() = near == 1 ? QStringLiteral("1 scadenza vicina")
                                  : QStringLiteral("%1 scadenze vicine").arg(near);
    return QStringLiteral("Vestrano: ") + parts.join(QStringLiteral(" e "));
}

// With 5 notices and `shown` 3, the body is three "plate, what" lines followed by "e altre 2".
// When `shown` covers the whole list, there is no last line.
QString body(const QList<DueNotice>& notices, int shown) {
    QStringList lines;
    for (qsizetype i = 0; i < notices.size() && i < shown; ++i)
        lines.append(notices.at(i).plate + QStringLiteral(", ") + notices.at(i).what);
    const qsizetype more = notices.size() - shown;
    if (more > 0)
        lines.append(more == 1 ? QStringLiteral("e un'altra") : QStringLiteral("e altre %1").arg(more));
    return lines.join(u'\n');
}

} // namespace notify
