/*
 * Tests the deadline reminder that appears after login. Each test writes cards, and sometimes
 * readings, plan items or life states, into a harness folder. It starts the program, logs in with
 * the delivered password and compares the rows of grdScadenze on frmPromemoriaScadenze with
 * expected text. Cases cover day counts and their wording, sort order, unreadable dates,
 * maintenance plan items, retired vehicles, the two buttons, and a missing or unreadable vehicle
 * file.
 */
#include "support/app_harness.h"
#include "support/test_registry.h"

#include "alerts/due_table_model.h"
#include "history/vehicle_life.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_log.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>

namespace {

using F = TSchedaVeicolo;
const QString kAlert = QStringLiteral("frmPromemoriaScadenze");

// A card "P<n>", Fiat Ducato, with its four deadlines given as "revisione|tagliando|assicurazione|bollo".
F card(int n, const QString& deadlines) {
    // The pieces split on '|' fill the four deadlines in order, and an empty piece leaves its
    // deadline empty. For example, "||01/12/2026|" sets only ScadAssicurazione.
    F c = fixtures::vehicle(
        {{F::Tipo, "Furgone"}, {F::Marca, "Fiat"}, {F::Modello, "Ducato"}, {F::Targa, QStringLiteral("P%1").arg(n)}});
    const QStringList dates = deadlines.split(u'|');
    const F::Field fields[] = {F::ScadRevisione, F::ScadTagliando, F::ScadAssicurazione, F::ScadBollo};
    for (int i = 0; i < dates.size(); ++i)
        c[fields[i]] = dates[i];
    return c;
}

// The reminder is expected to show as a result of this login, with no further step.
void logIn(AppHarness& app) {
    app.writeDeliveredPasswordStore();
    app.start();
    AppHarness::type(app.control(QStringLiteral("frmPassword"), QStringLiteral("txtPassword")),
                     QStringLiteral("bicchierelungo"));
    AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("cmdOK")));
}

QStringList shownRows(AppHarness& app) {
    auto* table = app.control<QTableView>(kAlert, QStringLiteral("grdScadenze"));
    // No table means no reminder screen; the "nothing due" row expects an empty list here.
    if (!table)
        return {};
    // Rows are read as the model's own text, one per row, in display order.
    const auto* model = static_cast<const DueTableModel*>(table->model());
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows.append(model->rowText(r));
    return rows;
}

} // namespace

class DueAlertTest : public QObject {
    Q_OBJECT
private slots:
    // Today is 10/12/2026.
    void rows_data() {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("expected");
        // 01/12 is 9 days before 10/12, giving the plural form; 09/12 is 1 day before, giving the
        // singular.
        QTest::newRow("long past, singular and plural")
            << QStringList{"||01/12/2026|", "09/12/2026|||"}
            << QStringList{"P1 | Fiat Ducato | Assicurazione | 01/12/2026 | scaduta da 9 giorni",
                           "P2 | Fiat Ducato | Revisione | 09/12/2026 | scaduta da 1 giorno"};
        // 17/12 is 7 days ahead and listed, while 18/12 is 8 days ahead and left out. Rows are
        // ordered by date, so P4 (today) comes first.
        QTest::newRow("today, tomorrow, 7 days; 8 days is not due")
            << QStringList{"|||17/12/2026", "|||18/12/2026", "|11/12/2026||", "10/12/2026|||"}
            << QStringList{"P4 | Fiat Ducato | Revisione | 10/12/2026 | oggi",
                           "P3 | Fiat Ducato | Tagliando | 11/12/2026 | tra 1 giorno",
                           "P1 | Fiat Ducato | Bollo | 17/12/2026 | tra 7 giorni"};
        // 31/11 does not exist and "entro dicembre" is not a date; both are skipped, and P3 on the
        // following card is still listed.
        QTest::newRow("unreadable date skipped, later cards still read")
            << QStringList{"31/11/2026|||", "|entro dicembre||", "|||05/12/2026"}
            << QStringList{"P3 | Fiat Ducato | Bollo | 05/12/2026 | scaduta da 5 giorni"};
        // Tagliando and Bollo fall on the same day and keep field order; Revisione, five days
        // ahead, comes last.
        QTest::newRow("four kinds on one card, soonest first")
            << QStringList{"15/12/2026|05/12/2026|10/12/2026|05/12/2026"}
            << QStringList{"P1 | Fiat Ducato | Tagliando | 05/12/2026 | scaduta da 5 giorni",
                           "P1 | Fiat Ducato | Bollo | 05/12/2026 | scaduta da 5 giorni",
                           "P1 | Fiat Ducato | Assicurazione | 10/12/2026 | oggi",
                           "P1 | Fiat Ducato | Revisione | 15/12/2026 | tra 5 giorni"};
        // 01/01/2000 to 10/12/2026 is 9840 days, so P3 leads. P1 and P2 share 12/12 and stay in
        // file order.
        QTest::newRow("one date on two cards keeps file order")
            << QStringList{"|||12/12/2026", "12/12/2026|||", "|||01/01/2000"}
            << QStringList{"P3 | Fiat Ducato | Bollo | 01/01/2000 | scaduta da 9840 giorni",
                           "P1 | Fiat Ducato | Bollo | 12/12/2026 | tra 2 giorni",
                           "P2 | Fiat Ducato | Revisione | 12/12/2026 | tra 2 giorni"};
        // 18/12 is 8 days away and the second card has no dates, so no reminder screen opens.
        QTest::newRow("nothing due: no window") << QStringList{"18/12/2026|||", "|||"} << QStringList{};
    }
    void rows() {
        QFETCH(QStringList, cards);
        QFETCH(QStringList, expected);
        AppHarness app;
        QList<F> list;
        for (int i = 0; i < cards.size(); ++i)
            list.append(card(i + 1, cards[i]));
        fixtures::writeVehicles(app.dir(), list);
        logIn(app);
        QCOMPARE(shownRows(app), expected);
        // The reminder screen exists only when at least one row is expected.
        QCOMPARE(app.screen(kAlert) != nullptr, !expected.isEmpty());
        // The main menu stays visible under the reminder.
        QVERIFY(app.screen(QStringLiteral("frmAvvio"))->isVisible());
        // Skipped dates raise no prompt either.
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // Plan items due by km or date stand beside the card deadlines, soonest first; a plan item that
    // stands for a card deadline already listed is not listed twice.
    void rows_withMaintenance() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {card(1, "|12/12/2026||"), card(2, "|||")});
        OdometerLog readings(app.dir());
        // Card 2 covers 18300 km in the 183 days between the readings, 100 km a day.
        for (const auto& [date, km] : {std::pair{QDate(2026, 6, 10), 20000}, std::pair{QDate(2026, 12, 10), 38300}}) {
            OdometerReading r;
            r.cardId = 2;
            r.date = date;
            r.km = km;
            readings.add(r);
        }
        MaintenanceItem oil;
        oil.cardId = 2;
        oil.name = QStringLiteral("Cambio olio");
        oil.everyKm = 15000;
        oil.everyMonths = 12;
        oil.leadKm = 1000;
        oil.lastDate = QDate(2026, 3, 1);
        // Next oil change at 24000 + 15000 = 39000 km, 700 km past the last reading and inside the
        // 1000 km lead. The expected "circa 17/12/2026, tra 7 giorni" matches 700 km at 100 km a
        // day. The 12-month term from 01/03/2026 is not yet near.
        oil.lastKm = 24000;
        MaintenanceItem service = oil;
        service.cardId = 1;
        service.name = QStringLiteral("Tagliando");
        // Card 1's Tagliando is already listed from its card deadline of 12/12/2026, so this item
        // must not add a second row.
        service.cardDeadline = CardDeadline::Tagliando;
        service.leadDays = 30;
        MaintenancePlan plan(app.dir());
        plan.add(oil);
        plan.add(service);
        logIn(app);
        QCOMPARE(shownRows(app),
                 (QStringList{"P1 | Fiat Ducato | Tagliando | 12/12/2026 | tra 2 giorni",
                              "P2 | Fiat Ducato | Cambio olio | circa 17/12/2026 | tra 7 giorni, tra 700 km"}));
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // A vehicle sold or scrapped has nothing left to remind of: neither its card's deadlines nor its
    // plan; one put back in service is reminded of again.
    void rows_leaveRetiredVehiclesOut() {
        AppHarness app;
        fixtures::writeVehicles(
            app.dir(), {card(1, "|||09/12/2026"), card(2, "|||09/12/2026"), card(3, "|||09/12/2026"), card(4, "|||")});
        MaintenanceItem oil;
        oil.cardId = 4;
        oil.name = QStringLiteral("Cambio olio");
        oil.everyMonths = 12;
        oil.lastDate = QDate(2025, 12, 1);
        // The oil item on card 4 is overdue (01/12/2025 plus 12 months). Only card 4 being
        // scrapped keeps it out of the rows.
        MaintenancePlan(app.dir()).add(oil);
        FileStorage storage(app.dir());
        const auto mark = [&](RecordId card, VehicleState::Kind kind) {
            VehicleLife::record(storage, {card, QStringLiteral("P%1").arg(card), kind, QDate(2026, 12, 1), {}});
        };
        mark(2, VehicleState::Kind::Sold);
        mark(3, VehicleState::Kind::Scrapped);
        // Card 3 is scrapped, then put back in service; only its latest state counts, so it is
        // listed again.
        mark(3, VehicleState::Kind::InService);
        mark(4, VehicleState::Kind::Scrapped);
        logIn(app);
        QCOMPARE(shownRows(app), (QStringList{"P1 | Fiat Ducato | Bollo | 09/12/2026 | scaduta da 1 giorno",
                                              "P3 | Fiat Ducato | Bollo | 09/12/2026 | scaduta da 1 giorno"}));
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    void buttons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("Apri scadenze")
            << "btnApriScadenze"
            << "Apre il menu delle scadenze imminenti, con gli elenchi da consultare e stampare."
            << "frmMenuScadenze";
        QTest::newRow("Chiudi") << "btnChiudi"
                                << "Chiude il promemoria e resta nel menu principale."
                                << "frmAvvio";
    }
    void buttons() {
        QFETCH(QString, button);
        QFETCH(QString, hint);
        QFETCH(QString, shownAfter);
        AppHarness app;
        // A past deadline makes the reminder open, so its buttons can be reached.
        fixtures::writeVehicles(app.dir(), {card(1, "|||01/12/2026")});
        logIn(app);
        QWidget* pressed = app.control(kAlert, button);
        AppHarness::hover(pressed);
        // Hovering a button shows its hint in panInfo before the click.
        QCOMPARE(app.control<QLabel>(kAlert, QStringLiteral("panInfo"))->text(), hint);
        AppHarness::click(pressed);
        // After the click, only the named screen remains visible.
        QCOMPARE(app.visibleScreens(), QStringList{shownAfter});
    }

    void noVehicleFile_showsNothingAndCreatesNothing() {
        AppHarness app;
        logIn(app);
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
        // Logging in without a vehicle file must not create one.
        QVERIFY(!QFile::exists(FileStorage::vehiclesPath(app.dir())));
    }

    void unreadableVehicleFile_showsNothing() {
        AppHarness app;
        // A directory under the vehicle file's name makes the file unreadable; the test expects no
        // window and no prompt.
        QDir(app.dir()).mkdir(QLatin1String(data_files::kVehicleFileName));
        logIn(app);
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
        QVERIFY(app.dialogs().prompts().isEmpty());
    }
};

// Registers the test class with the suite's runner.
VESTRANO_TEST(DueAlertTest)
#include "due_alert_test.moc"
