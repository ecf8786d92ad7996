// The reminder shown on entering against one deadline list, on a generated register: the scan
// alone (all four kinds against one kind) and end to end (window shown and filled), plus the
// calendar export of the same file.
// Usage: alert_bench [cards] [runs]   (default 10000 cards, 7 runs; offscreen)
#include "bench_application.h"
#include "bench_timing.h"
#include "vehicle_generator.h"

#include "support/app_harness.h"

#include "alerts/due_alert_screen.h"
#include "alerts/due_items.h"
#include "calendar/deadline_calendar.h"
#include "deadlines/deadline_rule.h"
#include "lists/result_list.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QFileInfo>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using bench::settle;

namespace {

// Times the reminder of due deadlines against one deadline list, on a vehicle register generated
// into the harness folder. Four scans open the register afresh inside the timed part, so opening
// the file counts, and the row counts printed come from the last run. Then the list window and the
// reminder window are opened from the deadline menu; each is closed, untimed, before every run, so
// each run times creating and filling a window. The reminder passes when shown within 1.25 times
// the list's time. The clock below turns this thread's processor time into milliseconds: 2 s and
// 500,000,000 ns read as 2500 ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Median processor time of this thread, not wall time: on a machine shared with other work the
// wall clock mostly measures the neighbours.
double medianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& timed) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const double start = threadCpuMs();
        timed();
        times.push_back(threadCpuMs() - start);
    }
    // Sorting and taking index size/2 gives the middle run: of 7 runs, the fourth fastest. With an
    // even count it is the upper of the middle two, so 4 runs give the third.
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    bench::Application qapp(argc, argv);
    const int cards = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;

    AppHarness app;
    const QString path = FileStorage::vehiclesPath(app.dir());
    if (!bench::VehicleGenerator().writeFile(path, cards)) {
        std::fprintf(stderr, "cannot write the vehicle file\n");
        return 1;
    }
    std::printf("%d cards, %.1f MB; median processor time of %d runs\n\n", cards, QFileInfo(path).size() / 1e6, runs);
    const QDate today = app.clock().today();

    // The lambdas below overwrite these counts on every run, so the printed figure is the last
    // run's, which is the same for each run on an unchanged file.
    std::size_t listRows = 0, alertRows = 0, events = 0;
    const double listScan = medianMs(runs, {}, [&] {
        RecordFile file(FileStorage::vehiclesPath(app.dir()), TSchedaVeicolo::kRecordSize);
        std::vector<QString> rows;
        deadlines::collectDue(file, deadlines::Kind::Bollo, today, rows);
        listRows = rows.size();
    });
    const double alertScan = medianMs(runs, {}, [&] {
        RecordFile file(FileStorage::vehiclesPath(app.dir()), TSchedaVeicolo::kRecordSize);
        alertRows = alerts::collectDue(file, today).items.size();
    });
    std::size_t dueDates = 0;
    const double datesOnly = medianMs(runs, {}, [&] {
        RecordFile file(FileStorage::vehiclesPath(app.dir()), TSchedaVeicolo::kRecordSize);
        // Reset at the start of each run, since the lambda runs `runs` times and would otherwise
        // add up every run's dues.
        dueDates = 0;
        // Each isDue result is a bool that adds 0 or 1, so dueDates ends as the number of due
        // deadlines across all kinds.
        deadlines::scanDeadlines(file, deadlines::kKinds,
                                 [&](const deadlines::Deadline& d) { dueDates += deadlines::isDue(d.date, today); });
    });
    const double calendarScan = medianMs(runs, {}, [&] {
        RecordFile file(FileStorage::vehiclesPath(app.dir()), TSchedaVeicolo::kRecordSize);
        events = calendar::deadlineEvents(file, today).size();
    });
    std::printf("%-44s %8.2f ms  (%zu rows)\n", "scan: one deadline list (bollo)", listScan, listRows);
    // The ratio is printed as a plain number with no target; only the shown windows are held to
    // one.
    std::printf("%-44s %8.2f ms  (%zu rows)  %.2f x the list\n", "scan: reminder, four kinds, sorted", alertScan,
                alertRows, alertScan / listScan);
    std::printf("%-44s %8.2f ms  (%zu due)\n", "scan: four kinds, dates only", datesOnly, dueDates);
    std::printf("%-44s %8.2f ms  (%zu events)\n", "scan: calendar events", calendarScan, events);

    app.openArea(QStringLiteral("frmMenuScadenze"));
    QWidget* menu = app.screen(QStringLiteral("frmMenuScadenze"));
    // Closing whatever window of that name is open and letting events run means the next click or
    // call has to build and fill the window again rather than raise an existing one.
    const auto closeOpen = [&](const char* name) {
        if (QWidget* old = app.screen(QString::fromLatin1(name)))
            old->close();
        settle();
    };
    const double listShown = medianMs(
        runs, [&] { closeOpen("frmScadBollo"); },
        [&] {
            menu->findChild<QPushButton*>(QStringLiteral("btnBollo"))->click();
            settle();
        });
    // The last list window is closed here because the reminder's prepare step closes only its own
    // window.
    closeOpen("frmScadBollo");
    const double alertShown = medianMs(
        runs, [&] { closeOpen("frmPromemoriaScadenze"); },
        [&] {
            alerts::remindOnEntering(app.context(), menu);
            settle();
        });
    std::printf("%-44s %8.2f ms\n", "shown: frmScadBollo, filled", listShown);
    // The target is the list's time plus a quarter: a list shown in 40 ms lets the reminder take
    // up to 50 ms. A result over target is only printed; the exit status is 0 either way.
    std::printf("%-44s %8.2f ms  %.2f x the list  %s\n", "shown: reminder window, filled", alertShown,
                alertShown / listShown, alertShown <= listShown * 1.25 ? "ok" : "OVER TARGET");
    return 0;
}
