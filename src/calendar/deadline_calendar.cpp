/*
 * Turns vehicle deadlines and maintenance plan items into iCalendar events and then into the whole
 * calendar text. deadlineEvents scans the vehicle records for every deadline kind and makes one
 * event per deadline, skipping the cards that leftOut names. maintenanceEvents adds the plan items
 * that have a due date and are not card deadlines. deadlineCalendar appends the second list after
 * the first, counts the events and hands them to ics::calendar.
 */
#include "calendar/deadline_calendar.h"

#include "records/text_rules.h"

#include <QStringList>

namespace calendar {
namespace {

using F = TSchedaVeicolo;

QString fieldOf(QByteArrayView record, F::Field f) {
    return deadlines::cardText(record, f);
}

// "Revisione AB123CD (Fiat Ducato)"
QString summary(QByteArrayView record, deadlines::Kind kind) {
    // Starts from the kind's name and adds the plate and the make and model only when they are
    // filled; a card with neither gives just the name.
    QString s = QString::fromLatin1(deadlines::setup(kind).name);
    const QString plate = fieldOf(record, F::Targa);
    if (!plate.isEmpty())
        s += u' ' + plate;
    const QString vehicle = deadlines::makeAndModel(record);
    if (!vehicle.isEmpty())
        s += QStringLiteral(" (") + vehicle + u')';
    return s;
}

// Empty when neither driver nor phone is filled; otherwise one line for each, joined by \n.
QString description(QByteArrayView record) {
    QStringList lines;
    const QString driver = fieldOf(record, F::Autista);
    const QString phone = fieldOf(record, F::TelAutista);
    if (!driver.isEmpty())
        lines.append(QStringLiteral("Autista: ") + driver);
    if (!phone.isEmpty())
        lines.append(QStringLiteral("Telefono: ") + phone);
    return lines.join(u'\n');
}

} // namespace

QString uid(RecordId card, deadlines::Kind kind) {
    // The id rests on the card's record id and the kind's name lowered with text::lowerAZ, never
    // on the plate, so correcting a plate keeps the same event.
    return QStringLiteral("scheda-%1-%2@vestrano.it")
        .arg(recordIdText(card))
        .arg(text::lowerAZ(QString::fromLatin1(deadlines::setup(kind).name)));
}

std::vector<ics::Event> deadlineEvents(RecordSource& vehicles, const deadlines::LeftOut& leftOut) {
    std::vector<ics::Event> events;
    deadlines::scanDeadlines(vehicles, deadlines::kKinds, [&](const deadlines::Deadline& d) {
        // An empty leftOut keeps every card; otherwise a card it names gives no event.
        if (!leftOut || !leftOut(d.card))
            events.push_back({uid(d.card, d.kind), d.date, summary(d.record, d.kind), description(d.record)});
    });
    return events;
}

std::vector<ics::Event> maintenanceEvents(const QList<DueMaintenanceRow>& rows) {
    std::vector<ics::Event> events;
    for (const DueMaintenanceRow& row : rows) {
        // Items tied to a card deadline are skipped because that deadline already has its own
        // event; so are items with id 0 and items without a valid due date.
        if (row.cardDeadline != CardDeadline::None || row.itemId == 0 || !row.dueDate.isValid())
            continue;
        QString summary = row.item;
        if (!row.plate.isEmpty())
            summary += u' ' + row.plate;
        QStringList lines{QStringLiteral("Manutenzione: ") + due_maintenance::remainingText(row)};
        if (row.projected)
            lines.append(QStringLiteral("Data stimata dai chilometri percorsi di recente."));
        // The uid depends only on the item's id, so the event keeps its id when the item's due
        // date changes.
        events.push_back({QStringLiteral("manutenzione-%1@vestrano.it").arg(recordIdText(row.itemId)), row.dueDate,
                          summary, lines.join(u'\n')});
    }
    return events;
}

namespace {

due_maintenance::Options everyItem(const deadlines::LeftOut& leftOut) {
    due_maintenance::Options options;
    options.everything = true;
    options.leftOut = leftOut;
    return options;
}

} // namespace

QList<DueMaintenanceRow> plannedMaintenance(Storage& storage, const QDate& today, const deadlines::LeftOut& leftOut) {
    return due_maintenance::collectDue(storage, today, everyItem(leftOut));
}

QList<DueMaintenanceRow> plannedMaintenance(const QString& programDir, const QDate& today,
                                            const deadlines::LeftOut& leftOut) {
    return due_maintenance::collectDue(programDir, today, everyItem(leftOut));
}

QByteArray deadlineCalendar(RecordSource& vehicles, const QList<DueMaintenanceRow>& maintenance, const QDateTime& now,
                            int* events, const deadlines::LeftOut& leftOut) {
    // Card deadlines come first, in file order, followed by the maintenance items in row order.
    std::vector<ics::Event> list = deadlineEvents(vehicles, leftOut);
    for (ics::Event& e : maintenanceEvents(maintenance))
        list.push_back(std::move(e));
    if (events)
        *events = static_cast<int>(list.size());
    return ics::calendar(list, now);
}

} // namespace calendar
