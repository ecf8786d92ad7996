/*
 * Exercises the monthly cost statistics: how Sums places and rounds each entry, how a copies
 * answer is read, and the screen itself driven through AppHarness. On the screen, a year is typed
 * and opened, the year's file is read or created, and the chart is drawn as bars or pie. The tests
 * also cover hints, leaving and returning, and printing. openYear is the shared step: later checks
 * only hold after it has moved the screen from the year panel to the chart panel. Every test
 * builds its own harness, so files and dialog queues are not shared.
 */
#include "support/cost_fixtures.h"
#include "support/pdf_reader.h"

#include "analysis/monthly_costs.h"
#include "reports/chart_engine.h"
#include "reports/print_copies.h"
#include "support/app_harness.h"
#include "support/test_registry.h"

#include <QBarSet>
#include <QChart>
#include <QFile>
#include <QLabel>
#include <QPieSeries>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedBarSeries>

namespace {

// Object name of the statistics screen; all controls are looked up inside it by name.
const QString kScreen = QStringLiteral("frmStatCosti");

chart::ChartView* chartOf(AppHarness& app) {
    return app.control<chart::ChartView>(kScreen, QStringLiteral("ChartStats"));
}

// Clears the field first, since the screen opens with a year already in it, then types the year
// and clicks the open button.
void openYear(AppHarness& app, const QString& year) {
    auto* field = app.control<QLineEdit>(kScreen, QStringLiteral("txtAnno"));
    field->clear();
    AppHarness::type(field, year);
    AppHarness::click(app.control(kScreen, QStringLiteral("btnApri")));
}

} // namespace

class StatsTest : public QObject {
    Q_OBJECT
private slots:
    // Entries are "date|amount"; the year is 2014.
    void monthlySums_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("rounded");
        // 10,40 + 5,20 = 15,60 in March, index 2, shown as 16.
        QTest::newRow("two amounts, rounded up") << QStringList{"05/03/2014|10,40", "20/03/2014|5,20"} << 2 << "16";
        QTest::newRow("just under a half") << QStringList{"01/01/2014|0,49"} << 0 << "0";
        // Rounding goes half up: 0,49 gives 0, 0,50 gives 1.
        QTest::newRow("a half") << QStringList{"01/01/2014|0,50"} << 0 << "1";
        // 1,4999 + 0,0001 reaches 1,5 only once summed, so the month rounds to 2.
        QTest::newRow("four decimals") << QStringList{"01/12/2014|1,4999", "02/12/2014|0,0001"} << 11 << "2";
        QTest::newRow("another year") << QStringList{"05/03/2013|100,00"} << 2 << "0";
        // Months 13 and 00 are rejected and land in no month.
        QTest::newRow("month out of range") << QStringList{"05/13/2014|5,00", "05/00/2014|5,00"} << 11 << "0";
        // A one-digit month is not counted, although parseDate accepts it.
        QTest::newRow("month in one digit") << QStringList{"5/3/2014|5,00"} << 2 << "0";
        // Only the month is read, so an impossible day still adds to February.
        QTest::newRow("day not checked") << QStringList{"31/02/2014|3,00"} << 1 << "3";
        QTest::newRow("blank date") << QStringList{"|4,00"} << 0 << "0";
        // Mended: an amount that is no number is passed over, the others still count.
        QTest::newRow("unreadable amount skipped")
            << QStringList{"05/07/2014|abc", "06/07/2014|2,00", "07/07/2014|", "08/07/2014|1.000,00"} << 6 << "2";
    }
    void monthlySums() {
        QFETCH(QStringList, entries);
        QFETCH(int, month);
        QFETCH(QString, rounded);
        monthly_costs::Sums sums(QStringLiteral("2014"));
        for (const QString& e : entries)
            sums.add(e.section(u'|', 0, 0), e.section(u'|', 1));
        QCOMPARE(monthly_costs::roundedText(sums.text(month)), rounded);
        // Every other month must show 0, so rows expecting 0 also prove the entry landed nowhere.
        for (int m = 0; m < monthly_costs::kMonths; ++m)
            if (m != month)
                QCOMPARE(sums.text(m), QStringLiteral("0"));
    }

    // Only a digit string above zero that fits a number gives its value; any other answer gives
    // one copy.
    void copiesAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("copies");
        QTest::newRow("two") << "2" << 2;
        QTest::newRow("leading zeros") << "003" << 3;
        QTest::newRow("letter") << "2x" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("blanks") << "  " << 1;
        // Blanks are not trimmed, so a leading blank already gives one copy.
        QTest::newRow("space inside") << " 2" << 1;
        QTest::newRow("minus") << "-2" << 1;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("too large for a number") << "99999999999" << 1; // mended
    }
    void copiesAnswer() {
        QFETCH(QString, answer);
        QFETCH(int, copies);
        QCOMPARE(copiesFromAnswer(answer), copies);
    }

    // Opening shows the year panel with the year field filled and focused; the chart panel stays
    // hidden until a year is opened.
    void show_yearPanelWithCurrentYear() {
        AppHarness app;
        app.openArea(kScreen);
        QCOMPARE(app.control<QLineEdit>(kScreen, QStringLiteral("txtAnno"))->text(), QStringLiteral("2026"));
        QVERIFY(app.control(kScreen, QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(!app.control(kScreen, QStringLiteral("panContainer"))->isVisible());
        QCOMPARE(AppHarness::focused(), app.control(kScreen, QStringLiteral("txtAnno")));
        QVERIFY(app.control(kScreen, QStringLiteral("effAnno"))->isVisible());
    }

    // Non-digits are dropped, so 2a0 1.4 leaves 2014. Left then Backspace removes the 1 before the
    // caret, giving 204.
    void yearKeys_digitsOnly_returnGoesToApri() {
        AppHarness app;
        app.openArea(kScreen);
        auto* year = app.control<QLineEdit>(kScreen, QStringLiteral("txtAnno"));
        year->clear();
        AppHarness::type(year, QStringLiteral("2a0 1.4"));
        QCOMPARE(year->text(), QStringLiteral("2014"));
        AppHarness::press(year, Qt::Key_Left);
        AppHarness::press(year, Qt::Key_Backspace);
        QCOMPARE(year->text(), QStringLiteral("204"));
        // Return only moves focus to the open button; nothing opens and nothing is asked, so the
        // short year does not warn yet.
        AppHarness::press(year, Qt::Key_Return);
        QCOMPARE(AppHarness::focused(), app.control(kScreen, QStringLiteral("btnApri")));
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // A three-digit year warns once, returns focus to the field, keeps the year panel and creates
    // no file.
    void open_yearNotOfFourCharacters_warns() {
        AppHarness app;
        app.openArea(kScreen);
        openYear(app, QStringLiteral("201"));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts()[0].kind, QStringLiteral("warning"));
        QCOMPARE(app.dialogs().prompts()[0].text,
                 QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QCOMPARE(AppHarness::focused(), app.control(kScreen, QStringLiteral("txtAnno")));
        QVERIFY(app.control(kScreen, QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(!QFile::exists(app.path(QStringLiteral("201.eur"))));
    }

    void open_showsTwelvePointsOfTheYear() {
        AppHarness app;
        // March gets 15,60 (shown 16), with the unpaid entry counted. January's 0,49 shows 0 and
        // December's 1234,50 shows 1235. The other year's entry and the unreadable amount add
        // nothing.
        fixtures::writeDatedCosts(app.path(QStringLiteral("2014.eur")),
                                  {{QStringLiteral("05/03/2014"), QStringLiteral("10,40")},
                                   {QStringLiteral("20/03/2014"),
                                    QStringLiteral("5,20"),
                                    QStringLiteral("XY"),
                                    QStringLiteral("Multa"),
                                    {},
                                    {},
                                    {},
                                    false}, // unpaid counts the same
                                   {QStringLiteral("01/01/2014"), QStringLiteral("0,49")},
                                   {QStringLiteral("31/12/2014"), QStringLiteral("1234,50")},
                                   {QStringLiteral("15/06/2013"), QStringLiteral("999,00")},
                                   {QStringLiteral("15/06/2014"), QStringLiteral("non so")}});
        app.openArea(kScreen);
        openYear(app, QStringLiteral("2014"));

        QVERIFY(!app.control(kScreen, QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(app.control(kScreen, QStringLiteral("panContainer"))->isVisible());
        QCOMPARE(app.control<QLabel>(kScreen, QStringLiteral("lblTitolo"))->text(),
                 QStringLiteral("Rappresentazione grafica dei costi sostenuti nell'anno 2014."));
        QCOMPARE(app.control<QLabel>(kScreen, QStringLiteral("lblFile"))->text(), app.path(QStringLiteral("2014.eur")));
        QCOMPARE(app.control<QLabel>(kScreen, QStringLiteral("memMarzo"))->text(), QStringLiteral("16"));
        QCOMPARE(app.control<QLabel>(kScreen, QStringLiteral("memGennaio"))->text(), QStringLiteral("0"));
        QCOMPARE(app.control<QLabel>(kScreen, QStringLiteral("memDicembre"))->text(), QStringLiteral("1235"));

        // Twelve points in month order, each with its rounded value, month name and its own
        // colour.
        const QList<chart::Point> points = chartOf(app)->points();
        const QList<chart::Point> expected{
            {0, "Gennaio", QColor::fromRgba(0xFFFF0000)},   {0, "Febbraio", QColor::fromRgba(0xFF0000FF)},
            {16, "Marzo", QColor::fromRgba(0xFFFFFFFF)},    {0, "Aprile", QColor::fromRgba(0xFFFF00FF)},
            {0, "Maggio", QColor::fromRgba(0xFFC0DCC0)},    {0, "Giugno", QColor::fromRgba(0xFFFFFF00)},
            {0, "Luglio", QColor::fromRgba(0xFF00FF00)},    {0, "Agosto", QColor::fromRgba(0xFFC0C0C0)},
            {0, "Settembre", QColor::fromRgba(0xFFF0FBFF)}, {0, "Ottobre", QColor::fromRgba(0xFF87CEEB)},
            {0, "Novembre", QColor::fromRgba(0xFF800000)},  {1235, "Dicembre", QColor::fromRgba(0xFF008000)}};
        QCOMPARE(points, expected);
        QCOMPARE(chartOf(app)->kind(), chart::Kind::Bar);
        // One bar series, named as the design says, with a set per month.
        const QList<QAbstractSeries*> series = chartOf(app)->chart()->series();
        QCOMPARE(series.size(), 1);
        QCOMPARE(series[0]->name(), QStringLiteral("Series1"));
        // Bars are one stacked series with a set per month; each set holds its value at its own
        // month's index.
        auto* bars = qobject_cast<QStackedBarSeries*>(series[0]);
        QVERIFY(bars);
        QCOMPARE(bars->count(), 12);
        QCOMPARE(bars->barSets()[2]->label(), QStringLiteral("Marzo"));
        QCOMPARE(bars->barSets()[2]->at(2), 16.0);
        QCOMPARE(chartOf(app)->chart()->title(), QStringLiteral("Statistiche costi mensili"));
        // markText puts a thousands dot in the rounded value and appends the design's unit.
        QCOMPARE(chart::markText(points[11], chartOf(app)->content().design.unit), QStringLiteral("Dicembre: 1.235 €"));
    }

    // A year with no file gets an empty file created, and the chart shows twelve zero points.
    void open_missingYearFile_createdAndTwelveZeros() {
        AppHarness app;
        app.openArea(kScreen);
        openYear(app, QStringLiteral("2030"));
        QVERIFY(QFile::exists(app.path(QStringLiteral("2030.eur"))));
        QCOMPARE(QFileInfo(app.path(QStringLiteral("2030.eur"))).size(), 0);
        const QList<chart::Point> points = chartOf(app)->points();
        QCOMPARE(points.size(), 12);
        for (const chart::Point& p : points)
            QCOMPARE(p.value, 0.0);
        QVERIFY(app.control(kScreen, QStringLiteral("panContainer"))->isVisible());
    }

    // A folder in the file's place cannot be opened. The test expects one error prompt, focus back
    // on the year field, the folder left untouched and the year panel still showing.
    void open_unreadableFile_toldAndStaysOnYearPanel() {
        AppHarness app;
        QDir(app.dir()).mkdir(QStringLiteral("2014.eur")); // a folder where the file should be
        app.openArea(kScreen);
        openYear(app, QStringLiteral("2014"));
        Prompt told;
        told.kind = QStringLiteral("error");
        told.text = QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                                   "possedere i privilegi di scrittura nella cartella di installazione del programma.");
        QCOMPARE(app.dialogs().prompts(), QList<Prompt>{told});
        QCOMPARE(AppHarness::focused(), app.control(kScreen, QStringLiteral("txtAnno")));
        QVERIFY(QFileInfo(app.path(QStringLiteral("2014.eur"))).isDir());
        QVERIFY(app.control(kScreen, QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(!app.control(kScreen, QStringLiteral("panContainer"))->isVisible());
    }

    // The pie is one shaded series of twelve slices, labelled with month, value and unit.
    void views_pieAndBars_kindKeptAcrossVisits() {
        AppHarness app;
        fixtures::writeDatedCosts(app.path(QStringLiteral("2014.eur")),
                                  {{QStringLiteral("05/03/2014"), QStringLiteral("100")},
                                   {QStringLiteral("05/04/2014"), QStringLiteral("50")}});
        app.openArea(kScreen);
        openYear(app, QStringLiteral("2014"));
        AppHarness::click(app.control(kScreen, QStringLiteral("btnTorta")));
        QCOMPARE(chartOf(app)->kind(), chart::Kind::Pie);
        QVERIFY(chartOf(app)->content().threeD);
        auto* pie = qobject_cast<QPieSeries*>(chartOf(app)->chart()->series().constLast());
        QVERIFY(pie);
        QCOMPARE(pie->name(), QStringLiteral("Series1"));
        QCOMPARE(pie->count(), 12);
        QCOMPARE(pie->slices()[2]->value(), 100.0);
        QCOMPARE(pie->slices()[2]->label(), QStringLiteral("Marzo: 100 €"));
        QCOMPARE(pie->slices()[2]->brush().gradient()->stops().size(), 2); // shaded: the 3D look

        // Leaving and coming back: the year panel again, the series emptied, the pie kept.
        AppHarness::click(app.control(kScreen, QStringLiteral("btnEsci")));
        // Leaving returns to the start screen alone.
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
        app.openArea(kScreen);
        // Reopening empties the chart before a year is chosen, yet the chosen kind survives the
        // visit.
        QVERIFY(chartOf(app)->points().isEmpty());
        QVERIFY(app.control(kScreen, QStringLiteral("panAvvio"))->isVisible());
        openYear(app, QStringLiteral("2014"));
        QCOMPARE(chartOf(app)->kind(), chart::Kind::Pie);
        // April, index 3, holds the 50 of the second entry.
        QCOMPARE(chartOf(app)->points()[3].value, 50.0);

        // Going back to bars gives an orthogonal stacked series.
        AppHarness::click(app.control(kScreen, QStringLiteral("btnBarre")));
        QCOMPARE(chartOf(app)->kind(), chart::Kind::Bar);
        QVERIFY(chartOf(app)->content().orthogonal);
        QVERIFY(qobject_cast<QStackedBarSeries*>(chartOf(app)->chart()->series().constFirst()));
    }

    // Each button has its own hint; the panel and background controls clear it.
    void hints_onChartPanel_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("bars") << "btnBarre"
                              << "Visualizza le statistiche dei costi sotto forma di grafico a barre tridimensionali.";
        QTest::newRow("pie") << "btnTorta"
                             << "Visualizza le statistiche dei costi sotto forma di grafico a torta tridimensionale.";
        QTest::newRow("print") << "btnStampa"
                               << "Stampa il grafico corrente.";
        QTest::newRow("exit") << "btnEsci"
                              << "Esci da questo ambiente di lavoro.";
        QTest::newRow("help") << "cmdGuida"
                              << "Visualizza la pagina della guida sensibile al contesto.";
        for (const char* background :
             {"panContainer", "shpSezione01", "shpInfo", "bkgSezione01", "ChartStats", "imgFattura"})
            QTest::newRow(background) << background << "";
    }
    void hints_onChartPanel() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        AppHarness app;
        app.openArea(kScreen);
        openYear(app, QStringLiteral("2014"));
        auto* info = app.control<QLabel>(kScreen, QStringLiteral("panInfo"));
        QCOMPARE(info->text(), QStringLiteral("Grafico statistico dei costi annuali."));
        // Hovering the print button first puts a non-empty hint in place, so an empty expectation
        // shows the hovered control cleared it.
        AppHarness::hover(app.control(kScreen, QStringLiteral("btnStampa")));
        AppHarness::hover(app.control(kScreen, control));
        QCOMPARE(info->text(), hint);
    }

    void print_copiesAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("prints");
        QTest::newRow("two copies print twice") << "2" << 2;
        QTest::newRow("not digits gives one") << "2x" << 1;
        QTest::newRow("empty gives one") << "" << 1;
    }
    void print_copiesAnswer() {
        QFETCH(QString, answer);
        QFETCH(int, prints);
        AppHarness app;
        app.openArea(kScreen);
        openYear(app, QStringLiteral("2014"));
        QSignalSpy printed(chartOf(app), &chart::ChartView::printed);
        // Answers are queued in prompt order: yes to the question, then the copies text.
        app.dialogs().queue(true);
        app.dialogs().queue(answer);
        AppHarness::click(app.control(kScreen, QStringLiteral("btnStampa")));

        const QList<Prompt>& prompts = app.dialogs().prompts();
        QCOMPARE(prompts.size(), 2);
        QCOMPARE(prompts[0].kind, QStringLiteral("question"));
        QCOMPARE(prompts[0].text, QStringLiteral("Si vuole stampare il presente grafico statistico?"));
        QCOMPARE(prompts[1].kind, QStringLiteral("input"));
        QCOMPARE(prompts[1].caption, QStringLiteral("Numero copie da stampare"));
        QCOMPARE(prompts[1].text, QStringLiteral("Copie:"));
        QCOMPARE(prompts[1].proposed, QStringLiteral("1"));
        // There is one print job whatever the copies; printed fires once per copy.
        QCOMPARE(app.printing().jobs.size(), 1);
        QCOMPARE(app.printing().jobs[0].copies, prints); // what the print dialog proposed
        QCOMPARE(printed.count(), prints);
        // One landscape page per print command.
        QProcess info;
        // The external pdfinfo tool reports the page count and size. 842 by 595 points is wider
        // than high, so the page is landscape.
        info.start(QStringLiteral("pdfinfo"), {app.printing().jobs[0].pdf});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595"))), qPrintable(out));
        // A page on its own says which year it shows.
        QVERIFY(pdf::pages(app.printing().jobs[0].pdf)
                    .constFirst()
                    .contains(QStringLiteral("Statistiche costi mensili 2014")));
    }

    // Printing can be stopped three ways: No to the question, a cancelled copies box, or a
    // cancelled print dialog. None of them may emit printed.
    void print_copiesChangedInDialog_andCancels() {
        AppHarness app;
        app.openArea(kScreen);
        openYear(app, QStringLiteral("2014"));
        QSignalSpy printed(chartOf(app), &chart::ChartView::printed);
        auto* print = app.control(kScreen, QStringLiteral("btnStampa"));

        app.dialogs().queue(false); // No to the question
        AppHarness::click(print);
        app.dialogs().queue(true);
        app.dialogs().queue(QVariant()); // copies box cancelled
        AppHarness::click(print);
        app.dialogs().queue(true);
        app.dialogs().queue(QStringLiteral("1"));
        // The print dialog's answer is queued on the printing side, apart from the dialog answers.
        app.printing().printAnswers.enqueue(false); // print dialog cancelled
        AppHarness::click(print);
        QCOMPARE(printed.count(), 0);
        QVERIFY(app.dialogs().unexpected().isEmpty());

        app.dialogs().queue(true);
        app.dialogs().queue(QStringLiteral("1"));
        // The copies set in the print dialog override the 1 typed in the copies box, so three
        // prints follow.
        app.printing().copiesInDialog = 3;
        AppHarness::click(print);
        QCOMPARE(printed.count(), 3);
    }
};

VESTRANO_TEST(StatsTest)
#include "stats_test.moc"
