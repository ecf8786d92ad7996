// End-to-end timings of the cost analysis on a large year file, through the test harness:
// the summary with both filters and a one-month interval, the summary of the whole year without
// filters, and the monthly statistics, each against one plain read of the same file in the
// same run.
// Usage: analysis_bench [entries] [runs]   (default 100000 entries, 5 runs; offscreen)
#include "bench_application.h"
#include "bench_timing.h"
#include "cost_generator.h"

#include "support/app_harness.h"

#include "costs/cost_record.h"
#include "lists/result_list.h"
#include "reports/chart_engine.h"
#include "storage/file_storage.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using bench::medianMs;
using bench::settle;

namespace {

// Times the cost analysis screens end to end on a generated year file and compares each with a
// plain read of that file made in the same run. A summary helper fills the selection screen's
// year, plate, reason and date fields in the untimed step and times only the click that shows the
// results, reading the line count and total off the result screen. The statistics screen is
// reopened and given the year before every run, then its open button is timed. Each result,
// reported here, is ok when no more than three times the plain read: 30 ms passes against a 10 ms
// read, 31 ms does not.
void report(const char* what, double ms, double plainRead) {
    std::printf("%-46s %8.2f ms   %5.2f x plain read   %s\n", what, ms, ms / plainRead,
                ms <= 3 * plainRead ? "ok" : "OVER TARGET");
}

} // namespace

int main(int argc, char* argv[]) {
    bench::Application qapp(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    AppHarness app;
    // The file generated here is the 2026 year file, which is why the selection screens below are
    // given the year 2026.
    const QString path = FileStorage::costYearPath(app.dir(), 2026);
    if (!bench::CostGenerator().writeFile(path, entries)) {
        std::fprintf(stderr, "cannot write the year file\n");
        return 1;
    }
    std::printf("%d entries, %.1f MB; median of %d runs\n\n", entries, QFileInfo(path).size() / 1e6, runs);

    // Every read adds its byte count here, and the exit status depends on it being non-zero, so
    // the reads have an effect on the result.
    qint64 sink = 0;
    // Kept as a lambda so the same read can be timed again at the end; the two figures show
    // whether the cache state changed while the screens ran.
    const auto plainRead = [&] {
        return medianMs(runs, {}, [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            sink += f.readAll().size();
        });
    };
    // This first figure is the baseline for every report below; the closing read is only printed.
    const double before = plainRead();
    std::printf("%-46s %8.2f ms\n", "plain read of the file (readAll)", before);
    // The callback does only a trivial add per record, so this time is the record scan's own cost
    // with no per-entry work.
    const double blockRead = medianMs(runs, {}, [&] {
        RecordFile file(path, TSchedaCosto::kRecordSize);
        file.scan([&](qint64, QByteArrayView record) {
            sink += record.size() > 0;
            return true;
        });
    });
    std::printf("%-46s %8.2f ms   (the same bytes in 4 MB blocks, for reference)\n", "record scan, nothing per entry",
                blockRead);

    const QString selection = QStringLiteral("frmMenuRiepSpese");
    const QString view = QStringLiteral("frmRiepSpese");
    app.openArea(selection);
    // Both the day and the month of the interval are typed into editable combo boxes, and the
    // years on the two labels are set too, so every run asks for exactly the same interval.
    const auto summaryTimed = [&](const char* what, const QString& plate, const QString& reason,
                                  const QString& monthFrom, const QString& dayTo, const QString& monthTo) {
        int listed = 0;
        QString total;
        const double ms = medianMs(
            runs,
            [&] {
                // The result screen from the previous run is closed first so the click builds a
                // new one each time.
                if (QWidget* old = app.screen(view))
                    old->close();
                settle();
                app.control<QLineEdit>(selection, QStringLiteral("txtAnno"))->setText(QStringLiteral("2026"));
                app.control<QLineEdit>(selection, QStringLiteral("txtTipologia"))->setText(plate);
                app.control<QComboBox>(selection, QStringLiteral("txtCausale"))->setEditText(reason);
                app.control<QComboBox>(selection, QStringLiteral("txtGiornoInizio"))->setEditText(QStringLiteral("01"));
                app.control<QComboBox>(selection, QStringLiteral("txtMeseInizio"))->setEditText(monthFrom);
                app.control<QComboBox>(selection, QStringLiteral("txtGiornoFine"))->setEditText(dayTo);
                app.control<QComboBox>(selection, QStringLiteral("txtMeseFine"))->setEditText(monthTo);
                app.control<QLabel>(selection, QStringLiteral("lblAnnoInizio"))->setText(QStringLiteral("2026"));
                app.control<QLabel>(selection, QStringLiteral("lblAnnoFine"))->setText(QStringLiteral("2026"));
                settle();
            },
            [&] {
                app.control<QPushButton>(selection, QStringLiteral("btnVisualizza"))->click();
                settle();
                // The count and total are read after settle, when the result screen has been
                // filled; like the time, they end up holding the last run's values.
                listed = app.control<ResultList>(view, QStringLiteral("lstRecords"))->count();
                total = app.control<QLabel>(view, QStringLiteral("lblTotCosti"))->text();
            });
        char label[120];
        // The label is cut to 119 characters if the total is long, since snprintf never writes
        // past the buffer.
        std::snprintf(label, sizeof label, "%s (%d lines, %s)", what, listed, qPrintable(total));
        report(label, ms, before);
    };
    // Both filters: plate text "a" and reason "olio", over March 1 to 31.
    summaryTimed("summary, both filters, one month", QStringLiteral("a"), QStringLiteral("olio"),
                 QStringLiteral("Marzo"), QStringLiteral("31"), QStringLiteral("Marzo"));
    // Empty plate and reason set no filter; January 1 to December 31 covers the whole year.
    summaryTimed("summary, no filters, whole year", {}, {}, QStringLiteral("Gennaio"), QStringLiteral("31"),
                 QStringLiteral("Dicembre"));
    // The result screen still open from the last summary run is closed before the statistics.
    app.screen(view)->close();
    settle();

    const QString stats = QStringLiteral("frmStatCosti");
    app.openArea(stats);
    QString december;
    const double statsMs = medianMs(
        runs,
        [&] {
            // Reopened in every run's untimed step, so the timed click starts from a screen given
            // only the year.
            app.openArea(stats);
            app.control<QLineEdit>(stats, QStringLiteral("txtAnno"))->setText(QStringLiteral("2026"));
            settle();
        },
        [&] {
            app.control<QPushButton>(stats, QStringLiteral("btnApri"))->click();
            settle();
            // The December figure is shown in the report as a check that the statistics were
            // filled.
            december = app.control<QLabel>(stats, QStringLiteral("memDicembre"))->text();
        });
    char label[120];
    std::snprintf(label, sizeof label, "statistics (December %s)", qPrintable(december));
    report(label, statsMs, before);

    // Repeated at the end as a check that the plain read did not change while the screens ran.
    std::printf("%-46s %8.2f ms\n", "plain read of the file, again", plainRead());
    return sink > 0 ? 0 : 1;
}
