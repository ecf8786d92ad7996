/*
 * Checks that vehicles whose latest life state is sold or scrapped drop out of the due-deadlines
 * listing unless it is asked to include them, and that they are left out of the calendar export.
 * Each test builds its own Fleet in a temporary folder, writing the cards first and then their
 * life events through a FileStorage.
 */
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "calendar/calendar_export.h"
#include "calendar/deadline_calendar.h"
#include "history/vehicle_life.h"
#include "maintenance/due_command.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

using F = TSchedaVeicolo;

// Three cards whose road tax was due on 31/05/2026; the second one sold, the third scrapped and
// back in service.
struct Fleet {
    QTemporaryDir tmp;
    // The trailing separator lets callers append file names straight onto dir.
    QString dir = tmp.path() + u'/';
    Fleet() {
        QList<F> cards;
        for (const char* plate : {"AA111AA", "BB222BB", "CC333CC"})
            cards.append(fixtures::vehicle({{F::Tipo, "Auto"},
                                            {F::Marca, "Fiat"},
                                            {F::Modello, "Panda"},
                                            {F::Targa, QString::fromLatin1(plate)},
                                            {F::ScadBollo, "31/05/2026"}}));
        fixtures::writeVehicles(dir, cards);
        FileStorage storage(dir);
        VehicleLife::record(storage, {2, QStringLiteral("BB222BB"), VehicleState::Kind::Sold, QDate(2026, 4, 1), {}});
        VehicleLife::record(storage,
                            {3, QStringLiteral("CC333CC"), VehicleState::Kind::Scrapped, QDate(2026, 4, 1), {}});
        // Card 3's later event puts it back in service, so only card 2 counts as retired.
        VehicleLife::record(storage,
                            {3, QStringLiteral("CC333CC"), VehicleState::Kind::InService, QDate(2026, 4, 2), {}});
    }
};

} // namespace

class RetiredVehiclesTest : public QObject {
    Q_OBJECT
private slots:
    void due_leavesThemOutUnlessAsked_data() {
        QTest::addColumn<bool>("includeRetired");
        QTest::addColumn<QString>("lines");
        // Rows are tab separated, one per card and deadline, in card order; the run date of
        // 01/06/2026 falls one day after the road tax date.
        QTest::newRow("by default") << false << "AA111AA\tBollo\t31/05/2026\t\t-1\nCC333CC\tBollo\t31/05/2026\t\t-1\n";
        QTest::newRow("--includi-dismessi")
            << true
            << "AA111AA\tBollo\t31/05/2026\t\t-1\nBB222BB\tBollo\t31/05/2026\t\t-1\nCC333CC\tBollo\t31/05/2026\t\t-1\n";
    }
    void due_leavesThemOutUnlessAsked() {
        QFETCH(bool, includeRetired);
        QFETCH(QString, lines);
        Fleet fleet;
        QString out, errors;
        QTextStream outStream(&out), errorStream(&errors);
        // The exit code must be zero and the error stream empty before the output is compared.
        QCOMPARE(due_command::run(fleet.dir, QDate(2026, 6, 1), outStream, errorStream, includeRetired), 0);
        QCOMPARE(errors, QString());
        QCOMPARE(out, lines);
    }

    // The calendar keeps what is still to be dealt with: nothing of a vehicle that left the fleet.
    void calendar_leavesThemOut() {
        Fleet fleet;
        const QString target = fleet.dir + QStringLiteral("Scadenze.ics");
        QString message;
        QCOMPARE(calendar::exportToFile(fleet.dir, target, QDateTime(QDate(2026, 6, 1), QTime(9, 0)), message), 0);
        const QByteArray ics = fixtures::readFile(target);
        // Events are found by the uid built from card number and deadline kind, so the check does
        // not depend on how the event text is laid out.
        QVERIFY(ics.contains(calendar::uid(1, deadlines::Kind::Bollo).toLatin1()));
        QVERIFY(!ics.contains(calendar::uid(2, deadlines::Kind::Bollo).toLatin1()));
        QVERIFY(ics.contains(calendar::uid(3, deadlines::Kind::Bollo).toLatin1()));
    }
};

VESTRANO_TEST(RetiredVehiclesTest)
#include "retired_vehicles_test.moc"
