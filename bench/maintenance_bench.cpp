// What falls due by km and date across a large fleet, against today's deadline list and reminder
// on the same register: 10,000 cards, 50 odometer readings and 20 plan items each by default.
// Usage: maintenance_bench [cards] [readings per card] [items per card] [runs] [folder to keep the files in]
#include "bench_timing.h"
#include "vehicle_generator.h"

#include "alerts/due_items.h"
#include "alerts/reminder_contents.h"
#include "deadlines/deadline_rule.h"
#include "maintenance/due_maintenance.h"
#include "maintenance/due_summary.h"
#include "maintenance/maintenance_item.h"
#include "maintenance/odometer_reading.h"
#include "maintenance/ready_items.h"
#include "records/record_file.h"
#include "storage/data_files.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

// Processor time used by every thread of the process, in milliseconds. For example, 2 s plus
// 500,000,000 ns gives 2500 ms.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figure {
    double wallMs;
    double cpuMs;
};

// Median wall time, and median processor time of all threads (the lists share the scan out).
Figure measure(int runs, const std::function<void()>& timed) {
    // CPU time is taken inside the timed body. After sorting, the element at size/2 is used, which
    // for 7 runs is index 3.
    std::vector<double> cpu;
    const double wall = bench::medianMs(runs, {}, [&] {
        const double start = processCpuMs();
        timed();
        cpu.push_back(processCpuMs() - start);
    });
    std::sort(cpu.begin(), cpu.end());
    return {wall, cpu[cpu.size() / 2]};
}

// Writes without syncing, 20,000 records per append. For 50,000 records, the chunks start at 0,
// 20,000 and 40,000 and hold 20,000, 20,000 and 10,000 records, and record(first + i) keeps the
// indices global.
void writeRecords(const QString& path, int recordSize, int count, const std::function<QByteArray(int)>& record) {
    RecordFile file(path, recordSize, RecordFile::Sync::None);
    constexpr int kChunk = 20000;
    for (int first = 0; first < count; first += kChunk)
        file.appendAll(std::min(kChunk, count - first), [&](int i) { return record(first + i); });
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int cards = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int readingsPerCard = argc > 2 ? std::atoi(argv[2]) : 50;
    const int itemsPerCard = argc > 3 ? std::atoi(argv[3]) : 20;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 7;
    // A fixed date and fixed seeds make the generated files, and so the row counts, the same on
    // every run.
    const QDate today(2026, 12, 10);

    QTemporaryDir tmp;
    // The trailing '/' is needed because every file path below is formed by appending a name.
    const QString dir = (argc > 5 ? QString::fromLocal8Bit(argv[5]) : tmp.path()) + u'/';
    if (!bench::VehicleGenerator(20261210, today).writeFile(FileStorage::vehiclesPath(dir), cards)) {
        std::fprintf(stderr, "cannot write the vehicle file\n");
        return 1;
    }
    // Both files are removed first because writeRecords appends. In a kept folder, the records of
    // an earlier run would otherwise add up.
    QFile::remove(dir + QLatin1String(OdometerReading::kFileName));
    QFile::remove(dir + QLatin1String(MaintenanceItem::kFileName));
    QRandomGenerator random(20261213);
    // Each vehicle runs at its own pace (5 to 150 km a day), read about every two weeks.
    std::vector<int> pace(std::size_t(cards) + 1);
    for (int c = 1; c <= cards; ++c)
        pace[std::size_t(c)] = int(random.bounded(5, 150));
    const int readings = cards * readingsPerCard;
    writeRecords(dir + QLatin1String(OdometerReading::kFileName), OdometerReading::layout().recordSize(), readings,
                 [&](int i) {
                     OdometerReading r;
                     // Card ids cycle fastest and the step advances every `cards` records. With
                     // 10,000 cards and 50 readings, i = 10,003 is card 4, step 1, dated 672 days
                     // before today, at 14 × pace[4] km. Step 49 is dated today.
                     r.cardId = i % cards + 1;
                     r.plate = QStringLiteral("AB%1CD").arg(r.cardId);
                     const int step = i / cards; // 0 .. readingsPerCard-1, oldest first
                     const int daysAgo = (readingsPerCard - 1 - step) * 14;
                     r.date = today.addDays(-daysAgo);
                     r.km = qint64(step) * 14 * pace[std::size_t(r.cardId)];
                     r.source = OdometerReading::Source::Card;
                     return r.encode();
                 });
    const auto& ready = ready_items::all();
    const int items = cards * itemsPerCard;
    writeRecords(dir + QLatin1String(MaintenanceItem::kFileName), MaintenanceItem::layout().recordSize(), items,
                 [&](int i) {
                     const qint64 card = i % cards + 1;
                     // The first ready.size() items of a card follow the ready list with their
                     // card deadlines. Later ones reuse the list cyclically, get " n" added to the
                     // name and have no card deadline.
                     const int n = i / cards;
                     MaintenanceItem item = ready_items::makeItem(ready[n % ready.size()], card,
                                                                  QStringLiteral("AB%1CD").arg(card));
                     if (n >= ready.size())
                         item.name += QStringLiteral(" %1").arg(n);
                     item.cardDeadline = n < ready.size() ? item.cardDeadline : CardDeadline::None;
                     // An item with neither interval gets 12 months, so every item has something
                     // that can fall due.
                     if (item.everyKm == 0 && item.everyMonths == 0)
                         item.everyMonths = 12;
                     // Done some time within its interval, as in a fleet that keeps up with its plan.
                     const int p = pace[std::size_t(card)];
                     // The smaller of the month span and the days needed to cover everyKm at this
                     // pace, with 100,000 where an interval is absent. With 12 months, 15,000 km
                     // and pace 100, this is min(360, 150) = 150, and `ago` falls in 0..150.
                     const int days = std::min(item.everyMonths > 0 ? item.everyMonths * 30 : 100000,
                                               item.everyKm > 0 ? item.everyKm / p : 100000);
                     const int ago = int(random.bounded(0, days + 1));
                     item.lastDate = today.addDays(-ago);
                     // The km at this card's newest reading. With pace 100 and 50 readings, this
                     // is 68,600; an `ago` of 150 then gives a lastKm of 53,600. The result is
                     // clamped at 0.
                     const qint64 now = qint64(readingsPerCard - 1) * 14 * pace[std::size_t(card)];
                     item.lastKm = std::max<qint64>(0, now - qint64(ago) * pace[std::size_t(card)]);
                     return item.encode();
                 });
    std::printf("%d cards (%.1f MB), %d readings (%.1f MB), %d plan items (%.1f MB); median of %d runs\n\n", cards,
                QFileInfo(FileStorage::vehiclesPath(dir)).size() / 1e6, readings,
                QFileInfo(dir + QLatin1String(OdometerReading::kFileName)).size() / 1e6, items,
                QFileInfo(dir + QLatin1String(MaintenanceItem::kFileName)).size() / 1e6, runs);

    // Files as they stand at a login: not written in the last moments (a summary built from
    // records written just before is not kept, since a write in the same clock tick would escape it).
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    // These options add the card deadlines to the plan items in the new list.
    due_maintenance::Options withCards;
    withCards.cardDeadlines = true;
    const QString summary = dir + QLatin1String(data_files::kDueSummaryFileName);
    std::size_t listRows = 0, alertRows = 0, dueRows = 0, allRows = 0, reminderRows = 0, newRows = 0, builtRows = 0;
    // The yardstick for every judged line: one bollo deadline list over the vehicle file.
    const Figure list = measure(runs, [&] {
        RecordFile file(FileStorage::vehiclesPath(dir), TSchedaVeicolo::kRecordSize);
        std::vector<QString> rows;
        deadlines::collectDue(file, deadlines::Kind::Bollo, today, rows);
        listRows = rows.size();
    });
    const Figure reminderToday = measure(runs, [&] {
        RecordFile file(FileStorage::vehiclesPath(dir), TSchedaVeicolo::kRecordSize);
        alertRows = alerts::collectDue(file, today).items.size();
    });
    const Figure maintenance = measure(runs,
                                       [&] { dueRows = due_maintenance::collectDueFromRecords(dir, today).size(); });
    const Figure newListFromRecords = measure(
        runs, [&] { allRows = due_maintenance::collectDueFromRecords(dir, today, withCards).size(); });
    // Not measured: the two medians are added, which need not equal the median of a combined run.
    const Figure reminderFromRecords = {reminderToday.wallMs + maintenance.wallMs,
                                        reminderToday.cpuMs + maintenance.cpuMs};
    // After any change to the cards, readings or plans: the summary is built again and saved.
    const Figure rebuilt = measure(runs, [&] {
        QFile::remove(summary);
        builtRows = due_maintenance::collectDue(dir, today, withCards).size();
    });
    // If the saved summary does not count as current, the summary figures below include building
    // it.
    const bool kept = due_summary::isCurrent(dir, today);
    const Figure reminder = measure(runs, [&] {
        const alerts::ReminderContents contents = alerts::fromSummary(dir, today);
        reminderRows = contents.due.items.size() + std::size_t(contents.maintenance.rows.size());
    });
    const Figure newList = measure(runs, [&] { newRows = due_maintenance::collectDue(dir, today, withCards).size(); });

    // A judged line is "ok" only when both wall and CPU time stay within 1.5× the bollo list. With
    // a list at 40 ms wall, 58 ms passes (1.45×) and 61 ms fails.
    const auto line = [&](const char* what, const Figure& f, std::size_t rows, bool judged) {
        std::printf("%-56s %8.1f ms wall %8.1f ms cpu  (%zu rows)", what, f.wallMs, f.cpuMs, rows);
        if (judged)
            std::printf("  %.2f x the list (wall)  %.2f x (cpu)  %s", f.wallMs / list.wallMs, f.cpuMs / list.cpuMs,
                        f.wallMs <= 1.5 * list.wallMs && f.cpuMs <= 1.5 * list.cpuMs ? "ok" : "OVER TARGET");
        std::printf("\n");
    };
    line("today: one deadline list (bollo)", list, listRows, false);
    line("today: reminder, four kinds", reminderToday, alertRows, false);
    line("from the records: maintenance due (plan items only)", maintenance, dueRows, false);
    line("from the records: reminder, four kinds + maintenance", reminderFromRecords, alertRows + dueRows, true);
    line("from the records: new list, maintenance + card dates", newListFromRecords, allRows, true);
    line("after a change: summary built and saved (new list)", rebuilt, builtRows, false);
    if (!kept)
        std::printf("the summary was not kept: the figures below build it every time\n");
    line("reminder (four kinds + maintenance) from the summary", reminder, reminderRows, true);
    line("new list (maintenance + card dates) from the summary", newList, newRows, true);
    return 0;
}
