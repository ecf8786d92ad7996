// The Situazione on a large register: 10,000 cards with five plan items each and five cost years
// of 100,000 entries (about one in four unpaid), gathered by the rules, then opened end to end from
// the main menu, sorted and printed, each against one plain read of the same files.
// Usage: situation_bench [cards] [entries per year] [years] [runs]   (offscreen)
#include "bench_application.h"
#include "bench_timing.h"
#include "cost_generator.h"
#include "vehicle_generator.h"

#include "support/app_harness.h"

#include "costs/cost_list.h"
#include "maintenance/maintenance_item.h"
#include "maintenance/ready_items.h"
#include "records/record_file.h"
#include "situation/situation.h"
#include "situation/situation_model.h"
#include "storage/file_storage.h"
#include "storage/storage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <cstdio>

using bench::medianMs;

int main(int argc, char* argv[]) {
    bench::Application qapp(argc, argv);
    // Arguments are read with atoi, so a non-number gives 0.
    const int cards = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int entries = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int years = argc > 3 ? std::atoi(argv[3]) : 5;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 5;
    const QDate today(2026, 12, 10);

    AppHarness app;
    const QString dir = app.dir();
    // A fixed seed makes the generated vehicle file the same in each run.
    if (!bench::VehicleGenerator(20261210, today).writeFile(FileStorage::vehiclesPath(dir), cards)) {
        std::fprintf(stderr, "cannot write the vehicle file\n");
        return 1;
    }
    {
        // Five plan items per card: item i belongs to card i/5+1 and takes ready item i%5, wrapped
        // to the list's size. For example i=11 gives card 3, and 11*37=407, 407%400=7, so its last
        // date is 7 days before today. Items with no interval get 12 months.
        RecordFile plan(dir + QLatin1String(MaintenanceItem::kFileName), MaintenanceItem::layout().recordSize(),
                        RecordFile::Sync::None);
        const auto& ready = ready_items::all();
        plan.appendAll(cards * 5, [&](int i) {
            const qint64 card = i / 5 + 1;
            MaintenanceItem item = ready_items::makeItem(ready.at(qsizetype(i % 5) % ready.size()), card,
                                                         QStringLiteral("AB%1CD").arg(card));
            if (item.everyMonths == 0)
                item.everyMonths = 12;
            item.lastDate = today.addDays(-(i * 37 % 400));
            return item.encode();
        });
    }
    qint64 bytes = 0;
    for (int y = 0; y < years; ++y) {
        // The years end at today's year; with 5 years, today's year minus 4 up to today's year,
        // each with its own seed.
        const int year = today.year() - years + 1 + y;
        const QString path = FileStorage::costYearPath(dir, year);
        if (!bench::CostGenerator(20261210 + unsigned(y), year).writeFile(path, entries)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        bytes += QFileInfo(path).size();
    }
    std::printf("%d cards (%.1f MB), %d plan items, %d years of %d entries (%.1f MB); median of %d runs\n\n", cards,
                QFileInfo(FileStorage::vehiclesPath(dir)).size() / 1e6, cards * 5, years, entries, bytes / 1e6, runs);

    qint64 sink = 0;
    // Baseline: every .eur and .pro file read raw in 4 MiB blocks. sink keeps the byte count so
    // the reads have a used result, and it is printed at the end.
    const double plainRead = medianMs(runs, {}, [&] {
        for (const QString& name : QDir(dir).entryList({QStringLiteral("*.eur"), QStringLiteral("*.pro")})) {
            QFile f(dir + name);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QByteArray block(4 * 1024 * 1024, Qt::Uninitialized);
            for (qint64 n; (n = f.read(block.data(), block.size())) > 0;)
                sink += n;
        }
    });
    // Each timing is also shown as a multiple of the plain read.
    const auto report = [&](const char* what, double ms, std::size_t rows) {
        std::printf("%-44s %9.1f ms  %5.2f x plain read  (%zu rows)\n", what, ms, ms / plainRead, rows);
    };
    std::printf("%-44s %9.1f ms\n", "plain read of every file", plainRead);

    // What the program already does on the same data: the unpaid list of each year, one by one.
    std::size_t unpaidRows = 0;
    const double unpaidLists = medianMs(runs, {}, [&] {
        // Reset each run so the printed count is that of one run.
        unpaidRows = 0;
        for (const int year : app.context().stores().costYears()) {
            std::vector<QString> found;
            const std::unique_ptr<RecordStore> file = app.context().stores().costYear(year, Storage::Open::ReadOnly);
            cost_list::collectUnpaid(*file, found);
            unpaidRows += found.size();
        }
    });
    report("today: the unpaid list of every year", unpaidLists, unpaidRows);

    std::size_t rows = 0;
    const double rules = medianMs(
        runs, {}, [&] { rows = situation::collectAsRecorded(app.context().stores(), today, false).items.size(); });
    report("rules: everything due and unpaid", rules, rows);

    app.startAtMainMenu();
    QTableView* table = nullptr;
    const double open = medianMs(
        runs,
        [&] {
            // The first callable closes any open Situazione screen and destroys objects already
            // queued for deletion, so each open starts without the screen.
            if (QWidget* old = app.screen(QStringLiteral("frmSituazione")))
                old->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        [&] {
            AppHarness::click(app.control(QStringLiteral("frmAvvio"), QStringLiteral("btnSituazione")));
            table = app.control<QTableView>(QStringLiteral("frmSituazione"), QStringLiteral("grdSituazione"));
            bench::settle();
        });
    // Row count of the grid, or 0 when it was never found.
    report("screen: open from the main menu, shown", open, std::size_t(table ? table->model()->rowCount() : 0));

    for (const auto& [column, name] :
         {std::pair{int(SituationModel::Plate), "sort by plate"}, std::pair{int(SituationModel::Date), "sort by date"},
          std::pair{int(SituationModel::Amount), "sort by amount"}}) {
        const double ms = medianMs(runs, {}, [&] {
            table->sortByColumn(column, Qt::AscendingOrder);
            bench::settle();
        });
        report(name, ms, std::size_t(table->model()->rowCount()));
    }

    QElapsedTimer printing;
    printing.start();
    // Printing runs once, timed with its own timer rather than as a median.
    AppHarness::click(app.control(QStringLiteral("frmSituazione"), QStringLiteral("btnStampa")));
    const double printed = double(printing.nsecsElapsed()) / 1e6;
    report("print to PDF (once)", printed, std::size_t(table->model()->rowCount()));
    // sink sums the bytes of every plain-read run; the PDF size is that of the last print job, or
    // 0 when there is none.
    std::printf("\n(%lld bytes read; %lld printed bytes)\n", sink,
                app.printing().jobs.isEmpty() ? 0LL : qint64(QFileInfo(app.printing().jobs.last().pdf).size()));
    return 0;
}
