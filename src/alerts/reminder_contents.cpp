#include "alerts/reminder_contents.h"

#include "app/app_context.h"
#include "history/vehicle_life.h"
#include "maintenance/due_summary.h"
#include "storage/file_storage.h"
#include "storage/storage.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>

namespace alerts {
namespace {

std::optional<deadlines::Kind> deadlineKindOf(CardDeadline deadline) {
    switch (deadline) {
    case CardDeadline::None:
        return std::nullopt;
    case CardDeadline::Revisione:
        return deadlines::Kind::Revisione;
    case CardDeadline::Tagliando:
        return deadlines::Kind::Tagliando;
    case CardDeadline::Assicurazione:
        return deadlines::Kind::Assicurazione;
    case CardDeadline::Bollo:
        return deadlines::Kind::Bollo;
    }
    return std::nullopt;
}

void dropListedTwice(ReminderContents& contents) {
    QSet<std::pair<qint64, int>> listed;
    for (const DueItem& item : contents.due.items)
        listed.insert({item.position, int(item.kind)});
    contents.maintenance.rows.removeIf([&listed](const DueMaintenanceRow& row) {
        const std::optional<deadlines::Kind> kind = deadlineKindOf(row.cardDeadline);
        return kind && listed.contains({row.cardId, int(*kind)});
    });
}

// The slower way, for stores that keep no summary: every card deadline in one reading of the
// cards, the make and model of the few cards with an item due read record by record.
std::optional<ReminderContents> fromRecords(AppContext& ctx, const QDate& today) {
    ReminderContents contents;
    try {
        const std::unique_ptr<RecordStore> file = ctx.stores().vehicles(Storage::Open::Existing);
        contents.due = collectDue(*file, today);
        file->close();
    } catch (const RecordFileError&) {
        return std::nullopt;
    }
    try {
        QList<DueMaintenanceRow> rows = due_maintenance::collectDue(ctx.stores(), today);
        QHash<qint64, QString> vehicles;
        const std::unique_ptr<RecordStore> file = ctx.stores().vehicles(Storage::Open::Existing);
        const qint64 count = file->count();
        for (const DueMaintenanceRow& row : rows)
            if (row.cardId <= count && !vehicles.contains(row.cardId))
                vehicles.insert(row.cardId, deadlines::makeAndModel(file->read(row.cardId)));
        file->close();
        contents.maintenance.rows = std::move(rows);
        contents.maintenance.vehicle = [vehicles = std::move(vehicles)](qint64 id) { return vehicles.value(id); };
    } catch (const RecordFileError&) {
        // The deadlines are still worth showing.
    }
    return contents;
}

// Vehicles sold or scrapped have nothing left to remind of; an unreadable record of them
// reminds of everything rather than of nothing.
void leaveOutRetired(AppContext& ctx, ReminderContents& contents) {
    VehicleLife life;
    try {
        life = VehicleLife::load(ctx.stores());
    } catch (const RecordFileError&) {
        return;
    }
    std::erase_if(contents.due.items, [&life](const DueItem& item) { return life.isRetired(item.position); });
    contents.maintenance.rows.removeIf([&life](const DueMaintenanceRow& row) { return life.isRetired(row.cardId); });
}

} // namespace

ReminderContents fromSummary(const QString& programDir, const QDate& today) {
    due_summary::Ask ask;
    ask.leaveOutListed = true;
    due_summary::Due due = due_summary::collect(programDir, today, ask);
    ReminderContents contents;
    contents.due.cards = due.cards;
    contents.due.items.reserve(due.cardDates.size());
    for (const due_summary::CardDateDue& d : due.cardDates)
        contents.due.items.push_back({d.cardId, deadlines::Kind(d.kind), d.date, d.leading});
    contents.maintenance.rows = std::move(due.rows);
    contents.maintenance.vehicle = [summary = std::make_shared<const due_summary::Due>(std::move(due))](qint64 id) {
        const QByteArrayView leading = summary->leadingOf(id);
        return leading.isEmpty() ? QString() : deadlines::makeAndModel(leading);
    };
    return contents;
}

std::optional<ReminderContents> gather(AppContext& ctx, const QDate& today) {
    // Coming in must not create the vehicle file: with no file nothing is due.
    if (dynamic_cast<FileStorage*>(&ctx.stores()) && QFileInfo::exists(FileStorage::vehiclesPath(ctx.programDir)) &&
        due_summary::worthKeeping(ctx.programDir)) {
        try {
            ReminderContents contents = fromSummary(ctx.programDir, today);
            leaveOutRetired(ctx, contents);
            return contents;
        } catch (const RecordFileError&) {
            // Read again the slower way, which still shows the deadlines when the plans cannot be read.
        }
    }
    std::optional<ReminderContents> contents = fromRecords(ctx, today);
    if (contents) {
        dropListedTwice(*contents);
        leaveOutRetired(ctx, *contents);
    }
    return contents;
}

} // namespace alerts
