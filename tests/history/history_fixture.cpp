/*
 * Builds a test data folder with two vehicle cards, card 2 carrying kPlate, and one cost register
 * per year from kFirstYear to kLastYear. In each register every third entry belongs to card 2 and
 * the rest carry other plates. As each entry is written, its amount is added to Expected in
 * integer ten-thousandths of a euro, so tests can check the program's sums against figures that
 * never pass through its parser.
 */
#include "history_fixture.h"

#include "support/cost_fixtures.h"
#include "support/record_fixtures.h"

#include "vehicles/vehicle_record.h"

#include <QRandomGenerator>

namespace history_fixture {

Expected writeFleet(const QString& dir, int entriesPerYear) {
    using F = TSchedaVeicolo;
    TSchedaVeicolo other = fixtures::vehicle(QStringLiteral("1"));
    other[F::Targa] = QStringLiteral("ZZ999ZZ");
    TSchedaVeicolo car = fixtures::vehicle(QStringLiteral("2"));
    car[F::Targa] = kPlate;
    fixtures::writeVehicles(dir, {other, car});

    // The plate as people typed it over the years, and plates that only look alike.
    const QStringList ours{kPlate, QStringLiteral("ab 123 cd"), QStringLiteral(" AB123cd")};
    const QStringList theirs{QStringLiteral("ZZ999ZZ"), QStringLiteral("AB123CDX"), QStringLiteral("XAB123CD"),
                             QString()};
    const QStringList reasons{QStringLiteral("Bollo"), QStringLiteral("bollo"), QStringLiteral("Carburante"),
                              QStringLiteral("Tagliando"), QString()};
    // A fixed seed gives the same amounts on every run, so a failure can be repeated.
    QRandomGenerator random(29);
    Expected expected;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        QList<fixtures::DatedCost> entries;
        for (int i = 0; i < entriesPerYear; ++i) {
            const bool mine = i % 3 == 0;
            // Each amount has two to four decimals, and units scales the fraction to four places:
            // whole 12 with three decimals and fraction 45 gives the text 12,045 and 120450 units.
            const int decimals = 2 + int(random.bounded(3));
            const int scale = decimals == 2 ? 100 : decimals == 3 ? 1000 : 10000;
            const qint64 whole = random.bounded(5000);
            const qint64 fraction = random.bounded(scale);
            const qint64 units = whole * 10000 + fraction * (10000 / scale);
            fixtures::DatedCost e;
            // The day stays at 28 or below, so every month yields a valid date.
            e.date = QDate(year, 1 + i % 12, 1 + i % 28).toString(QStringLiteral("dd/MM/yyyy"));
            e.amount = QString::number(whole) + u',' +
                       QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
            e.plate = mine ? ours[i % ours.size()] : theirs[i % theirs.size()];
            e.reason = reasons[i % reasons.size()];
            const RecordId id = i + 1;
            // The first entry of card 2 in kLastYear - 1 is i = 0, so voidedId is 1; the zero
            // check keeps the void to that one entry.
            if (mine && year == kLastYear - 1 && expected.voidedId == 0) {
                expected.voidedId = id;
                ++expected.voided;
            } else if (mine && year == kFirstYear && i == 9) {
                e.amount = QStringLiteral("12,3,4");
                ++expected.unreadable;
            } else if (mine) {
                expected.total += units;
                expected.byYear[year] += units;
                expected.byReason[e.reason.toLower()] += units;
                ++expected.countByYear[year];
            }
            entries.append(e);
        }
        fixtures::writeDatedCosts(dir + QString::number(year) + QStringLiteral(".eur"), entries);
    }
    return expected;
}

} // namespace history_fixture
