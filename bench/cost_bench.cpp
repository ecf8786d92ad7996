// End-to-end timings of the cost register on a large year, through the test harness:
// the unpaid list and the cost search (no criteria, three criteria) against one plain read of
// the same file in the same run, with the peak memory they reach; then saving (append and
// update in place) and browsing on the large year against the same actions on a new one.
// Usage: cost_bench [entries] [runs]   (default 100000 entries, 9 runs; offscreen)
#include "bench_application.h"
#include "bench_timing.h"
#include "cost_generator.h"

#include "support/app_harness.h"

#include "costs/cost_record.h"
#include "lists/result_list.h"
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

// Times the cost register on a large generated 2026 year: the unpaid list and the cost search,
// first with no criteria and then with three, then a plain read of the file, which is done after
// the lists so that the peak memory they reach is not masked by the read's own buffer. Each list
// passes when within three times the plain read and under one second. Then the entry screen's
// append save, in-place save, last and previous buttons are timed on a new 2027 year and again on
// the large year, and each large-year time passes when at most three times the new-year time plus
// 1 ms. Helpers press toolbar buttons by name and fill the entry fields.
const QString kCosts = QStringLiteral("frmCosti");

// Peak resident memory of the process so far, in MB (Linux).
double peakMb() {
    // The process's own status file; on other systems it cannot be opened and the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void openYear(AppHarness& app, const QString& year) {
    app.openCostYear(year);
    settle();
}

void tool(AppHarness& app, const char* name) {
    app.control<QPushButton>(kCosts, QString::fromLatin1(name))->click();
}

void fillEntry(AppHarness& app) {
    const auto set = [&](const char* name, const char* value) {
        // The same helper fills text boxes and editable combo boxes; a field of any other type is
        // left unchanged.
        QWidget* w = app.control(kCosts, QString::fromLatin1(name));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(QString::fromUtf8(value));
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setEditText(QString::fromUtf8(value));
    };
    set("txtMarca", "Fiat");
    set("txtModello", "Ducato");
    set("txtTarga", "AB123CD");
    set("txtGiorno", "15");
    set("txtMese", "Giugno");
    set("txtCausale", "Tagliando");
    set("txtImporto", "412,8");
}

// Median times in ms of one entry-screen action: appending a new entry, saving the entry on screen
// again, jumping to the last entry and stepping back one.
struct SaveTimes {
    double append;
    double update;
    double last;
    double previous;
};

// The four timings run in this order on the same screen: the update step re-saves the entry left
// on screen by the last append run, and every append run adds one entry to the year's file.
SaveTimes timeYear(AppHarness& app, const QString& year, int runs) {
    openYear(app, year);
    SaveTimes t{};
    t.append = medianMs(
        runs,
        [&] {
            tool(app, "cmdNuovo");
            fillEntry(app);
        },
        [&] {
            tool(app, "cmdSalva");
            settle();
        });
    t.update = medianMs(
        runs, [&] { fillEntry(app); },
        [&] {
            tool(app, "cmdSalva");
            settle();
        });
    // The untimed jump to the first entry means each timed press of cmdUltimo really moves across
    // the year.
    t.last = medianMs(
        runs, [&] { tool(app, "cmdPrimo"); },
        [&] {
            tool(app, "cmdUltimo");
            settle();
        });
    // Starting from the last entry each time, so every timed step back moves from the same place.
    t.previous = medianMs(
        runs, [&] { tool(app, "cmdUltimo"); },
        [&] {
            tool(app, "cmdIndietro");
            settle();
        });
    return t;
}

} // namespace

int main(int argc, char* argv[]) {
    bench::Application qapp(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;

    AppHarness app;
    const QString big = FileStorage::costYearPath(app.dir(), 2026);
    if (!bench::CostGenerator().writeFile(big, entries)) {
        std::fprintf(stderr, "cannot write the year file\n");
        return 1;
    }
    std::printf("%d entries, %.1f MB; median of %d runs\n\n", entries, QFileInfo(big).size() / 1e6, runs);

    // The lists first, so that the peak memory they reach is not hidden by the plain read's.
    const double peakBefore = peakMb();
    openYear(app, QStringLiteral("2026"));
    QWidget* costs = app.screen(kCosts);
    // Both list dialogs are closed before each run so the button builds and fills its dialog
    // again.
    const auto closeDialogs = [&] {
        for (const char* name : {"frmDaSaldare", "frmTrovaCosti"})
            if (QWidget* old = app.screen(QString::fromLatin1(name)))
                old->close();
        settle();
    };
    int unpaidRows = 0;
    const double unpaid = medianMs(runs, closeDialogs, [&] {
        costs->findChild<QPushButton*>(QStringLiteral("cmdSospese"))->click();
        settle();
        // The unpaid count and search counts come from the last run, which fills the same list
        // each time.
        unpaidRows = app.control<ResultList>(QStringLiteral("frmDaSaldare"), QStringLiteral("lstRecords"))->count();
    });
    const auto searchTimed = [&](const QList<std::pair<QString, QString>>& criteria, int& listed) {
        return medianMs(
            runs,
            [&] {
                closeDialogs();
                costs->findChild<QPushButton*>(QStringLiteral("cmdTrova"))->click();
                // Criteria are typed into the search dialog's text fields by name in the untimed
                // step; an empty list leaves every field blank, which is the no-criteria case.
                for (const auto& [field, text] : criteria)
                    app.control<QLineEdit>(QStringLiteral("frmTrovaCosti"), field)->setText(text);
                settle();
            },
            [&] {
                app.control<QPushButton>(QStringLiteral("frmTrovaCosti"), QStringLiteral("btnCerca"))->click();
                settle();
                listed = app.control<ResultList>(QStringLiteral("frmTrovaCosti"), QStringLiteral("lstRecords"))
                             ->count();
            });
    };
    int allRows = 0;
    int threeRows = 0;
    const double searchAll = searchTimed({}, allRows);
    // Reason "cambio", date text "/03/" and make "fiat" together.
    const double searchThree = searchTimed({{QStringLiteral("txtCausale"), QStringLiteral("cambio")},
                                            {QStringLiteral("txtData"), QStringLiteral("/03/")},
                                            {QStringLiteral("txtMarca"), QStringLiteral("fiat")}},
                                           threeRows);
    closeDialogs();
    // Read after the lists and before the plain read, whose whole-file buffer would otherwise set
    // the peak.
    const double peakLists = peakMb();

    qint64 sink = 0;
    const double plainRead = medianMs(runs, {}, [&] {
        QFile f(big);
        f.open(QIODevice::ReadOnly);
        sink += f.readAll().size();
    });
    std::printf("%-36s %8.2f ms\n", "plain read of the file (readAll)", plainRead);
    const auto report = [&](const char* what, int rows, double ms) {
        char label[80];
        std::snprintf(label, sizeof label, "%s (%d rows)", what, rows);
        std::printf("%-36s %8.2f ms   %5.2f x plain read   %s\n", label, ms, ms / plainRead,
                    ms <= 3 * plainRead && ms < 1000 ? "ok" : "OVER TARGET");
    };
    report("unpaid list", unpaidRows, unpaid);
    report("cost search, no criteria", allRows, searchAll);
    report("cost search, three criteria", threeRows, searchThree);
    std::printf("peak memory: %.0f MB before the lists, %.0f MB after them (the file is %.0f MB)\n\n", peakBefore,
                peakLists, QFileInfo(big).size() / 1e6);

    // The new year is timed first, then the large year, with the same number of runs on each.
    const SaveTimes empty = timeYear(app, QStringLiteral("2027"), runs);
    const SaveTimes large = timeYear(app, QStringLiteral("2026"), runs);
    std::printf("%-28s %12s %12s\n", "cost entry screen", "new year", "large year");
    const auto line = [](const char* what, double a, double b) {
        // The 1 ms allowance keeps tiny times from failing on noise: 2 ms on the new year lets the
        // large year take up to 7 ms.
        std::printf("%-28s %9.2f ms %9.2f ms   %s\n", what, a, b, b <= 3 * a + 1 ? "ok" : "GROWS WITH THE FILE");
    };
    line("save, new entry (append)", empty.append, large.append);
    line("save, entry on screen", empty.update, large.update);
    line("last entry (cmdUltimo)", empty.last, large.last);
    line("previous (cmdIndietro)", empty.previous, large.previous);
    // The file is opened twice to count its records; the difference from the generated count is
    // the number of entries the save runs added.
    std::printf("\nthe large year now holds %lld entries (%lld appended by the runs)\n",
                static_cast<long long>(RecordFile(big, TSchedaCosto::kRecordSize).count()),
                static_cast<long long>(RecordFile(big, TSchedaCosto::kRecordSize).count() - entries));
    return 0;
}
