/*
 * Integration tests run the maintenance, fuel and command-line features against a fresh PostgreSQL
 * database. Helpers build van cards, odometer readings and an oil-change plan item, fill a store,
 * turn table views into text rows, and launch the built program as a child process. Before each
 * test, init sets m_url to a new database and m_database to a PgStorage on it. The screen tests
 * give that storage to the harness context, so screens write to the same store the checks read
 * back. The last test seeds a folder, copies it into the database through the program, and
 * compares each verb's output on both.
 */
#include "support/app_harness.h"
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "costs/cost_record.h"
#include "fuel/fuel_log.h"
#include "fuel/fuel_screen.h"
#include "maintenance/due_maintenance_model.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_log.h"
#include "maintenance/plan_rows.h"
#include "maintenance/service_log.h"
#include "program/command_line.h"
#include "storage/file_storage.h"
#include "storage/pg_storage.h"
#include "vehicles/vehicle_record.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using F = TSchedaVeicolo;
const QString kCard = QStringLiteral("frmAutoparco");
const QString kPlan = QStringLiteral("frmManutenzione");
const QString kDone = QStringLiteral("frmInterventoFatto");
const QString kMenu = QStringLiteral("frmMenuScadenze");
const QString kDueList = QStringLiteral("frmManutenzioniInScadenza");
const QString kFuel = QStringLiteral("frmCarburante");

// Builds a Fiat Ducato van card with the given plate over the fixture defaults; the pairs in more
// are applied afterwards, so they can override any of the four fields set first.
F ducato(const QString& plate, std::initializer_list<std::pair<F::Field, QString>> more = {}) {
    F c = fixtures::vehicle({{F::Tipo, "Furgone"}, {F::Marca, "Fiat"}, {F::Modello, "Ducato"}, {F::Targa, plate}});
    for (const auto& [field, value] : more)
        c[field] = value;
    return c;
}

// Appends one manually entered reading to the odometer log of card cardId, with a log built on the
// storage for this call only.
void addReading(Storage& storage, qint64 cardId, const QDate& date, qint64 km) {
    OdometerReading r;
    r.cardId = cardId;
    r.date = date;
    r.km = km;
    r.source = OdometerReading::Source::Manual;
    OdometerLog(storage).add(r);
}

// An oil change every 15000 km or 12 months, with leads of 1000 km and 30 days, last done on
// lastDate at lastKm.
MaintenanceItem oilChange(qint64 cardId, const QDate& lastDate, qint64 lastKm) {
    MaintenanceItem i;
    i.cardId = cardId;
    i.name = QStringLiteral("Cambio olio");
    i.everyKm = 15000;
    i.everyMonths = 12;
    i.leadKm = 1000;
    i.leadDays = 30;
    i.lastDate = lastDate;
    i.lastKm = lastKm;
    return i;
}

// Appends each card's encoded record in list order and then closes the store; the tests refer to
// cards by their positions 1, 2, … in that order.
void addCards(Storage& storage, const QList<F>& cards) {
    const std::unique_ptr<RecordStore> vehicles = storage.vehicles();
    for (const F& card : cards)
        vehicles->append(card.encode());
    vehicles->close();
}

// Flattens the model into one string per row, with cells in column order joined by " | "; empty
// cells stay as empty text, so a row can end in "| ".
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

void typeInto(AppHarness& app, const QString& screen, const QString& field, const QString& text) {
    auto* edit = app.control<QLineEdit>(screen, field);
    // Selecting everything first makes the typed text replace what the field already shows instead
    // of adding to it.
    edit->selectAll();
    AppHarness::type(edit, text);
}

struct Run {
    // Stays -1, with out and err empty, when the run timed out or did not exit normally.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

QString binary() {
    // The program is looked for in the folder named by VESTRANO_TEST_BINARY_DIR.
    return qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
}

Run runProgram(const QStringList& arguments) {
    QProcess run;
    run.start(binary(), arguments);
    Run result;
    // Waits up to 60 seconds; the code and both streams are filled in only after a normal exit.
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit)
        return result;
    result.code = run.exitCode();
    result.out = run.readAllStandardOutput();
    result.err = run.readAllStandardError();
    return result;
}

QString day(const QDate& date) {
    // Day/month/year with leading zeros; for example, 3 March 2026 gives "03/03/2026".
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The calendar less its stamp of when it was written, which two runs cannot share.
QByteArray withoutStamps(const QByteArray& ics) {
    QList<QByteArray> kept;
    // Splitting on '\n' and joining again keeps every other line and its order; only lines
    // beginning with DTSTAMP are dropped.
    for (const QByteArray& line : ics.split('\n'))
        if (!line.startsWith("DTSTAMP"))
            kept.append(line);
    return kept.join('\n');
}

} // namespace

// The maintenance, the fill-ups and their verbs on a fleet kept in PostgreSQL.
class DatabaseMaintenanceTest : public QObject {
    Q_OBJECT

    QString m_url;
    std::shared_ptr<PgStorage> m_database;

private slots:
    // Runs before every test, so each test gets its own database and storage and never sees what
    // an earlier test wrote.
    void init() {
        VESTRANO_REQUIRE_POSTGRES();
        m_url = ThrowAwayPostgres::instance().freshDatabase();
        m_database = std::make_shared<PgStorage>(m_url);
    }

    // A plan item with its readings, a card deadline done on the plan screen (the card, the cost,
    // the service and the reading all in the database), then the list of maintenance falling due.
    void planServiceAndDueList_workOnTheDatabase() {
        Storage& db = *m_database;
        addCards(db, {ducato(QStringLiteral("AB123CD"), {{F::ScadRevisione, QStringLiteral("12/12/2026")}}),
                      ducato(QStringLiteral("EF456GH"))});
        addReading(db, 2, QDate(2026, 6, 10), 20000);
        // 18300 km over the 183 days from 10 June gives 100 km a day.
        addReading(db, 2, QDate(2026, 12, 10), 38300); // 100 km a day
        // Last done at 24000 km, so it is next due at 39000. That is 700 km past 38300, or 7 days
        // at 100 km a day, which is the due-list row checked below.
        MaintenancePlan(db).add(oilChange(2, QDate(2026, 3, 1), 24000));

        AppHarness app; // today is 10/12/2026
        app.context().storage = m_database;
        app.openArea(kCard);
        // Goes to the first card, AB123CD, whose revision deadline is the one marked done.
        AppHarness::click(app.control(kCard, QStringLiteral("cmdPrimo")));
        AppHarness::click(app.control(kCard, QStringLiteral("btnManutenzione")));
        auto* plan = app.control<QTableView>(kPlan, QStringLiteral("grdPiano"));
        // Selects the row whose item reads Revisione; if none matches, nothing is selected.
        for (int r = 0; r < plan->model()->rowCount(); ++r)
            if (plan->model()->index(r, PlanModel::Item).data().toString() == QLatin1String("Revisione"))
                plan->selectRow(r);
        AppHarness::click(app.control(kPlan, QStringLiteral("btnFatto")));
        QVERIFY(app.screen(kDone));
        typeInto(app, kDone, QStringLiteral("txtData"), QStringLiteral("09/12/2026"));
        // Emitting editingFinished lets the screen react to the typed date as if focus had left
        // the field.
        emit app.control<QLineEdit>(kDone, QStringLiteral("txtData"))->editingFinished();
        typeInto(app, kDone, QStringLiteral("txtKm"), QStringLiteral("41250"));
        typeInto(app, kDone, QStringLiteral("txtImporto"), QStringLiteral("79"));
        AppHarness::click(app.control(kDone, QStringLiteral("btnRegistra")));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{"L'intervento è stato registrato e il costo è stato aggiunto ai costi sostenuti del "
                             "2026."});

        const std::unique_ptr<RecordStore> cards = db.vehicles();
        // Done on 09/12/2026, the revision deadline becomes 09/12/2028, counted from the date done
        // and not from the old 12/12/2026.
        QCOMPARE(F::decode(cards->read(1))[F::ScadRevisione], QStringLiteral("09/12/2028"));
        cards->close();
        const std::unique_ptr<RecordStore> costs = db.costYear(2026);
        QCOMPARE(costs->count(), 1);
        QCOMPARE(TSchedaCosto::decode(costs->read(1))[TSchedaCosto::Causale], QStringLiteral("Revisione"));
        costs->close();
        const QList<ServiceRecord> services = ServiceLog(db).servicesOf(1);
        QCOMPARE(services.size(), 1);
        // The service points at cost position 1, which is the single cost written above.
        QCOMPARE(services[0].costPosition, 1);
        // The typed 41250 km is stored as a reading for card 1.
        QCOMPARE(OdometerLog(db).readingsOf(1).value(0).km, 41250);
        QCOMPARE(tableRows(app.control<QTableView>(kPlan, QStringLiteral("grdInterventi"))),
                 QStringList{"09/12/2026 | Revisione | 41.250 km | € 79,00 | "});
        AppHarness::click(app.screen(kPlan)->findChild<QPushButton*>(QStringLiteral("btnChiudi")));
        AppHarness::click(app.control(kCard, QStringLiteral("cmdEsci")));

        app.openArea(kMenu);
        AppHarness::click(app.control(kMenu, QStringLiteral("btnManutenzioni")));
        QVERIFY(app.screen(kDueList));
        // AB123CD no longer appears, because its revision was just done; only the oil change of
        // EF456GH is left.
        QCOMPARE(tableRows(app.control<QTableView>(kDueList, QStringLiteral("grdManutenzioni"))),
                 QStringList{"EF456GH | Cambio olio | circa 17/12/2026 | tra 7 giorni, tra 700 km"});
        // Still only the dialog from registering, so opening the due list showed none.
        QCOMPARE(app.dialogs().texts().size(), 1);
    }

    // Looking creates nothing in the database; an item another copy changed since it was read is
    // not written over, and a removed one is gone from the plan.
    void logs_createNothingByLooking_andKeepAnotherCopysChange() {
        Storage& db = *m_database;
        QVERIFY(MaintenancePlan(db).itemsOf(1).isEmpty());
        QVERIFY(OdometerLog(db).readingsOf(1).isEmpty());
        QVERIFY(ServiceLog(db).servicesOf(1).isEmpty());
        QVERIFY(FuelLog(db).entriesOf(1).isEmpty());
        // Reading the four empty logs for card 1 returns nothing and leaves archivi without rows.
        QCOMPARE(m_database->connection().exec("SELECT 1 FROM archivi").rows(), 0);

        MaintenancePlan plan(db);
        MaintenanceItem item = oilChange(1, QDate(2026, 3, 1), 24000);
        item.id = plan.add(item);
        // A second storage on the same URL plays another running copy of the program.
        PgStorage otherCopy(m_url);
        MaintenanceItem theirs = item;
        theirs.everyKm = 20000;
        // The update is given the new item and the one read before; it succeeds because the stored
        // item still equals item.
        QVERIFY(MaintenancePlan(otherCopy).update(theirs, item));
        MaintenanceItem mine = item;
        mine.everyKm = 10000;
        // Refused because the stored item now has everyKm 20000 and no longer equals the item
        // read, so the other copy's change survives.
        QVERIFY(!plan.update(mine, item));
        QCOMPARE(plan.itemsOf(1).value(0).everyKm, 20000);
        // itemAt reads the current item by id; removing it is then seen by the other copy as an
        // empty plan.
        QVERIFY(plan.remove(*plan.itemAt(item.id)));
        QVERIFY(MaintenancePlan(otherCopy).itemsOf(1).isEmpty());
    }

    // A fill-up saved on the fuel screen goes to the database with its odometer reading.
    void fillUp_isSavedInTheDatabase() {
        Storage& db = *m_database;
        addCards(db, {ducato(QStringLiteral("AB123CD"))});
        AppHarness app;
        app.context().storage = m_database;
        app.openArea(kCard);
        QVERIFY(FuelScreen::open(app.context(), app.screen(kCard), 1));
        // The km are typed with a thousands dot and the litres with a decimal comma, and are
        // stored as 12400 and 37.2.
        typeInto(app, kFuel, QStringLiteral("txtKm"), QStringLiteral("12.400"));
        typeInto(app, kFuel, QStringLiteral("txtLitri"), QStringLiteral("37,2"));
        AppHarness::click(app.control(kFuel, QStringLiteral("cmdRegistra")));
        // On failure the message shows every dialog text joined by '|'.
        QVERIFY2(app.dialogs().prompts().isEmpty(), qPrintable(app.dialogs().texts().join(u'|')));
        QCOMPARE(app.screen(kFuel)->findChild<QLabel*>(QStringLiteral("panInfo"))->text(),
                 QStringLiteral("Rifornimento del 10/12/2026 registrato."));

        const QList<FuelEntry> fillUps = FuelLog(db).entriesOf(1);
        QCOMPARE(fillUps.size(), 1);
        QCOMPARE(fillUps[0].km, 12400);
        QCOMPARE(fillUps[0].litres, 37.2);
        const QList<OdometerReading> readings = OdometerLog(db).readingsOf(1);
        QCOMPARE(readings.size(), 1);
        // The fill-up also wrote an odometer reading marked as coming from fuel.
        QCOMPARE(readings[0].source, OdometerReading::Source::Fuel);
    }

    // The scheduled jobs give a database what they give the same fleet in a folder: the fleet is
    // moved with --copy-data and each verb run on both.
    void verbs_giveTheSameOnADatabaseAsInAFolder() {
        VESTRANO_REQUIRE_TOOL(QFile::exists(binary()), "the program built beside the tests");
        const QDate today = QDate::currentDate();
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("cartella"));
        const QString unused = scratch.filePath(QStringLiteral("vuota")); // the data folder beside the database
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(unused));
        fixtures::writeVehicles(folder + u'/',
                                {ducato(QStringLiteral("AB123CD"), {{F::ScadBollo, day(today.addDays(3))}}),
                                 ducato(QStringLiteral("EF456GH"))});
        FileStorage files(folder + u'/');
        addReading(files, 2, today.addDays(-180), 20000);
        addReading(files, 2, today.addDays(-10), 37000);
        // 17000 km in 170 days makes 100 km a day. Last done at 23000, it is due at 38000, which
        // is 1000 km past the latest 37000 and so inside the 1000 km lead.
        MaintenancePlan(files).add(oilChange(2, today.addDays(-280), 23000));
        MaintenancePlan(files).add(oilChange(1, today.addDays(-400), 10000)); // by date, passed

        const QString url = m_url;
        // Copies the folder into the database; any other exit fails the test and shows the
        // program's stderr.
        const Run copied = runProgram({QStringLiteral("--copy-data"), folder, url});
        QVERIFY2(copied.code == command_line::kDone, copied.err.constData());
        const QStringList onFolder{QStringLiteral("--data-dir"), folder};
        // The database runs are also given the empty folder, which is checked at the end to have
        // received nothing.
        const QStringList onDatabase{QStringLiteral("--data-dir"), unused, QStringLiteral("--database"), url};

        QByteArray due;
        // Compares exit code, stdout and stderr byte for byte and keeps the folder output in due.
        const auto sameDue = [&] {
            Run file;
            Run database;
            // The days left change at midnight: two runs either side of it are run again.
            for (QDate before; before != QDate::currentDate();) {
                // before starts as a null date, so the pair always runs at least once.
                before = QDate::currentDate();
                file = runProgram(onFolder + QStringList{QStringLiteral("--due")});
                database = runProgram(onDatabase + QStringList{QStringLiteral("--due")});
            }
            QCOMPARE(file.code, 0);
            QCOMPARE(database.code, file.code);
            QCOMPARE(database.out, file.out);
            QCOMPARE(database.err, file.err);
            due = file.out;
        };
        sameDue();
        // A failed comparison only returns from the lambda, so the test has to stop here itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(due.contains("AB123CD\tBollo") && due.contains("EF456GH\tCambio olio"), due.constData());

        const QString fileIcs = scratch.filePath(QStringLiteral("cartella.ics"));
        const QString databaseIcs = scratch.filePath(QStringLiteral("database.ics"));
        QCOMPARE(runProgram(onFolder + QStringList{QStringLiteral("--export-calendar"), fileIcs}).code, 0);
        const Run calendar = runProgram(onDatabase + QStringList{QStringLiteral("--export-calendar"), databaseIcs});
        QVERIFY2(calendar.code == 0, calendar.err.constData());
        const QByteArray ics = withoutStamps(fixtures::readFile(fileIcs));
        // The folder calendar must hold this entry, so two empty calendars cannot pass the
        // comparison that follows.
        QVERIFY(ics.contains("UID:manutenzione-2@vestrano.it"));
        QCOMPARE(withoutStamps(fixtures::readFile(databaseIcs)), ics);

        // A reading the import takes, then one it refuses (a plate no card has): the same words, the
        // same exit, and the due lists still alike.
        const QString good = scratch.filePath(QStringLiteral("letture.csv"));
        // Yesterday at 37900 km for EF456GH, a plate a card has.
        fixtures::writeFile(good, "Targa;Data;Km\r\nEF456GH;" + day(today.addDays(-1)).toLatin1() + ";37900\r\n");
        const QString bad = scratch.filePath(QStringLiteral("sbagliate.csv"));
        fixtures::writeFile(bad, "Targa;Data;Km\r\nXX000XX;" + day(today).toLatin1() + ";100\r\n");
        for (const QString& csv : {good, bad}) {
            const QStringList import{QStringLiteral("--import"), QStringLiteral("letture"), csv};
            const Run file = runProgram(onFolder + import);
            const Run database = runProgram(onDatabase + import);
            // The accepted file must exit with 0 and the refused one with 1.
            QCOMPARE(file.code, csv == good ? 0 : 1);
            QCOMPARE(database.code, file.code);
            QCOMPARE(database.out, file.out);
            QCOMPARE(database.err, file.err);
        }
        // The two copied readings plus the accepted one; the refused file added none.
        QCOMPARE(OdometerLog(*m_database).readingsOf(2).size(), 3);
        sameDue();
        QVERIFY(!QFile::exists(unused + QStringLiteral("/Letture_Km.pro")));
        // No run on the database wrote any file into the data folder given beside it.
        QCOMPARE(QDir(unused).entryList(QDir::Files), QStringList());
    }
};

VESTRANO_TEST(DatabaseMaintenanceTest)
#include "database_maintenance_test.moc"
