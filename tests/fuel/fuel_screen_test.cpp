/*
 * Drives the fuel screen through the test harness. openOnSecondCard seeds two cards and four
 * fill-ups for card 2, opens the vehicle area, and then opens the fuel screen for that card. Tests
 * type into its fields and press its buttons, finding each control by object name. Saving writes a
 * fill-up to FuelLog and a reading to OdometerLog, and with chkCosti ticked also a cost record in
 * that year's cost file. An unlikely consumption or falling km shows a warning while typing and
 * becomes a question at save, answered from the harness's queue. Unreadable fields stop the save,
 * show a warning and focus the field at fault.
 */
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/required_tool.h"
#include "support/spreadsheet_reader.h"
#include "support/test_registry.h"

#include "costs/cost_file.h"
#include "fuel/fuel_log.h"
#include "fuel/fuel_screen.h"
#include "maintenance/odometer_check.h"
#include "maintenance/odometer_log.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTableView>

namespace {

// Object name of the fuel screen, used to look up its controls through the harness.
const QString kFuel = QStringLiteral("frmCarburante");
// Appended to a warning when it becomes the question asked at save; the CR-LF pairs leave a blank
// line between the two parts.
const QString kAskAnyway = QStringLiteral("\r\n\r\nRegistrare comunque il rifornimento?");

// Every seeded fill-up belongs to card 2 with plate TGB. amount, full and inCosts keep their
// defaults.
FuelEntry stored(const QDate& date, qint64 km, double litres) {
    FuelEntry e;
    e.cardId = 2;
    e.plate = QStringLiteral("TGB");
    e.date = date;
    e.km = km;
    e.litres = litres;
    return e;
}

// Two cards; the second has three stretches at 6 l/100 km behind it.
FuelScreen* openOnSecondCard(AppHarness& app) {
    fixtures::writeVehicles(app.dir(),
                            {fixtures::vehicle(QStringLiteral("A")), fixtures::vehicle(QStringLiteral("B"))});
    const FuelLog log(app.dir());
    // Each stretch covers 600 km on 36 litres: for example 10600 - 10000 = 600 km, and 36 / 600 *
    // 100 = 6 l/100 km. That makes 6 the card's usual figure. The 40 litres of the first entry
    // only opens the series.
    log.add(stored(QDate(2026, 11, 1), 10000, 40));
    log.add(stored(QDate(2026, 11, 11), 10600, 36));
    log.add(stored(QDate(2026, 11, 21), 11200, 36));
    log.add(stored(QDate(2026, 12, 1), 11800, 36));
    app.openArea(QStringLiteral("frmAutoparco"));
    // The fuel screen is opened from the vehicle area, which is the window Escape returns focus to
    // at the end of the keyboard test.
    return FuelScreen::open(app.context(), app.screen(QStringLiteral("frmAutoparco")), 2);
}

// Selecting everything first makes typing replace what the field holds, such as the date filled in
// when the screen opens.
void type(AppHarness& app, const QString& field, const QString& text) {
    auto* edit = app.control<QLineEdit>(kFuel, field);
    edit->selectAll();
    AppHarness::type(edit, text);
}

QString warning(AppHarness& app) {
    return app.control<QLabel>(kFuel, QStringLiteral("lblAvviso"))->text();
}

} // namespace

class FuelScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The fill-up, its cost entry of that year and the list and chart that show it.
    void save_storesFillUpAndCostEntry() {
        AppHarness app;
        FuelScreen* screen = openOnSecondCard(app);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral(" Vestrano 3.0 - Carburante - TGB"));
        auto* grid = app.control<QTableView>(kFuel, QStringLiteral("grdRifornimenti"));
        // Row 0 is the newest fill-up. Its column 5 shows the consumption of the stretch that ends
        // with it.
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(grid->model()->index(0, 5).data().toString(), QStringLiteral("6 l/100 km"));
        // The date field starts filled in, so the save below never types a date.
        QCOMPARE(app.control<QLineEdit>(kFuel, QStringLiteral("txtData"))->text(), QStringLiteral("10/12/2026"));

        // "12.400" reads as 12400 km. That is 600 km past 11800 on 37,2 litres, i.e. 6.2 l/100 km,
        // close enough to the usual 6 that no warning appears.
        type(app, QStringLiteral("txtKm"), QStringLiteral("12.400"));
        type(app, QStringLiteral("txtLitri"), QStringLiteral("37,2"));
        type(app, QStringLiteral("txtImporto"), QStringLiteral("65,9"));
        app.control<QCheckBox>(kFuel, QStringLiteral("chkCosti"))->setChecked(true);
        QCOMPARE(warning(app), QString());
        AppHarness::click(app.control(kFuel, QStringLiteral("cmdRegistra")));
        QVERIFY2(app.dialogs().prompts().isEmpty(), qPrintable(app.dialogs().texts().join(u'|')));

        const QList<FuelEntry> log = FuelLog(app.dir()).entriesOf(2);
        QCOMPARE(log.size(), 5);
        QCOMPARE(log.last().date, QDate(2026, 12, 10));
        QCOMPARE(log.last().km, 12400);
        QCOMPARE(log.last().litres, 37.2);
        // The amount typed as 65,9 is stored with two decimals.
        QCOMPARE(log.last().amount, QStringLiteral("65,90"));
        QVERIFY(log.last().full);
        QVERIFY(log.last().inCosts);
        QCOMPARE(log.last().plate, QStringLiteral("TGB"));

        // The cost goes to the file for the fill-up's year. Its date is also split into day, month
        // name and year fields, and it is marked as paid.
        const QList<TSchedaCosto> costs = fixtures::readCosts(CostFile::pathFor(app.dir(), QStringLiteral("2026")));
        QCOMPARE(costs.size(), 1);
        using C = TSchedaCosto;
        QCOMPARE(costs[0][C::Causale], QStringLiteral("Rifornimento carburante"));
        QCOMPARE(costs[0][C::Data], QStringLiteral("10/12/2026"));
        QCOMPARE(costs[0][C::Giorno], QStringLiteral("10"));
        QCOMPARE(costs[0][C::Mese], QStringLiteral("Dicembre"));
        QCOMPARE(costs[0][C::Anno], QStringLiteral("2026"));
        QCOMPARE(costs[0][C::Importo], QStringLiteral("65,90"));
        QCOMPARE(costs[0][C::Targa], QStringLiteral("TGB"));
        QCOMPARE(costs[0][C::Marca], QStringLiteral("Marca B"));
        QCOMPARE(costs[0][C::Saldato], C::paid());

        const QList<OdometerReading> readings = OdometerLog(app.dir()).readingsOf(2);
        // The card had no odometer readings, because the seeded FuelLog entries add none. The save
        // adds exactly one, with the Fuel source.
        QCOMPARE(readings.size(), 1);
        QCOMPARE(readings[0].km, 12400);
        QCOMPARE(readings[0].date, QDate(2026, 12, 10));
        QCOMPARE(readings[0].source, OdometerReading::Source::Fuel);

        QCOMPARE(grid->model()->rowCount(), 5);
        QCOMPARE(grid->model()->index(0, 5).data().toString(), QStringLiteral("6,2 l/100 km"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("panInfo"))->text(),
                 QStringLiteral("Rifornimento del 10/12/2026 registrato, anche nei costi del 2026."));
        // The km field is cleared after the save, ready for the next fill-up.
        QVERIFY(app.control<QLineEdit>(kFuel, QStringLiteral("txtKm"))->text().isEmpty());
    }

    // Flagged as typed; at save the user decides.
    void unlikelyFillUp_isQuestionedAtSave_data() {
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("warning");
        // 72 litres over the 600 km since 11800 km gives 12 l/100 km, twice the usual 6, so it
        // counts as far from normal. 11700 km lies below the last fill-up's 11800 km, so it is
        // reported as going backwards.
        const QString far = QStringLiteral(
            "Il consumo risulta di 12 l/100 km, lontano dal solito 6 l/100 km di questo veicolo.");
        const QString backwards = QStringLiteral(
            "I km indicati non superano quelli del rifornimento del 01/12/2026 (11.800 km).");
        QTest::newRow("far, kept") << "12400"
                                   << "72" << true << far;
        QTest::newRow("far, dropped") << "12400"
                                      << "72" << false << far;
        QTest::newRow("km backwards, dropped") << "11700"
                                               << "30" << false << backwards;
    }
    void unlikelyFillUp_isQuestionedAtSave() {
        QFETCH(QString, km);
        QFETCH(QString, litres);
        QFETCH(bool, answer);
        QFETCH(QString, warning);
        AppHarness app;
        QVERIFY(openOnSecondCard(app));
        type(app, QStringLiteral("txtKm"), km);
        type(app, QStringLiteral("txtLitri"), litres);
        QCOMPARE(::warning(app), warning);

        // The queued answer is what the yes/no question at save returns. true keeps the fill-up,
        // bringing the count to five.
        app.dialogs().queue(answer);
        AppHarness::click(app.control(kFuel, QStringLiteral("cmdRegistra")));
        // Exactly one dialog appears: the warning shown while typing, followed by kAskAnyway.
        QCOMPARE(app.dialogs().texts(), QStringList{warning + kAskAnyway});
        QCOMPARE(FuelLog(app.dir()).entriesOf(2).size(), answer ? 5 : 4);
    }

    // A reading of the card or a service that the fill-up's km fall behind is questioned too.
    void lowerThanOdometerHistory_isQuestioned() {
        AppHarness app;
        OdometerReading card;
        card.cardId = 2;
        card.plate = QStringLiteral("TGB");
        card.date = QDate(2026, 12, 5);
        card.km = 13000;
        card.source = OdometerReading::Source::Card;
        // A card reading of 13000 km, dated before the fill-up, is stored before the screen opens,
        // so the fill-up's 12400 km falls behind it.
        OdometerLog(app.dir()).add(card);
        QVERIFY(openOnSecondCard(app));
        type(app, QStringLiteral("txtKm"), QStringLiteral("12400"));
        type(app, QStringLiteral("txtLitri"), QStringLiteral("36"));
        OdometerReading typed = card;
        typed.date = QDate(2026, 12, 10);
        typed.km = 12400;
        typed.source = OdometerReading::Source::Fuel;
        // The expected text comes from odometerQuestion, given the stored reading and the reading
        // the fill-up would add. The test therefore checks that the screen asks exactly what that
        // check produces.
        const auto question = odometerQuestion({card}, typed);
        QVERIFY(question);
        QCOMPARE(warning(app), *question);

        app.dialogs().queue(false);
        AppHarness::click(app.control(kFuel, QStringLiteral("cmdRegistra")));
        // This dialog is the question alone, without kAskAnyway. The refusal leaves both the fuel
        // log and the odometer log as they were.
        QCOMPARE(app.dialogs().texts(), QStringList{*question});
        QCOMPARE(FuelLog(app.dir()).entriesOf(2).size(), 4);
        QCOMPARE(OdometerLog(app.dir()).readingsOf(2).size(), 1);
    }

    // What cannot be stored is told before anything is written.
    void unreadableFields_areRefused_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<bool>("inCosts");
        QTest::addColumn<QString>("focused");
        // The day lies beyond the length of its month, so the date cannot be read.
        QTest::newRow("date") << "31/11/2026"
                              << "12400"
                              << "36" << false << "txtData";
        QTest::newRow("km") << "10/12/2026"
                            << "molti"
                            << "36" << false << "txtKm";
        QTest::newRow("zero litres") << "10/12/2026"
                                     << "12400"
                                     << "0" << false << "txtLitri";
        // The costs box is ticked while the amount stays empty, so the warning points at
        // txtImporto.
        QTest::newRow("costs without amount") << "10/12/2026"
                                              << "12400"
                                              << "36" << true << "txtImporto";
    }
    void unreadableFields_areRefused() {
        QFETCH(QString, date);
        QFETCH(QString, km);
        QFETCH(QString, litres);
        QFETCH(bool, inCosts);
        QFETCH(QString, focused);
        AppHarness app;
        QWidget* screen = openOnSecondCard(app);
        AppHarness::activate(screen);
        type(app, QStringLiteral("txtData"), date);
        type(app, QStringLiteral("txtKm"), km);
        type(app, QStringLiteral("txtLitri"), litres);
        app.control<QCheckBox>(kFuel, QStringLiteral("chkCosti"))->setChecked(inCosts);
        AppHarness::click(app.control(kFuel, QStringLiteral("cmdRegistra")));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("warning"));
        // Focus moves to the field that was refused, so the user can correct it straight away.
        QCOMPARE(AppHarness::focused()->objectName(), focused);
        QCOMPARE(FuelLog(app.dir()).entriesOf(2).size(), 4);
        // No cost file for the year appears, even in the costs case.
        QVERIFY(!QFile::exists(CostFile::pathFor(app.dir(), QStringLiteral("2026"))));
    }

    // The workbook a spreadsheet program reads: one row per fill-up in travel order, with its figure.
    void export_writesWorkbookOfTheFillUps() {
        // Reading the workbook back needs LibreOffice; when it is absent, the test goes through
        // VESTRANO_REQUIRE_TOOL.
        VESTRANO_REQUIRE_TOOL(!spreadsheet_reader::office().isEmpty(), "LibreOffice (soffice)");
        AppHarness app;
        QVERIFY(openOnSecondCard(app));
        const QString path = app.path(QStringLiteral("Rifornimenti_TGB.xlsx"));
        // Answers no to the offer to open the exported file.
        app.dialogs().queue(false);
        AppHarness::click(app.control(kFuel, QStringLiteral("cmdEsporta")));
        QCOMPARE(
            app.dialogs().texts(),
            QStringList{QStringLiteral("I rifornimenti sono stati esportati nel file %1.\r\n\r\nSi vuole aprire il "
                                       "file di Excel?")
                            .arg(QDir::toNativeSeparators(path))});
        QString error;
        const auto rows = spreadsheet_reader::readWithOffice(path, &error);
        QVERIFY2(rows, qPrintable(error));
        // One header row and four fill-ups, oldest first. Column 6 holds the consumption: empty
        // for the first fill-up, which has no stretch before it, and 6 for the last one.
        QCOMPARE(rows->size(), 5);
        QCOMPARE(rows->at(0).at(6), QStringLiteral("Consumo (l/100 km)"));
        QCOMPARE(rows->at(1).mid(0, 3), (QStringList{"TGB", "01/11/2026", "10000"}));
        QCOMPARE(rows->at(1).at(6), QString());
        QCOMPARE(rows->at(4).at(6), QStringLiteral("6"));
    }

    // Return walks to Registra and presses it; F1 opens the guide's page; Escape closes and the card has the
    // focus again.
    void keyboard_returnSavesEscapeGoesBack() {
        AppHarness app;
        QWidget* screen = openOnSecondCard(app);
        AppHarness::activate(screen);
        type(app, QStringLiteral("txtKm"), QStringLiteral("12400"));
        type(app, QStringLiteral("txtLitri"), QStringLiteral("36"));
        app.control(kFuel, QStringLiteral("txtKm"))->setFocus();
        // Return moves focus to the next control in this order instead of saving, until focus
        // reaches cmdRegistra.
        const QStringList walk = {"txtLitri", "txtImporto", "chkPieno", "chkCosti", "cmdRegistra"};
        for (const QString& next : walk) {
            AppHarness::press(AppHarness::focused(), Qt::Key_Return);
            QCOMPARE(AppHarness::focused()->objectName(), next);
        }
        QVERIFY(app.control<QCheckBox>(kFuel, QStringLiteral("chkPieno"))->isChecked());
        // Return on cmdRegistra saves. 12400 km and 36 litres over 600 km gives the usual 6 l/100
        // km, so no question is asked and the log grows to five.
        AppHarness::press(AppHarness::focused(), Qt::Key_Return);
        QCOMPARE(FuelLog(app.dir()).entriesOf(2).size(), 5);

        AppHarness::press(AppHarness::focused(), Qt::Key_F1);
        QWidget* help = app.screen(QStringLiteral("frmGuida"));
        QVERIFY(help);
        QCOMPARE(help->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text(), QStringLiteral("Registro carburante"));
        help->close();
        // Reactivating the fuel screen after the guide closes makes Escape reach that screen.
        AppHarness::activate(screen);

        QPointer<QWidget> fuel(screen);
        AppHarness::press(AppHarness::focused(), Qt::Key_Escape);
        // QTRY_VERIFY polls until the QPointer turns null, which happens once the closed screen is
        // actually destroyed.
        QTRY_VERIFY(!fuel);
        QTRY_VERIFY(AppHarness::focused() &&
                    AppHarness::focused()->window() == app.screen(QStringLiteral("frmAutoparco"))->window());
    }
};

VESTRANO_TEST(FuelScreenTest)
#include "fuel_screen_test.moc"
