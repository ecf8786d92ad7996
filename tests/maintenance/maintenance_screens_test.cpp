/*
 * Drives the maintenance screens through AppHarness the way a user would: the vehicle card's
 * buttons, the plan window, the item and "done" dialogs, the card's save adding odometer readings,
 * and the deadline menu's due list. Each test makes its own harness, writes cards, readings and
 * plan items into app.dir(), then opens screens and clicks or types into named controls. Results
 * are checked through grids flattened to text rows, the dialog texts and prompts the harness
 * records, and the files left on disk. Answers to questions are queued on app.dialogs() before the
 * click that asks them.
 */
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/test_registry.h"

#include "costs/cost_record.h"
#include "maintenance/due_maintenance_model.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_log.h"
#include "maintenance/plan_rows.h"
#include "maintenance/service_log.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using F = TSchedaVeicolo;
// Object names of the windows; app.screen and app.control look up windows and their controls by
// these names.
const QString kCard = QStringLiteral("frmAutoparco");
const QString kPlan = QStringLiteral("frmManutenzione");
const QString kItem = QStringLiteral("frmVoceManutenzione");
const QString kDone = QStringLiteral("frmInterventoFatto");
const QString kMenu = QStringLiteral("frmMenuScadenze");
const QString kDueList = QStringLiteral("frmManutenzioniInScadenza");

// Today is 10/12/2026 (the harness's clock).
F ducato(const QString& plate, std::initializer_list<std::pair<F::Field, QString>> more = {}) {
    // Extra pairs overwrite the base fields; the cards take ids 1, 2… in the order they are
    // written.
    F c = fixtures::vehicle({{F::Tipo, "Furgone"}, {F::Marca, "Fiat"}, {F::Modello, "Ducato"}, {F::Targa, plate}});
    for (const auto& [field, value] : more)
        c[field] = value;
    return c;
}

void addReading(const QString& dir, qint64 cardId, const QDate& date, qint64 km) {
    OdometerReading r;
    r.cardId = cardId;
    r.date = date;
    r.km = km;
    // Readings written here are marked Manual, unlike the Card and Service readings the screens
    // add.
    r.source = OdometerReading::Source::Manual;
    OdometerLog(dir).add(r);
}

// No plate is set. The leads of 1000 km and 30 days decide which items the due list shows and when
// the plan counts them as near.
MaintenanceItem item(qint64 cardId, const QString& name, int everyKm, int everyMonths, const QDate& lastDate,
                     qint64 lastKm) {
    MaintenanceItem i;
    i.cardId = cardId;
    i.name = name;
    i.everyKm = everyKm;
    i.everyMonths = everyMonths;
    i.leadKm = 1000;
    i.leadDays = 30;
    i.lastDate = lastDate;
    i.lastKm = lastKm;
    return i;
}

// Each row is its cells' display text joined by " | ", so an empty cell leaves two spaces between
// bars, as in "|  | ".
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

// The card on screen (the first) and its plan opened with the card's button.
QWidget* openPlan(AppHarness& app) {
    app.openArea(kCard);
    AppHarness::click(app.control(kCard, QStringLiteral("cmdPrimo")));
    AppHarness::click(app.control(kCard, QStringLiteral("btnManutenzione")));
    return app.screen(kPlan);
}

QTableView* planGrid(AppHarness& app) {
    return app.control<QTableView>(kPlan, QStringLiteral("grdPiano"));
}

// Matches the display text of the Item column; if no row matches, nothing is selected.
void selectItem(AppHarness& app, const QString& name) {
    QTableView* grid = planGrid(app);
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, PlanModel::Item).data().toString() == name)
            grid->selectRow(r);
}

void typeInto(AppHarness& app, const QString& screen, const QString& field, const QString& text) {
    auto* edit = app.control<QLineEdit>(screen, field);
    // With all text selected, typing replaces the old value. Typing an empty string would leave
    // it, so Delete clears it instead.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        AppHarness::type(edit, text);
}

} // namespace

class MaintenanceScreensTest : public QObject {
    Q_OBJECT
private slots:
    void cardButtons_needAStoredCard_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("warning");
        QTest::newRow("manutenzione") << "btnManutenzione"
                                      << "Attenzione: la manutenzione di un veicolo si può aprire soltanto dopo che la "
                                         "sua scheda è stata inserita in archivio.";
        QTest::newRow("carburante") << "btnCarburante"
                                    << "Attenzione: il registro dei rifornimenti di un veicolo si può aprire soltanto "
                                       "dopo che la sua scheda è stata inserita in archivio.";
    }
    // A new, unsaved card is on screen, so the button only warns and no other window opens.
    void cardButtons_needAStoredCard() {
        QFETCH(QString, button);
        QFETCH(QString, warning);
        AppHarness app;
        app.openArea(kCard);
        AppHarness::click(app.control(kCard, button));
        QCOMPARE(app.dialogs().texts(), QStringList{warning});
        QCOMPARE(app.visibleScreens(), QStringList{kCard});
    }

    // On a stored card each button opens its window over the card, for that card.
    void cardButtons_openTheVehicleLogs_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("manutenzione") << "btnManutenzione" << kPlan;
        QTest::newRow("carburante") << "btnCarburante"
                                    << "frmCarburante";
    }
    void cardButtons_openTheVehicleLogs() {
        QFETCH(QString, button);
        QFETCH(QString, window);
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {ducato("AB123CD"), ducato("EF456GH")});
        MaintenancePlan(app.dir()).add(item(2, "Cambio olio", 15000, 12, QDate(2026, 3, 1), 24000));
        app.openArea(kCard);
        // cmdUltimo moves to the second card, id 2, which owns the item added above.
        AppHarness::click(app.control(kCard, QStringLiteral("cmdUltimo")));
        AppHarness::click(app.control(kCard, button));
        QWidget* opened = app.screen(window);
        QVERIFY(opened);
        // The log window opens as a child of the card window.
        QCOMPARE(opened->parentWidget(), app.screen(kCard));
        if (window == kPlan) // the second card's item beside its four deadlines
            QCOMPARE(tableRows(planGrid(app)).first(),
                     QStringLiteral("Cambio olio | ogni 15.000 km o 12 mesi | 01/03/2026, 24.000 km | 01/03/2027 | "
                                    "tra 81 giorni"));
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // The card's four deadlines stand in the plan with the card's dates, beside the plan's own
    // items, soonest first, with what remains by km (projected from the readings) or by days.
    void plan_listsItemsSoonestFirst_withWhatRemains() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(),
                                {ducato("AB123CD", {{F::ScadRevisione, "20/12/2026"}, {F::ScadBollo, "31/03/2027"}})});
        addReading(app.dir(), 1, QDate(2026, 6, 10), 20000);
        // 18,300 km over the 183 days since 10/06 gives 100 km a day.
        addReading(app.dir(), 1, QDate(2026, 12, 10), 38300); // 100 km a day
        // Due at 39,000 km; with 38,300 km read, 700 km remain, 7 days at 100 a day, hence "circa
        // 17/12/2026". The 12-month date, 01/03/2027, is later, so the km date is the one shown.
        MaintenancePlan(app.dir()).add(item(1, "Cambio olio", 15000, 12, QDate(2026, 3, 1), 24000));
        QVERIFY(openPlan(app));
        // Revisione on 20/12 is 10 days away and Bollo on 31/03/2027 is 111. Tagliando and
        // Assicurazione have no card date, so their due and remaining cells are empty and they
        // come last.
        QCOMPARE(tableRows(planGrid(app)),
                 (QStringList{
                     "Cambio olio | ogni 15.000 km o 12 mesi | 01/03/2026, 24.000 km | circa 17/12/2026 | "
                     "tra 7 giorni, tra 700 km",
                     "Revisione | ogni 2 anni | mai | 20/12/2026 | tra 10 giorni",
                     "Bollo | ogni 12 mesi | mai | 31/03/2027 | tra 111 giorni",
                     "Tagliando | ogni 30.000 km o 12 mesi | mai |  | ",
                     "Assicurazione | ogni 12 mesi | mai |  | ",
                 }));
        QVERIFY(app.control<QLabel>(kPlan, QStringLiteral("lblLetture"))
                    ->text()
                    .startsWith(
                        QStringLiteral("Ultima lettura: 38.300 km il 10/12/2026. Media recente: 100 km al giorno.")));
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // From the keyboard: Aggiungi, a ready-made item picked fills its intervals, Salva stores it;
    // Esc closes the plan and the card has the keyboard again.
    void plan_addReadyItem_byKeyboard() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {ducato("AB123CD")});
        QWidget* plan = openPlan(app);
        AppHarness::activate(plan);
        // The plan's grid takes the keyboard first; one Tab reaches Aggiungi.
        QCOMPARE(AppHarness::focused(), planGrid(app));
        AppHarness::press(AppHarness::focused(), Qt::Key_Tab);
        QCOMPARE(AppHarness::focused(), app.control(kPlan, QStringLiteral("btnAggiungi")));
        AppHarness::press(AppHarness::focused(), Qt::Key_Return);
        QWidget* dialog = app.screen(kItem);
        QVERIFY(dialog);
        auto* name = app.control<QComboBox>(kItem, QStringLiteral("cboVoce"));
        name->setCurrentIndex(name->findText(QStringLiteral("Distribuzione")));
        // setCurrentIndex does not emit textActivated, since Qt emits it only for a user's choice;
        // emitting it runs the fill-in that a real pick would.
        emit name->textActivated(name->currentText());
        // 120,000 km and 60 months are the ready-made Distribuzione intervals, filled in by the
        // pick.
        QCOMPARE(app.control<QLineEdit>(kItem, QStringLiteral("txtOgniKm"))->text(), QStringLiteral("120000"));
        QCOMPARE(app.control<QLineEdit>(kItem, QStringLiteral("txtOgniMesi"))->text(), QStringLiteral("60"));
        typeInto(app, kItem, QStringLiteral("txtUltimaData"), QStringLiteral("01/12/2026"));
        typeInto(app, kItem, QStringLiteral("txtUltimiKm"), QStringLiteral("30000"));
        AppHarness::activate(dialog);
        // Return in the last field moves the keyboard to Salva without saving; the next Return
        // saves.
        AppHarness::press(app.control(kItem, QStringLiteral("txtUltimiKm")), Qt::Key_Return); // on to Salva
        QCOMPARE(AppHarness::focused(), app.control(kItem, QStringLiteral("btnSalva")));
        AppHarness::press(AppHarness::focused(), Qt::Key_Return);
        // Polls until the dialog is gone instead of expecting it to close at once.
        QTRY_VERIFY(!app.screen(kItem));
        const QList<MaintenanceItem> stored = MaintenancePlan(app.dir()).itemsOf(1);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].name, QStringLiteral("Distribuzione"));
        QCOMPARE(stored[0].everyKm, 120000);
        QCOMPARE(stored[0].lastDate, QDate(2026, 12, 1));
        QCOMPARE(stored[0].lastKm, qint64(30000));
        // 60 months shows as "5 anni". 01/12/2031 is 1826 days after 01/12/2026 (2028 is a leap
        // year), which is 1817 days after 10/12/2026.
        QVERIFY(tableRows(planGrid(app))
                    .contains(QStringLiteral(
                        "Distribuzione | ogni 120.000 km o 5 anni | 01/12/2026, 30.000 km | 01/12/2031 | "
                        "tra 1817 giorni")));

        AppHarness::activate(plan);
        // Esc must close only the plan; the card stays as the one visible screen.
        AppHarness::press(AppHarness::focused(), Qt::Key_Escape);
        QTRY_VERIFY(!app.screen(kPlan));
        QCOMPARE(app.visibleScreens(), QStringList{kCard});
    }

    void plan_itemWarnings_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("everyKm");
        QTest::addColumn<QString>("lastDate");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no name") << ""
                                 << "1000"
                                 << ""
                                 << "Attenzione: per salvare la voce è necessario indicarne il nome.";
        QTest::newRow("no interval")
            << "Lavaggio"
            << ""
            << ""
            << "Attenzione: indicare ogni quanti chilometri o ogni quanti mesi va fatta la voce.";
        // 31/11 does not exist, so the date is refused even though it has the gg/mm/aaaa form.
        QTest::newRow("no such day") << "Lavaggio"
                                     << "1000"
                                     << "31/11/2026"
                                     << "Attenzione: la data dell'ultima volta non è valida (gg/mm/aaaa).";
    }
    void plan_itemWarnings() {
        QFETCH(QString, name);
        QFETCH(QString, everyKm);
        QFETCH(QString, lastDate);
        QFETCH(QString, warning);
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {ducato("AB123CD")});
        openPlan(app);
        AppHarness::click(app.control(kPlan, QStringLiteral("btnAggiungi")));
        // The combo box is editable, so a name can be typed that is not a ready-made one.
        app.control<QComboBox>(kItem, QStringLiteral("cboVoce"))->setEditText(name);
        typeInto(app, kItem, QStringLiteral("txtOgniKm"), everyKm);
        typeInto(app, kItem, QStringLiteral("txtUltimaData"), lastDate);
        AppHarness::click(app.control(kItem, QStringLiteral("btnSalva")));
        QCOMPARE(app.dialogs().texts(), QStringList{warning});
        // After a warning the dialog stays open and nothing is stored.
        QVERIFY(app.screen(kItem));
        QVERIFY(MaintenancePlan(app.dir()).itemsOf(1).isEmpty());
    }

    // "Fatto" on the card's revisione: the next date is proposed two years on, the card's date
    // moves (in the file and on the card on screen), the cost becomes a cost entry of that year,
    // the km a reading, and the history shows it.
    void done_onCardDeadline_movesTheCardAndRecordsTheCost() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {ducato("AB123CD", {{F::ScadRevisione, "12/12/2026"}})});
        openPlan(app);
        selectItem(app, QStringLiteral("Revisione"));
        AppHarness::click(app.control(kPlan, QStringLiteral("btnFatto")));
        QVERIFY(app.screen(kDone));
        typeInto(app, kDone, QStringLiteral("txtData"), QStringLiteral("09/12/2026"));
        // Typing alone does not finish the edit; editingFinished is what makes the dialog propose
        // the next date, 2 years on: 09/12/2028.
        emit app.control<QLineEdit>(kDone, QStringLiteral("txtData"))->editingFinished();
        QCOMPARE(app.control<QLineEdit>(kDone, QStringLiteral("txtProssima"))->text(), QStringLiteral("09/12/2028"));
        typeInto(app, kDone, QStringLiteral("txtKm"), QStringLiteral("41250"));
        // "79" is accepted and later shown as "€ 79,00".
        typeInto(app, kDone, QStringLiteral("txtImporto"), QStringLiteral("79"));
        AppHarness::click(app.control(kDone, QStringLiteral("btnRegistra")));
        // The message names the year of the service date, whose cost file gets the entry.
        QCOMPARE(app.dialogs().texts(),
                 QStringList{"L'intervento è stato registrato e il costo è stato aggiunto ai costi sostenuti del "
                             "2026."});
        QVERIFY(!app.screen(kDone));

        QCOMPARE(fixtures::readVehicles(app.dir()).value(0)[F::ScadRevisione], QStringLiteral("09/12/2028"));
        // The card window on screen shows the new date too, not only the file.
        QCOMPARE(app.control<QLineEdit>(kCard, F::controlName(F::ScadRevisione))->text(), QStringLiteral("09/12/2028"));
        const QList<TSchedaCosto> costs = fixtures::readCosts(FileStorage::costYearPath(app.dir(), 2026));
        QCOMPARE(costs.size(), 1);
        QCOMPARE(costs[0][TSchedaCosto::Causale], QStringLiteral("Revisione"));
        QCOMPARE(costs[0][TSchedaCosto::Targa], QStringLiteral("AB123CD"));
        const QList<OdometerReading> readings = OdometerLog(app.dir()).readingsOf(1);
        QCOMPARE(readings.size(), 1);
        QCOMPARE(readings[0].km, qint64(41250));
        QCOMPARE(tableRows(app.control<QTableView>(kPlan, QStringLiteral("grdInterventi"))),
                 QStringList{"09/12/2026 | Revisione | 41.250 km | € 79,00 | "});
        QVERIFY(tableRows(planGrid(app))
                    .contains(QStringLiteral(
                        "Revisione | ogni 2 anni | 09/12/2026, 41.250 km | 09/12/2028 | tra 730 giorni")));

        // The card saved afterwards keeps the new date, with no question about another copy.
        AppHarness::click(app.screen(kPlan)->findChild<QPushButton*>(QStringLiteral("btnChiudi")));
        AppHarness::click(app.control(kCard, QStringLiteral("cmdSalva")));
        // Prompt 0 is the message from recording the service; prompt 1 is the save's information,
        // with no question about another copy in between.
        QCOMPARE(app.dialogs().prompts().size(), 2);
        QCOMPARE(app.dialogs().prompts()[1].kind, QStringLiteral("information"));
        QCOMPARE(fixtures::readVehicles(app.dir()).value(0)[F::ScadRevisione], QStringLiteral("09/12/2028"));
    }

    void done_refusals_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no date") << ""
                                 << ""
                                 << "Attenzione: indicare la data dell'intervento (gg/mm/aaaa).";
        // The day after the harness's today.
        QTest::newRow("tomorrow") << "11/12/2026"
                                  << ""
                                  << "Attenzione: la data dell'intervento non può essere successiva a oggi.";
        QTest::newRow("amount") << "10/12/2026"
                                << "12abc"
                                << "Attenzione: il costo indicato non è un importo valido.";
    }
    void done_refusals() {
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(QString, warning);
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {ducato("AB123CD")});
        MaintenancePlan(app.dir()).add(item(1, "Cambio olio", 15000, 12, QDate(2026, 3, 1), 24000));
        openPlan(app);
        selectItem(app, QStringLiteral("Cambio olio"));
        AppHarness::click(app.control(kPlan, QStringLiteral("btnFatto")));
        typeInto(app, kDone, QStringLiteral("txtData"), date);
        // setText is enough here: only the amount's value at Registra matters.
        app.control<QLineEdit>(kDone, QStringLiteral("txtImporto"))->setText(amount);
        AppHarness::click(app.control(kDone, QStringLiteral("btnRegistra")));
        QCOMPARE(app.dialogs().texts(), QStringList{warning});
        // The dialog stays open and no service is written.
        QVERIFY(app.screen(kDone));
        QVERIFY(ServiceLog(app.dir()).servicesOf(1).isEmpty());
    }

    // Removing asks first (No is the default); the item is flagged, the history stays.
    void remove_asksAndFlags() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {ducato("AB123CD")});
        MaintenancePlan(app.dir()).add(item(1, "Cambio olio", 15000, 12, QDate(2026, 3, 1), 24000));
        openPlan(app);
        selectItem(app, QStringLiteral("Cambio olio"));
        // Answers No to the next question, so the first removal leaves the item stored.
        app.dialogs().queue(false);
        AppHarness::click(app.control(kPlan, QStringLiteral("btnRimuovi")));
        QCOMPARE(MaintenancePlan(app.dir()).itemsOf(1).size(), 1);
        app.dialogs().queue(true);
        AppHarness::click(app.control(kPlan, QStringLiteral("btnRimuovi")));
        QCOMPARE(app.dialogs().prompts().size(), 2);
        QVERIFY(app.dialogs().prompts()[1].defaultNo);
        QCOMPARE(app.dialogs().prompts()[1].text,
                 QStringLiteral("Togliere la voce \"Cambio olio\" dal piano di manutenzione del veicolo?\r\n\r\nGli "
                                "interventi già fatti restano nello storico."));
        // The item is flagged, and itemsOf no longer returns it.
        QVERIFY(MaintenancePlan(app.dir()).itemsOf(1).isEmpty());
        QVERIFY(!tableRows(planGrid(app)).join(u'\n').contains(QStringLiteral("Cambio olio")));
    }

    // Another copy changed the item after the plan was read: the user is asked; No keeps the
    // other copy's change.
    void edit_changedElsewhere_asks() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {ducato("AB123CD")});
        MaintenancePlan(app.dir()).add(item(1, "Cambio olio", 15000, 12, QDate(2026, 3, 1), 24000));
        openPlan(app);
        selectItem(app, QStringLiteral("Cambio olio"));
        AppHarness::click(app.control(kPlan, QStringLiteral("btnModifica")));
        // A second MaintenancePlan on the same folder stands for another copy; it changes the item
        // after the dialog opened with the old one.
        MaintenancePlan other(app.dir());
        MaintenanceItem elsewhere = other.itemsOf(1).first();
        MaintenanceItem changed = elsewhere;
        changed.everyKm = 20000;
        QVERIFY(other.update(changed, elsewhere));
        typeInto(app, kItem, QStringLiteral("txtOgniKm"), QStringLiteral("10000"));
        // No to the question about the other copy's change.
        app.dialogs().queue(false);
        AppHarness::click(app.control(kItem, QStringLiteral("btnSalva")));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QVERIFY(app.dialogs().prompts()[0].defaultNo);
        QVERIFY(app.dialogs().prompts()[0].text.startsWith(
            QStringLiteral("Un'altra copia del programma ha modificato questa voce")));
        // The other copy's 20,000 km stays; the 10,000 typed in the dialog is not written.
        QCOMPARE(MaintenancePlan(app.dir()).itemsOf(1).first().everyKm, 20000);
    }

    // A card saved with a new km reading adds it once; a lower one is asked about and No keeps it
    // out of the log (the card itself is saved).
    void cardSave_addsItsReading() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(),
                                {ducato("AB123CD", {{F::Chilometri, "41.250 km"}, {F::Lettura, "01/12/2026"}})});
        app.openArea(kCard);
        AppHarness::click(app.control(kCard, QStringLiteral("cmdPrimo")));
        const auto saveWith = [&app](const QString& km, const QString& date) {
            app.control<QLineEdit>(kCard, F::controlName(F::Chilometri))->setText(km);
            app.control<QLineEdit>(kCard, F::controlName(F::Lettura))->setText(date);
            AppHarness::click(app.control(kCard, QStringLiteral("cmdSalva")));
        };
        // Values equal to those loaded add no reading.
        saveWith(QStringLiteral("41.250 km"), QStringLiteral("01/12/2026")); // as loaded: no reading
        QVERIFY(OdometerLog(app.dir()).readingsOf(1).isEmpty());
        saveWith(QStringLiteral("42.000 km"), QStringLiteral("05/12/2026"));
        // Saving the same new values twice adds the reading only once.
        saveWith(QStringLiteral("42.000 km"), QStringLiteral("05/12/2026"));
        QList<OdometerReading> readings = OdometerLog(app.dir()).readingsOf(1);
        QCOMPARE(readings.size(), 1);
        QCOMPARE(readings[0].km, qint64(42000));
        QCOMPARE(readings[0].date, QDate(2026, 12, 5));
        QCOMPARE(readings[0].source, OdometerReading::Source::Card);

        app.dialogs().queue(false);
        // 40,000 km is below the 42,000 km already logged, so the save asks first.
        saveWith(QStringLiteral("40000"), QStringLiteral("07/12/2026"));
        QCOMPARE(app.dialogs().prompts().size(), 5); // saved four times, then the question
        QVERIFY(app.dialogs().prompts()[4].defaultNo);
        QVERIFY(app.dialogs().prompts()[4].text.endsWith(QStringLiteral("?")));
        QCOMPARE(OdometerLog(app.dir()).readingsOf(1).size(), 1);
        // The km text is saved as typed, "40000", even though no reading was logged.
        QCOMPARE(fixtures::readVehicles(app.dir()).value(0)[F::Chilometri],
                 QStringLiteral("40000")); // the card itself is saved
    }

    // The deadline menu's new button: the fleet's due items, soonest first, printed as listed;
    // the window grows, Esc closes it and the button has the keyboard again.
    void dueList_fromTheMenu() {
        AppHarness app;
        // Card 1's bollo, 05/12/2026, is 5 days past.
        fixtures::writeVehicles(app.dir(), {ducato("AB123CD", {{F::ScadBollo, "05/12/2026"}}), ducato("EF456GH")});
        // Same readings as in the plan test: 100 km a day, 38,300 km on 10/12.
        addReading(app.dir(), 2, QDate(2026, 6, 10), 20000);
        addReading(app.dir(), 2, QDate(2026, 12, 10), 38300);
        MaintenancePlan plan(app.dir());
        // Due at 39,000 km: 700 km and 7 days left, circa 17/12/2026.
        plan.add(item(2, "Cambio olio", 15000, 12, QDate(2026, 3, 1), 24000)); // 700 km left
        // Due at 64,000 km or 01/03/2028, both beyond the leads.
        plan.add(item(2, "Freni", 40000, 24, QDate(2026, 3, 1), 24000));       // not due
        // Six months after 20/06/2026 is 20/12/2026, within the 30-day lead.
        plan.add(item(1, "Cambio gomme", 0, 6, QDate(2026, 6, 20), -1));       // in 10 days
        app.openArea(kMenu);
        QWidget* button = app.control(kMenu, QStringLiteral("btnManutenzioni"));
        // Focus on the button and Return on it, so the keyboard opens the list.
        button->setFocus();
        AppHarness::activate(app.screen(kMenu));
        AppHarness::press(button, Qt::Key_Return);
        QWidget* list = app.screen(kDueList);
        QVERIFY(list);
        auto* grid = app.control<QTableView>(kDueList, QStringLiteral("grdManutenzioni"));
        const QStringList expected{
            "AB123CD | Bollo | 05/12/2026 | scaduta da 5 giorni",
            "EF456GH | Cambio olio | circa 17/12/2026 | tra 7 giorni, tra 700 km",
            "AB123CD | Cambio gomme | 20/12/2026 | tra 10 giorni",
        };
        QCOMPARE(tableRows(grid), expected);

        AppHarness::click(app.control(kDueList, QStringLiteral("btnStampa")));
        // Printing makes one job, titled as the window.
        QCOMPARE(app.printing().jobs.size(), 1);
        QCOMPARE(app.printing().jobs[0].title, QStringLiteral("Manutenzioni in scadenza"));

        const QSize first = list->size();
        const QRect gridAt = grid->geometry();
        // The grid grows by as much as the window does and returns to its first geometry when the
        // window does.
        list->resize(first + QSize(300, 120));
        QCOMPARE(grid->size(), gridAt.size() + QSize(300, 120));
        list->resize(first);
        QCOMPARE(grid->geometry(), gridAt);

        AppHarness::activate(list);
        AppHarness::press(AppHarness::focused(), Qt::Key_Escape);
        QTRY_VERIFY(!app.screen(kDueList));
        AppHarness::activate(app.screen(kMenu));
        // After Esc closes the list, the button that opened it has the keyboard again.
        QCOMPARE(AppHarness::focused(), button);
    }
};

VESTRANO_TEST(MaintenanceScreensTest)
#include "maintenance_screens_test.moc"
