/*
 * Drives the Situazione screen through the application harness, with a fleet written to its folder
 * by writeFleet. The fleet has three vehicle cards, a maintenance plan and two years of costs,
 * with one vehicle sold and one entry voided. The screen lists due deadlines and maintenance
 * first, then unpaid entries, with per-plate totals and a grand total. Each test writes the fleet,
 * opens the screen from the main menu, then checks rows and totals with and without sold vehicles,
 * sorting by header clicks, opening a card or cost entry from a row, printing, and the error shown
 * when the vehicle file cannot be read.
 */
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/pdf_reader.h"
#include "support/test_registry.h"

#include "costs/voided_costs.h"
#include "history/vehicle_life.h"
#include "maintenance/maintenance_plan.h"
#include "situation/situation.h"
#include "storage/file_storage.h"
#include "storage/storage.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

using F = TSchedaVeicolo;
// These are the object names the harness uses to find the main menu and the Situazione screen.
const QString kMenu = QStringLiteral("frmAvvio");
const QString kScreen = QStringLiteral("frmSituazione");

// Today is 10/12/2026 (the harness's clock).
F card(const QString& plate, std::initializer_list<std::pair<F::Field, QString>> more = {}) {
    // Every card shares type, make and model, so rows differ only by plate and deadlines; the
    // extra pairs overwrite fields afterwards.
    F c = fixtures::vehicle({{F::Tipo, "Furgone"}, {F::Marca, "Fiat"}, {F::Modello, "Ducato"}, {F::Targa, plate}});
    for (const auto& [field, value] : more)
        c[field] = value;
    return c;
}

MaintenanceItem planItem(qint64 cardId, const QString& name, CardDeadline deadline = CardDeadline::None) {
    MaintenanceItem i;
    i.cardId = cardId;
    i.name = name;
    // Six months after 20/06/2026 is 20/12/2026. That is ten days after the harness's today and
    // inside the 30 days of lead, so the item is listed as due.
    i.everyMonths = 6;
    i.leadDays = 30;
    i.lastDate = QDate(2026, 6, 20); // due on 20/12/2026
    i.cardDeadline = deadline;
    return i;
}

fixtures::DatedCost unpaid(const QString& date, const QString& amount, const QString& plate, const QString& reason,
                           const QString& payee) {
    fixtures::DatedCost c{date, amount, plate, reason};
    c.payee = payee;
    c.paid = false;
    return c;
}

// Three cards: one with deadlines passed, within and beyond the 7 days and an unreadable one,
// one with a maintenance item due, one sold with a deadline passed; unpaid entries over two
// years, one of a plate no card holds, one voided, and a paid one.
void writeFleet(AppHarness& app) {
    const QString dir = app.dir();
    // The cards take positions 1, 2 and 3 in this order, which planItem's cardId and the
    // lblPosizione values refer to. For AB123CD, 05/12 is past and 17/12 is 7 days off, so both
    // are listed. 18/12 is 8 days off and 31/02 is not a real date, so neither is listed.
    fixtures::writeVehicles(dir, {card("AB123CD", {{F::ScadBollo, "05/12/2026"},
                                                   {F::ScadRevisione, "17/12/2026"},
                                                   {F::ScadAssicurazione, "18/12/2026"},
                                                   {F::ScadTagliando, "31/02/2026"}}),
                                  card("EF456GH"), card("RT000XX", {{F::ScadBollo, "01/12/2026"}})});
    MaintenancePlan plan(dir);
    plan.add(planItem(2, QStringLiteral("Cambio gomme")));
    plan.add(planItem(1, QStringLiteral("Revisione"), CardDeadline::Revisione)); // listed once, as the card's
    // This entry is built from unpaid and then marked paid, so it never appears among the rows.
    auto paid = unpaid("11/03/2025", "50", "AB123CD", "Lavaggio", "Autolavaggio");
    paid.paid = true;
    fixtures::writeDatedCosts(FileStorage::costYearPath(dir, 2025),
                              {unpaid("10/03/2025", "100,5", "AB123CD", "Bollo", "ACI"), paid,
                               unpaid("01/02/2025", "0,1", "ZZ999ZZ", "Multa", "Comune"),
                               unpaid("05/05/2025", "30", "RT000XX", "Bollo", "ACI")});
    fixtures::writeDatedCosts(FileStorage::costYearPath(dir, 2026),
                              {unpaid("02/01/2026", "0,2", "EF456GH", "Tagliando", "Officina"),
                               unpaid("03/03/2026", "12,3456", "AB123CD", "Tagliando", "Officina"),
                               unpaid("04/03/2026", "99", "AB123CD", "Tagliando", "Officina")});
    // RT000XX, card 3, becomes sold, which hides its rows until chkVenduti is ticked.
    VehicleLife::record(app.context().stores(), {3, QStringLiteral("RT000XX"), VehicleState::Kind::Sold,
                                                 QDate(2026, 6, 1), QStringLiteral("Ceduto al concessionario")});
    // This names year 2026 and entry 3, the 99 owed for AB123CD, and no row shows that entry.
    VoidedCosts::record(app.context().stores(), {2026, 3, QStringLiteral("AB123CD"), true,
                                                 QStringLiteral("Registrato due volte"), QDate(2026, 3, 5)});
}

// With the sold vehicle; the voided entry is never listed.
const QStringList kAllRows{
    "Scadenza | RT000XX | Fiat Ducato | Bollo | 01/12/2026 | scaduta da 9 giorni | ",
    "Scadenza | AB123CD | Fiat Ducato | Bollo | 05/12/2026 | scaduta da 5 giorni | ",
    "Scadenza | AB123CD | Fiat Ducato | Revisione | 17/12/2026 | tra 7 giorni | ",
    "Manutenzione | EF456GH | Fiat Ducato | Cambio gomme | 20/12/2026 | tra 10 giorni | ",
    "Da saldare | ZZ999ZZ | Fiat Panda | Multa | 01/02/2025 | a Comune | 0,1",
    "Da saldare | AB123CD | Fiat Panda | Bollo | 10/03/2025 | a ACI | 100,5",
    "Da saldare | RT000XX | Fiat Panda | Bollo | 05/05/2025 | a ACI | 30",
    "Da saldare | EF456GH | Fiat Panda | Tagliando | 02/01/2026 | a Officina | 0,2",
    "Da saldare | AB123CD | Fiat Panda | Tagliando | 03/03/2026 | a Officina | 12,3456",
};

// The default view is kAllRows without the sold vehicle's rows, both its deadlines and what it
// owes.
const QStringList kRows = [] {
    QStringList rows = kAllRows;
    rows.removeIf([](const QString& row) { return row.contains(QStringLiteral("RT000XX")); });
    return rows;
}();

// Builds one string per model row, with cells joined by " | " as in kAllRows. Due rows have an
// empty amount, which gives those rows their trailing separator.
QStringList tableRows(const QTableView* table) {
    QStringList rows;
    const QAbstractItemModel* model = table->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(r, c).data().toString());
        rows.append(cells.join(QStringLiteral(" | ")));
    }
    return rows;
}

QStringList columnValues(const QTableView* table, int c) {
    QStringList values;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        values.append(table->model()->index(r, c).data().toString());
    return values;
}

// Returns null when the screen did not open; callers check this with QVERIFY.
QWidget* openSituation(AppHarness& app) {
    app.startAtMainMenu();
    AppHarness::click(app.control(kMenu, QStringLiteral("btnSituazione")));
    return app.screen(kScreen);
}

QTableView* grid(AppHarness& app, const char* name = "grdSituazione") {
    return app.control<QTableView>(kScreen, QString::fromLatin1(name));
}

void doubleClick(QTableView* table, int row) {
    // Aims at column 1, the plate, of the given row, and clicks once before double-clicking at the
    // same point.
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

// Matches the start of the joined row, so test data can name only the leading cells; returns -1
// when no row matches.
int rowOf(const QTableView* table, const QString& start) {
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (tableRows(table)[r].startsWith(start))
            return r;
    return -1;
}

} // namespace

class SituationTest : public QObject {
    Q_OBJECT
private slots:
    // Due first, soonest first, then what is owed, oldest first; each plate's totals and the
    // fleet's add up to the ten-thousandth the entries hold. The sold vehicle comes back, with
    // what it owes, only when asked for; the voided entry never.
    void screen_listsDueAndUnpaidWithTotals() {
        AppHarness app;
        writeFleet(app);
        QVERIFY(openSituation(app));
        QCOMPARE(tableRows(grid(app)), kRows);
        // AB123CD owes 100,5 + 12,3456 = 112,8456, shown as 112,85. The fleet owes 112,8456 + 0,2
        // + 0,1 = 113,1456, shown as 113,15. ZZ999ZZ has no card, so it has no deadlines.
        QStringList totals{
            "AB123CD | Fiat Ducato | 2 | 2 | 112,85",
            "EF456GH | Fiat Ducato | 1 | 1 | 0,20",
            "ZZ999ZZ | Fiat Panda | 0 | 1 | 0,10",
        };
        QCOMPARE(tableRows(grid(app, "grdTotali")), totals);
        QCOMPARE(app.control<QLabel>(kScreen, QStringLiteral("lblTotale"))->text(),
                 QStringLiteral("Totale: 3 scadenze e manutenzioni, 4 pagamenti da saldare per € 113,15"));

        // Ticking chkVenduti brings back RT000XX with one deadline and 30 owed, which takes the
        // total to 143,1456, shown as 143,15.
        AppHarness::click(app.control(kScreen, QStringLiteral("chkVenduti")));
        QCOMPARE(tableRows(grid(app)), kAllRows);
        // Index 2 keeps the plates in order, between EF456GH and ZZ999ZZ.
        totals.insert(2, QStringLiteral("RT000XX | Fiat Ducato | 1 | 1 | 30,00"));
        QCOMPARE(tableRows(grid(app, "grdTotali")), totals);
        QCOMPARE(app.control<QLabel>(kScreen, QStringLiteral("lblTotale"))->text(),
                 QStringLiteral("Totale: 4 scadenze e manutenzioni, 5 pagamenti da saldare per € 143,15"));
        // Neither view asked the user anything.
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // A header click sorts by that column, a second click the other way; equal keys keep the
    // order they had.
    void screen_sortsByColumn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("expected");
        // Rows with equal plates keep the order they had in kRows.
        QTest::newRow("plate") << 1 << 1 << 1 << QStringList{"AB123CD", "AB123CD", "AB123CD", "AB123CD",
                                                             "EF456GH", "EF456GH", "ZZ999ZZ"};
        // Dates are compared as dates, not as text: 20/12/2026 must come before 10/03/2025 when
        // newest is first.
        QTest::newRow("date, newest first")
            << 4 << 2 << 4 << QStringList{"20/12/2026", "17/12/2026", "05/12/2026", "03/03/2026",
                                          "02/01/2026", "10/03/2025", "01/02/2025"};
        // Compared as text in descending order, 12,3456 would come before 100,5. The empty amounts
        // of the due rows come last.
        QTest::newRow("amount, as numbers") << 6 << 2 << 6 << QStringList{"100,5", "12,3456", "0,2", "0,1", "", "", ""};
        // Two clicks put the owed rows first, then maintenance, then deadlines.
        QTest::newRow("kind, owed first")
            << 0 << 2 << 0 << QStringList{"Da saldare",   "Da saldare", "Da saldare", "Da saldare",
                                          "Manutenzione", "Scadenza",   "Scadenza"};
    }
    void screen_sortsByColumn() {
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(int, shown);
        QFETCH(QStringList, expected);
        AppHarness app;
        writeFleet(app);
        QVERIFY(openSituation(app));
        QTableView* table = grid(app);
        QHeaderView* header = table->horizontalHeader();
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        QCOMPARE(columnValues(table, shown), expected);
    }

    // A due row brings up its card, an unpaid one the cost screen at its year with the entry,
    // a totals row its vehicle's card; the Situazione closes first.
    void screen_opensTheCardOrTheEntry_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("byReturn");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QStringList>("shown"); // control=value on the area
        QTest::newRow("deadline, double-click") << "grdSituazione"
                                                << "Scadenza | AB123CD | Fiat Ducato | Revisione" << false
                                                << "frmAutoparco" << QStringList{"txtTarga=AB123CD", "lblPosizione=1"};
        QTest::newRow("maintenance, Return")
            << "grdSituazione"
            << "Manutenzione | EF456GH" << true << "frmAutoparco" << QStringList{"txtTarga=EF456GH", "lblPosizione=2"};
        QTest::newRow("unpaid, double-click")
            << "grdSituazione"
            << "Da saldare | ZZ999ZZ" << false << "frmCosti"
            << QStringList{"lblAnno=2025", "lblPosizione=3", "txtTarga=ZZ999ZZ", "txtImporto=0,1"};
        QTest::newRow("unpaid, Return") << "grdSituazione"
                                        << "Da saldare | AB123CD | Fiat Panda | Tagliando" << true << "frmCosti"
                                        << QStringList{"lblAnno=2026", "lblPosizione=2", "txtImporto=12,3456"};
        QTest::newRow("vehicle totals") << "grdTotali"
                                        << "EF456GH" << false << "frmAutoparco"
                                        << QStringList{"txtTarga=EF456GH", "lblPosizione=2"};
    }
    void screen_opensTheCardOrTheEntry() {
        QFETCH(QString, table);
        QFETCH(QString, row);
        QFETCH(bool, byReturn);
        QFETCH(QString, area);
        QFETCH(QStringList, shown);
        AppHarness app;
        writeFleet(app);
        QVERIFY(openSituation(app));
        // The table name in the data row picks which grid is used.
        QTableView* view = grid(app, table.toLatin1().constData());
        const int r = rowOf(view, row);
        QVERIFY(r >= 0);
        if (byReturn) {
            // Return acts on the current row, so the row is made current and the screen is
            // activated to receive the key.
            view->setCurrentIndex(view->model()->index(r, 0));
            AppHarness::activate(app.screen(kScreen));
            AppHarness::press(view, Qt::Key_Return);
        } else {
            doubleClick(view, r);
        }
        // Retries until the Situazione screen is gone before the target screen is checked.
        QTRY_VERIFY(!app.screen(kScreen));
        // The target screen is then the only one shown.
        QCOMPARE(app.visibleScreens(), QStringList{area});
        for (const QString& pair : shown) {
            const QString name = pair.section(u'=', 0, 0);
            QWidget* control = app.control(area, name);
            QVERIFY2(control, qPrintable(name));
            // Each listed control is either a line edit or a label, and its text is read from
            // whichever it is.
            const QString text = qobject_cast<QLineEdit*>(control) ? qobject_cast<QLineEdit*>(control)->text()
                                                                   : qobject_cast<QLabel*>(control)->text();
            QCOMPARE(name + u'=' + text, pair);
        }
    }

    // The printout lists the rows as sorted on screen, then the totals.
    void screen_printsRowsAndTotals() {
        AppHarness app;
        writeFleet(app);
        QVERIFY(openSituation(app));
        AppHarness::click(app.control(kScreen, QStringLiteral("btnStampa")));
        QCOMPARE(app.printing().jobs.size(), 1);
        QCOMPARE(app.printing().jobs[0].title, QStringLiteral("Situazione: scadenze e pagamenti da saldare"));
        const QString text = pdf::pages(app.printing().jobs[0].pdf).join(u'\n');
        QVERIFY(text.contains(QStringLiteral("SITUAZIONE: SCADENZE E PAGAMENTI DA SALDARE")) ||
                text.contains(QStringLiteral("Situazione: scadenze e pagamenti da saldare")));
        // The rows must come before the section headed by the vehicle totals.
        QVERIFY(text.indexOf(QStringLiteral("ZZ999ZZ")) < text.indexOf(QStringLiteral("Totali per veicolo")));
        QVERIFY(
            text.contains(QStringLiteral("Totale: 3 scadenze e manutenzioni, 4 pagamenti da saldare per € 113,15")));
    }

    // A vehicle file that cannot be read is told once; what the cost years owe is still listed.
    void screen_unreadableCards_isToldAndTheRestListed() {
        AppHarness app;
        writeFleet(app);
        QFile::remove(FileStorage::vehiclesPath(app.dir()));
        // With a folder in its place, the vehicle file cannot be opened.
        QVERIFY(QDir().mkpath(FileStorage::vehiclesPath(app.dir()))); // a folder where the file should be
        QVERIFY(openSituation(app));
        // The error is shown once, not once for each use of the cards.
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts()[0].kind, QStringLiteral("error"));
        // Only unpaid rows remain, five of them. These are the four in kRows plus RT000XX's 30,
        // which is listed here although kRows leaves it out.
        QCOMPARE(columnValues(grid(app), 0), QStringList(5, QStringLiteral("Da saldare")));
    }
};

VESTRANO_TEST(SituationTest)
#include "situation_test.moc"
