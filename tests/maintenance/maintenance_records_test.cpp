/*
 * Tests the maintenance records and logic with no screens: plan items stored per vehicle card, one
 * "done" service written across several files, and the fleet-wide list of due items. Before each
 * test, init() writes two vehicle cards into a temporary data folder. cleanup() empties that
 * folder again, because the folder is shared by every test in the class. The tests store items and
 * readings through MaintenancePlan and OdometerLog, then check what maintenance_done::recordDone
 * and due_maintenance::collectDue return and what they leave on disk. A change made by another
 * copy is imitated by keeping an item or card as it was loaded and handing it back after the
 * stored one has moved on.
 */
#include "support/test_registry.h"

#include "support/cost_fixtures.h"
#include "support/record_fixtures.h"

#include "costs/cost_file.h"
#include "maintenance/due_maintenance.h"
#include "maintenance/maintenance_done.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_log.h"
#include "maintenance/ready_items.h"
#include "maintenance/service_log.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using V = TSchedaVeicolo;

// Builds a reading from card id, date and km only; every other field keeps the default of
// OdometerReading.
OdometerReading reading(qint64 cardId, const QDate& date, qint64 km) {
    OdometerReading r;
    r.cardId = cardId;
    r.date = date;
    r.km = km;
    return r;
}

// Leads of 30 days and 1000 km decide which items collectDue lists: an item shows once its date is
// within 30 days or its km within 1000 km. The stored plate "VECCHIA" belongs to no card, so the
// plates AA111AA and BB222BB expected in collectDue rows can only come from the cards themselves.
MaintenanceItem item(qint64 cardId, const QString& name, int everyKm, int everyMonths, const QDate& lastDate,
                     qint64 lastKm) {
    MaintenanceItem i;
    i.cardId = cardId;
    i.plate = QStringLiteral("VECCHIA");
    i.name = name;
    i.everyKm = everyKm;
    i.everyMonths = everyMonths;
    i.leadDays = 30;
    i.leadKm = 1000;
    i.lastDate = lastDate;
    i.lastKm = lastKm;
    return i;
}

} // namespace

// One object runs every slot, so m_dir and the files written into it persist from test to test;
// init() and cleanup() reset them.
class MaintenanceRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // Card 1 is AA111AA, with its revisione due 10/06/2026. Card 2 is BB222BB, with its bollo due
    // 31/05/2026 and its assicurazione due 31/12/2026. The tests refer to the cards by these ids,
    // in file order.
    void init() {
        QVERIFY(m_dir.isValid());
        // The trailing slash lets file names be appended directly, as cleanup() does.
        m_data = m_dir.path() + u'/';
        fixtures::writeVehicles(m_data, {fixtures::vehicle({{V::Targa, QStringLiteral("AA111AA")},
                                                            {V::Tipo, QStringLiteral("Autovettura")},
                                                            {V::Marca, QStringLiteral("Fiat")},
                                                            {V::ScadRevisione, QStringLiteral("10/06/2026")}}),
                                         fixtures::vehicle({{V::Targa, QStringLiteral("BB222BB")},
                                                            {V::ScadBollo, QStringLiteral("31/05/2026")},
                                                            {V::ScadAssicurazione, QStringLiteral("31/12/2026")}})});
    }
    // Hidden files are removed as well, so no record left by one test can be read by the next.
    void cleanup() {
        for (const QString& name : QDir(m_data).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(m_data + name);
    }

    // Every field goes to the disk and back; an update over an item another copy changed is refused.
    void planKeepsItemsAndRefusesChangesMadeElsewhere() {
        MaintenancePlan plan(m_data);
        MaintenanceItem a = ready_items::makeItem(*ready_items::find(QStringLiteral("revisione")), 1,
                                                  QStringLiteral("AA111AA"));
        // A leap day checks that dates survive encoding to the file and back.
        a.lastDate = QDate(2024, 2, 29);
        a.sinceStart = true;
        a.id = plan.add(a);
        // The accented name checks that non-ASCII text survives the encoding.
        MaintenanceItem b = item(2, QStringLiteral("Catene da neve è"), 0, 12, QDate(2026, 1, 1), 42);
        b.id = plan.add(b);
        QCOMPARE(a.id, qint64(1));
        QCOMPARE(plan.itemsOf(1).size(), 1);
        const MaintenanceItem back = plan.itemsOf(1).first();
        // Comparing encode() covers every stored field at once, not only the few checked below.
        QCOMPARE(back.encode(), a.encode());
        QCOMPARE(back.cardDeadline, CardDeadline::Revisione);
        // firstMonths 48 and the Revisione deadline come from the ready-made entry, not from
        // anything set here.
        QCOMPARE(back.firstMonths, 48);
        QVERIFY(back.sinceStart);
        QCOMPARE(plan.itemsOf(2).first().name, QStringLiteral("Catene da neve è"));

        MaintenanceItem mine = back;
        mine.leadDays = 60;
        MaintenanceItem theirs = back;
        theirs.everyMonths = 12;
        // update takes the new item and the version it was based on, and succeeds only while the
        // stored item still equals that base.
        QVERIFY(plan.update(theirs, back));
        // mine was also based on back, but the stored item is now theirs, so this update is
        // refused and everyMonths stays 12 instead of taking the lead of 60.
        QVERIFY(!plan.update(mine, back));
        QCOMPARE(plan.itemAt(1)->everyMonths, 12);
        QVERIFY(plan.remove(*plan.itemAt(1)));
        QVERIFY(plan.itemsOf(1).isEmpty());
        // itemsOf leaves out flagged items, but itemAt still finds them by id.
        QVERIFY(plan.itemAt(1)->removed); // flagged, still there
        // Only two items were added, so id 3 was never given out.
        QVERIFY(!plan.itemAt(3));
    }

    // "Fatto" on the revisione: item, service, reading, cost entry of that year and the card's date.
    void doneRecordsEverythingAndMovesTheCard() {
        MaintenancePlan plan(m_data);
        MaintenanceItem revisione = ready_items::makeItem(*ready_items::find(QStringLiteral("Revisione")), 1,
                                                          QStringLiteral("AA111AA"));
        revisione.id = plan.add(revisione);

        maintenance_done::Request r;
        r.item = revisione;
        r.date = QDate(2026, 6, 8);
        r.km = 45000;
        r.amount = QStringLiteral("79,02");
        r.note = QStringLiteral("Centro Rossi");
        // A valid next card date asks recordDone to move the card's revisione date as well.
        r.nextCardDate = QDate(2028, 6, 8);
        // The card as it was read; recordDone compares it with the file to detect a change made by
        // another copy.
        r.cardAsLoaded = fixtures::readVehicles(m_data).first();
        const maintenance_done::Outcome out = maintenance_done::recordDone(m_data, r);
        QCOMPARE(out.result, maintenance_done::Result::Done);
        QVERIFY(out.cardMoved);

        const MaintenanceItem stored = *plan.itemAt(revisione.id);
        QCOMPARE(stored.lastDate, QDate(2026, 6, 8));
        QCOMPARE(stored.lastKm, qint64(45000));
        // The card keeps the new date as dd/MM/yyyy text.
        QCOMPARE(fixtures::readVehicles(m_data).first()[V::ScadRevisione], QStringLiteral("08/06/2028"));

        // The cost goes into the cost file of the service date's year, 2026.
        const QList<TSchedaCosto> costs = fixtures::readCosts(CostFile::pathFor(m_data, QStringLiteral("2026")));
        QCOMPARE(costs.size(), 1);
        QCOMPARE(costs[0][TSchedaCosto::Causale], QStringLiteral("Revisione"));
        QCOMPARE(costs[0][TSchedaCosto::Importo], QStringLiteral("79,02"));
        QCOMPARE(costs[0][TSchedaCosto::Data], QStringLiteral("08/06/2026"));
        QCOMPARE(costs[0][TSchedaCosto::Mese], QStringLiteral("Giugno"));
        QCOMPARE(costs[0][TSchedaCosto::Targa], QStringLiteral("AA111AA"));
        QCOMPARE(costs[0][TSchedaCosto::Veicolo], QStringLiteral("Autovettura"));
        QCOMPARE(costs[0][TSchedaCosto::Saldato], TSchedaCosto::paid());

        const QList<ServiceRecord> services = ServiceLog(m_data).servicesOf(1);
        QCOMPARE(services.size(), 1);
        QCOMPARE(services[0].costYear, 2026);
        // The service record points to its cost entry by year and position, as returned in the
        // outcome.
        QCOMPARE(services[0].costPosition, out.costPosition);
        QCOMPARE(services[0].note, QStringLiteral("Centro Rossi"));
        const QList<OdometerReading> km = OdometerLog(m_data).readingsOf(1);
        QCOMPARE(km.size(), 1);
        QCOMPARE(km[0].source, OdometerReading::Source::Service);

        // The item as loaded before is now stale: nothing more is written (the card is checked first).
        QCOMPARE(maintenance_done::recordDone(m_data, r).result, maintenance_done::Result::CardChangedElsewhere);
        // With no next card date, the card is left alone and its check is not made, so the stale
        // item is what refuses the request.
        r.nextCardDate = QDate();
        QCOMPARE(maintenance_done::recordDone(m_data, r).result, maintenance_done::Result::ItemChangedElsewhere);
        // Neither refused call added a second service.
        QCOMPARE(ServiceLog(m_data).servicesOf(1).size(), 1);
    }

    // Each row refuses for one reason only: a changed card with an empty amount, or an unchanged
    // card with an unreadable amount.
    void doneWritesNothingWhenRefused_data() {
        QTest::addColumn<bool>("cardChanged");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("result");
        QTest::newRow("card changed elsewhere")
            << true << QString() << int(maintenance_done::Result::CardChangedElsewhere);
        QTest::newRow("amount unreadable")
            << false << QStringLiteral("12 euro") << int(maintenance_done::Result::AmountUnreadable);
    }
    void doneWritesNothingWhenRefused() {
        QFETCH(bool, cardChanged);
        QFETCH(QString, amount);
        MaintenancePlan plan(m_data);
        MaintenanceItem revisione = ready_items::makeItem(*ready_items::find(QStringLiteral("Revisione")), 1,
                                                          QStringLiteral("AA111AA"));
        revisione.id = plan.add(revisione);
        maintenance_done::Request r;
        r.item = revisione;
        r.date = QDate(2026, 6, 8);
        r.km = 45000;
        r.amount = amount;
        r.nextCardDate = QDate(2028, 6, 8);
        r.cardAsLoaded = fixtures::readVehicles(m_data).first();
        // Editing the loaded copy makes it differ from the file, just as if another copy had saved
        // the card after it was read.
        if (cardChanged)
            (*r.cardAsLoaded)[V::Note] = QStringLiteral("as another copy saw it before");
        QTEST(int(maintenance_done::recordDone(m_data, r).result), "result");
        // Refused means nothing written: the item is unchanged, neither log file was created, and
        // the card keeps init's date.
        QCOMPARE(plan.itemAt(revisione.id)->encode(), revisione.encode());
        QVERIFY(!QFile::exists(ServiceLog(m_data).path()));
        QVERIFY(!QFile::exists(OdometerLog(m_data).path()));
        QCOMPARE(fixtures::readVehicles(m_data).first()[V::ScadRevisione], QStringLiteral("10/06/2026"));
    }

    // The whole fleet, soonest first, with the card's plate of today and the card deadlines on request.
    void collectDueListsTheFleetSoonestFirst() {
        OdometerLog log(m_data);
        // Card 1 rises 10,000 km over the 100 days from 01/01 to 11/04, which gives 100 km a day.
        log.add(reading(1, QDate(2026, 1, 1), 10000));
        log.add(reading(1, QDate(2026, 4, 11), 20000));
        log.add(reading(2, QDate(2026, 4, 11), 5000));
        MaintenancePlan plan(m_data);
        // The item is due at 26,000 km, which is 6,000 km past 11/04 and therefore 60 days on:
        // 10/06. On 01/06, 51 days past 11/04, the projection is 25,100 km, leaving 900 km, within
        // the 1000 km lead.
        plan.add(item(1, QStringLiteral("Tagliando"), 16000, 0, QDate(), 10000)); // projected 10/06, 900 km left
        // Six months after 15/11/2025 is 15/05/2026, which is 17 days before 01/06.
        plan.add(item(2, QStringLiteral("Cambio gomme"), 0, 6, QDate(2025, 11, 15), -1));     // 15/05: overdue
        // 60 months from 2024 is 2029, and card 2 is at 5,000 km of 120,000, so this item shows
        // only with options.everything.
        plan.add(item(2, QStringLiteral("Distribuzione"), 120000, 60, QDate(2024, 1, 1), 0)); // far
        // The removed item is long overdue but must never be listed, not even with everything.
        MaintenanceItem gone = item(1, QStringLiteral("Rimossa"), 0, 1, QDate(2020, 1, 1), -1);
        gone.removed = true;
        plan.add(gone);
        // With a card deadline the item takes its date from the card (10/06/2026, 9 days away)
        // instead of from its own months.
        MaintenanceItem revisione = item(1, QStringLiteral("Revisione"), 0, 24, QDate(), -1);
        revisione.cardDeadline = CardDeadline::Revisione; // the card's 10/06/2026
        plan.add(revisione);

        const QDate today(2026, 6, 1);
        QList<DueMaintenanceRow> rows = due_maintenance::collectDue(m_data, today);
        QStringList seen;
        for (const DueMaintenanceRow& row : rows)
            seen.append(row.plate + u' ' + row.item + u' ' + row.dueDate.toString(Qt::ISODate));
        // Tagliando and Revisione both fall on 10/06; the expected order puts Tagliando first.
        QCOMPARE(seen, (QStringList{QStringLiteral("BB222BB Cambio gomme 2026-05-15"),
                                    QStringLiteral("AA111AA Tagliando 2026-06-10"),
                                    QStringLiteral("AA111AA Revisione 2026-06-10")}));
        QVERIFY(rows[0].overdue);
        QVERIFY(rows[1].projected);
        QCOMPARE(rows[1].kmLeft.value_or(-1), qint64(900));
        QCOMPARE(due_maintenance::remainingText(rows[1]), QStringLiteral("tra 9 giorni, tra 900 km"));
        QCOMPARE(due_maintenance::remainingText(rows[0]), QStringLiteral("scaduta da 17 giorni"));

        due_maintenance::Options options;
        options.cardDeadlines = true;
        rows = due_maintenance::collectDue(m_data, today, options);
        // Card 2's bollo, 31/05, is one day past. Card 1's revisione is not added again next to
        // the plan item that covers it, and the assicurazione on 31/12 is beyond the 30-day lead.
        QCOMPARE(rows.size(), 4); // + the bollo; the revisione stays once, the assicurazione is far
        QCOMPARE(rows[1].item, QStringLiteral("Bollo"));
        // Rows taken from card deadlines carry item id 0, since no plan item stands behind them.
        QCOMPARE(rows[1].itemId, qint64(0));
        QCOMPARE(rows[1].daysLeft.value_or(0), qint64(-1));
        options.everything = true;
        // With everything, Distribuzione and card 2's assicurazione join: the four plan items not
        // removed plus two card deadlines make 6.
        QCOMPARE(due_maintenance::collectDue(m_data, today, options).size(), 6);
    }

    // Damaged records (garbage, lengths past their field, a cut last record) are passed over; the
    // sound ones around them still count.
    void collectDuePassesOverDamagedRecords() {
        OdometerLog log(m_data);
        log.add(reading(1, QDate(2026, 1, 1), 10000));
        MaintenancePlan plan(m_data);
        // Due at 11,000 km with the only reading at 10,000 km: 1000 km left, exactly the lead.
        plan.add(item(1, QStringLiteral("Cambio olio"), 1000, 0, QDate(), 10000)); // 1,000 km left: within its lead
        QFile readings(log.path());
        QVERIFY(readings.open(QIODevice::Append));
        // Every damaged record appended to the readings file is exactly one record long except the
        // last, so the reader meets whole bad records and then a short tail.
        QByteArray garbage(OdometerReading::layout().recordSize(), '\xff');
        readings.write(garbage);
        readings.write(QByteArray(OdometerReading::layout().recordSize(), '\0'));
        // Fewer bytes than a record, at the end of the file.
        readings.write("\x05"
                       "12"); // a record cut short
        readings.close();
        QFile items(plan.path());
        QVERIFY(items.open(QIODevice::Append));
        // Two whole records of filler bytes appended after the single sound item.
        items.write(QByteArray(MaintenanceItem::layout().recordSize(), '\xff'));
        items.write(QByteArray(MaintenanceItem::layout().recordSize(), '7'));
        items.close();

        const QList<DueMaintenanceRow> rows = due_maintenance::collectDue(m_data, QDate(2026, 6, 1));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].item, QStringLiteral("Cambio olio"));
        QCOMPARE(rows[0].kmLeft.value_or(0), qint64(1000));
        // Reading the log directly also skips the appended bytes, leaving the one sound reading.
        QCOMPARE(log.readingsOf(1).size(), 1);
    }

private:
    // Lives as long as the test object, so every slot shares the same folder.
    QTemporaryDir m_dir;
    QString m_data;
};

VESTRANO_TEST(MaintenanceRecordsTest)
#include "maintenance_records_test.moc"
