// End-to-end timings of the result lists on a large register, through the test harness:
// the vehicle search (no criteria, two criteria) and each deadline list on a generated file,
// each against one plain read of the same file in the same run; then a list of many rows
// filled and searched with Trova.
// Usage: list_bench [cards] [rows] [runs]   (default 10000 cards, 100000 rows, 7 runs; offscreen)
#include "bench_application.h"
#include "bench_timing.h"
#include "vehicle_generator.h"

#include "support/app_harness.h"

#include "deadlines/deadline_rule.h"
#include "lists/find_in_list.h"
#include "lists/result_list.h"
#include "storage/file_storage.h"
#include "vehicle_output/vehicle_search_screen.h"
#include "vehicles/vehicle_record.h"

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

// A line is "ok" only when it is both within three plain reads and under 150 ms. With a plain read
// of 20 ms, 55 ms passes (2.75×). With a plain read of 60 ms, 160 ms fails on the 150 ms limit.
void report(const char* what, double ms, double plainRead) {
    std::printf("%-34s %8.2f ms   %5.2f x plain read   %s\n", what, ms, ms / plainRead,
                ms <= 3 * plainRead && ms < 150 ? "ok" : "OVER TARGET");
}

} // namespace

int main(int argc, char* argv[]) {
    bench::Application qapp(argc, argv);
    const int cards = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rowCount = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;

    AppHarness app;
    const QString path = FileStorage::vehiclesPath(app.dir());
    // The card file is generated where the harness keeps its data, so the screens below read it.
    if (!bench::VehicleGenerator().writeFile(path, cards)) {
        std::fprintf(stderr, "cannot write the vehicle file\n");
        return 1;
    }
    std::printf("%d cards, %.1f MB; median of %d runs\n\n", cards, QFileInfo(path).size() / 1e6, runs);

    // Every read feeds this sum, and the exit code depends on it being above zero.
    qint64 sink = 0;
    const double plainRead = medianMs(runs, {}, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        sink += f.readAll().size();
    });
    std::printf("%-34s %8.2f ms\n", "plain read of the file (readAll)", plainRead);
    const double blockRead = medianMs(runs, {}, [&] {
        RecordFile file(FileStorage::vehiclesPath(app.dir()), TSchedaVeicolo::kRecordSize);
        // The callback only counts non-empty records, so this figure is what walking the records
        // costs with no work per card.
        file.scan([&](qint64, QByteArrayView record) {
            sink += record.size() > 0;
            return true;
        });
    });
    std::printf("%-34s %8.2f ms   (the same bytes in 4 MB blocks, for reference)\n", "record scan, nothing per card",
                blockRead);

    app.openArea(QStringLiteral("frmAutoparco"));
    QWidget* card = app.screen(QStringLiteral("frmAutoparco"));
    // The first lambda closes any search screen left from the previous run, opens a new one with
    // cmdTrova and fills the criteria. The second presses btnCerca, waits for the events to finish
    // and reads the row count, so `listed` holds the last run's count.
    const auto searchTimed = [&](const char* what, const QList<std::pair<QString, QString>>& criteria) {
        int listed = 0;
        const double ms = medianMs(
            runs,
            [&] {
                if (QWidget* old = app.screen(QStringLiteral("frmTrovaAutomezzi")))
                    old->close();
                AppHarness::click(card->findChild<QPushButton*>(QStringLiteral("cmdTrova")));
                // Each pair names a QLineEdit on the search screen and the text typed into it.
                for (const auto& [field, text] : criteria)
                    app.control<QLineEdit>(QStringLiteral("frmTrovaAutomezzi"), field)->setText(text);
                settle();
            },
            [&] {
                app.control<QPushButton>(QStringLiteral("frmTrovaAutomezzi"), QStringLiteral("btnCerca"))->click();
                settle();
                listed = app.control<ResultList>(QStringLiteral("frmTrovaAutomezzi"), QStringLiteral("lstRecords"))
                             ->count();
            });
        char label[80];
        std::snprintf(label, sizeof label, "%s (%d rows)", what, listed);
        report(label, ms, plainRead);
    };
    searchTimed("search, no criteria", {});
    searchTimed("search, two criteria", {{QStringLiteral("txtTipo"), QStringLiteral("auto")},
                                         {QStringLiteral("txtMarca"), QStringLiteral("fi")}});
    // The last search screen is closed before the deadline lists open theirs.
    app.screen(QStringLiteral("frmTrovaAutomezzi"))->close();

    app.openArea(QStringLiteral("frmMenuScadenze"));
    QWidget* menu = app.screen(QStringLiteral("frmMenuScadenze"));
    // The first lambda closes the list screen the previous run opened, so each menu button click
    // opens its list again. The figure covers the click, the events it causes and counting the
    // rows.
    for (deadlines::Kind kind : deadlines::kKinds) {
        const deadlines::ListSetup& s = deadlines::setup(kind);
        const QString screen = QString::fromLatin1(s.screen);
        int listed = 0;
        const double ms = medianMs(
            runs,
            [&] {
                if (QWidget* old = app.screen(screen))
                    old->close();
                settle();
            },
            [&] {
                menu->findChild<QPushButton*>(QString::fromLatin1(s.menuButton))->click();
                settle();
                listed = app.control<ResultList>(screen, QStringLiteral("lstRecords"))->count();
            });
        char label[80];
        std::snprintf(label, sizeof label, "%s (%d rows)", s.screen, listed);
        report(label, ms, plainRead);
    }

    // A long list: rows as the search makes them, many alike, as in a large register.
    std::vector<QString> rows;
    rows.reserve(std::size_t(rowCount));
    {
        bench::VehicleGenerator g(7);
        for (int i = 0; i < rowCount; ++i) {
            TSchedaVeicolo c = g.next();
            c[TSchedaVeicolo::Chilometri] = QString::number(i); // every row its own
            // With truncate set, each padded column is cut to its width: type 20, make and model
            // 30, plate 12. The km figure comes last, so every row ends "  Km: <n>".
            rows.push_back(
                QString(c[TSchedaVeicolo::Tipo]).leftJustified(20, u' ', true) + QStringLiteral("  ") +
                (c[TSchedaVeicolo::Marca] + u' ' + c[TSchedaVeicolo::Modello]).leftJustified(30, u' ', true) +
                QStringLiteral("  Targa: ") + c[TSchedaVeicolo::Targa].leftJustified(12, u' ', true) +
                QStringLiteral("  Km: ") + c[TSchedaVeicolo::Chilometri]);
        }
    }
    QWidget screen;
    screen.resize(830, 300);
    auto* list = new ResultList(&screen);
    list->setGeometry(0, 0, 801, 273);
    auto* field = new QLineEdit(&screen);
    auto* button = new QPushButton(&screen);
    QString lastSearch;
    new FindInList(app.context(), list, field, button, lastSearch, &screen);
    screen.show();
    settle();
    // Rows are cleared before each run, so every run fills an empty list.
    const double fill = medianMs(
        runs,
        [&] {
            list->clearRows();
            settle();
        },
        [&] {
            list->setRows(rows);
            list->finishFill();
            settle();
        });
    std::printf("\n%-34s %8.2f ms   %s\n", qPrintable(QStringLiteral("fill a list of %1 rows").arg(rowCount)), fill,
                fill < 300 ? "ok" : "OVER TARGET");

    // Trova again with the same text: the next match is the last row, so every row is tested.
    const QString lastRow = list->rows()->text(rowCount - 1);
    // With a last row ending "  Km: 99999", the last ':' is three characters after the space
    // before "Km", so the key becomes " km: 99999". No other row's text contains it.
    const QString key = lastRow.mid(lastRow.lastIndexOf(u':') - 3).toLower(); // "km: <n>", one row only
    const double findFar = medianMs(
        runs,
        [&] {
            // The previous run left the selection on the last row. Selecting row 0 again puts the
            // match at the far end once more.
            list->selectRow(0);
            field->setText(key);
            lastSearch = key;
        },
        [&] {
            button->click();
            settle();
        });
    std::printf("%-34s %8.2f ms   %s\n", "Trova to a match after every row", findFar,
                findFar < 30 ? "ok" : "OVER TARGET");
    const double findNone = medianMs(
        runs, [&] { field->setText(QStringLiteral("nessuna voce contiene questo")); },
        [&] {
            button->click();
            settle();
        });
    std::printf("%-34s %8.2f ms   %s\n", "Trova with no match at all", findNone, findNone < 30 ? "ok" : "OVER TARGET");
    // After both searches, a row must still be selected and no dialog may have been raised.
    // Otherwise the texts of the recorded dialogs are printed.
    if (list->selectedRow() < 0 || app.dialogs().prompts().size() != 0)
        std::printf("unexpected: %s\n", qPrintable(app.dialogs().texts().join(u'|')));
    return sink > 0 ? 0 : 1;
}
