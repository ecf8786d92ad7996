/*
 * Tests the exact money type and the per-vehicle cost summary. It covers reading and showing
 * amounts, totals over five years of registers for one plate checked against the fixture's own
 * sums, going on past a register that fails, and cost per kilometre and fuel consumption worked
 * out from readings and fill-ups. The summary reads through a Storage, so a wrapper storage can
 * make one year fail while every other call reaches the real folder.
 */
#include "history_fixture.h"
#include "support/test_registry.h"

#include "fuel/fuel_entry.h"
#include "maintenance/odometer_reading.h"
#include "storage/file_storage.h"
#include "vehicle_history/money.h"
#include "vehicle_history/vehicle_costs.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using history_fixture::Expected;

// Builds a Money from ten-thousandths of a euro, the unit Expected uses; 5000 reads 0,50.
Money units(qint64 tenThousandths) {
    return Money::fromUnits(tenThousandths);
}

// The data folder, but one year's register fails as a damaged disk or a lost server makes it fail.
class OneYearFails : public Storage {
public:
    OneYearFails(const QString& dir, int year) : m_files(dir), m_year(year) {}
    std::unique_ptr<RecordStore> vehicles(Open open) override { return m_files.vehicles(open); }
    // Only the chosen year's register throws RecordFileError; every other call is handed to the
    // wrapped FileStorage unchanged.
    std::unique_ptr<RecordStore> costYear(int year, Open open) override {
        if (year == m_year)
            throw RecordFileError("read failed");
        return m_files.costYear(year, open);
    }
    QString describeVehicles() const override { return m_files.describeVehicles(); }
    QString describeCostYear(int year) const override { return m_files.describeCostYear(year); }
    QList<int> costYears() override { return m_files.costYears(); }
    std::unique_ptr<RecordStore> records(const QString& name, const RecordLayout& layout, Open open) override {
        return m_files.records(name, layout, open);
    }
    BlobStore& photos() override { return m_files.photos(); }
    BlobStore& documents() override { return m_files.documents(); }
    QString describe() const override { return m_files.describe(); }
    WholeFileStore& passwordStore() override { return m_files.passwordStore(); }
    QByteArray changeMark() override { return m_files.changeMark(); }
    bool changedSince(const QByteArray& mark) override { return m_files.changedSince(mark); }

private:
    FileStorage m_files;
    int m_year;
};

OdometerReading reading(const QDate& date, qint64 km) {
    OdometerReading r;
    r.date = date;
    r.km = km;
    return r;
}

FuelEntry fill(const QDate& date, qint64 km, double litres, bool full) {
    FuelEntry f;
    f.date = date;
    f.km = km;
    f.litres = litres;
    f.full = full;
    return f;
}

} // namespace

class VehicleCostsTest : public QObject {
    Q_OBJECT
private slots:
    // Rows with an empty shown value must be refused. The fifth decimal rounds half up to four
    // places: 0,00005 is half a unit and becomes 0,0001, while 2,99994 stays 2,9999. Whole amounts
    // and single decimals are shown with two decimals, so 12 becomes 12,00.
    void money_readsTheRegistersAmountsExactly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // empty: not an amount
        QTest::newRow("whole") << "12"
                               << "12,00";
        QTest::newRow("two decimals") << "1234,50"
                                      << "1234,50";
        QTest::newRow("four decimals") << "1,2345"
                                       << "1,2345";
        QTest::newRow("comma first") << ",5"
                                     << "0,50";
        QTest::newRow("blanks around") << " 7,25 "
                                       << "7,25";
        QTest::newRow("a fifth decimal rounds half up") << "0,00005"
                                                        << "0,0001";
        QTest::newRow("a fifth decimal below half") << "2,99994"
                                                    << "2,9999";
        QTest::newRow("fifteen digits") << "999999999999999"
                                        << "999999999999999,00";
        QTest::newRow("sixteen digits") << "1000000000000000"
                                        << "";
        QTest::newRow("a thousands point") << "1.000"
                                           << "";
        QTest::newRow("two commas") << "12,3,4"
                                    << "";
        QTest::newRow("a sign") << "-5"
                                << "";
        QTest::newRow("blank") << "  "
                               << "";
    }
    void money_readsTheRegistersAmountsExactly() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // A value must exist exactly when the row gives a shown text.
        const std::optional<Money> m = Money::read(text);
        QCOMPARE(m.has_value(), !shown.isEmpty());
        if (m)
            QCOMPARE(m->text(), shown);
    }

    // Ten thousand times 0,1 is 1000 exactly; in doubles it is not.
    void money_sumsWithoutDrift() {
        Money sum;
        for (int i = 0; i < 10000; ++i)
            sum += *Money::read(QStringLiteral("0,1"));
        QCOMPARE(sum.text(), QStringLiteral("1000,00"));
        // readable groups thousands with points and keeps all four decimals when they are used;
        // 5000 units shows only two.
        QCOMPARE(units(12345678'9012).readable(), QStringLiteral("12.345.678,9012"));
        QCOMPARE(units(5000).readable(), QStringLiteral("0,50"));
    }

    // Every entry of the plate in five registers, however the plate was typed, against totals
    // worked out apart as the entries were written; a voided entry and an unreadable amount are
    // listed apart and counted nowhere.
    void collect_totalsEqualAnIndependentSum() {
        QTemporaryDir dir;
        const QString data = dir.path() + u'/';
        // With the default of 300 entries per year, each year holds 100 entries of card 2.
        const Expected expected = history_fixture::writeFleet(data);
        FileStorage storage(data);
        const int voidedYear = history_fixture::kLastYear - 1;
        // collect asks this for each entry, and only entry voidedId of kLastYear - 1 answers true.
        const auto isVoided = [&](int year, RecordId id) { return year == voidedYear && id == expected.voidedId; };

        // The plate is asked in a different case and spacing from kPlate, so the match must ignore
        // both.
        const vehicle_costs::Costs costs = vehicle_costs::collect(storage, QStringLiteral("ab 123 Cd"),
                                                                  history_fixture::kLastYear, isVoided);

        QCOMPARE(costs.total, units(expected.total));
        QCOMPARE(costs.thisYear, units(expected.byYear.value(history_fixture::kLastYear)));
        // There must be one YearTotal per register from 2022 to 2026, five in all.
        QCOMPARE(int(costs.years.size()), history_fixture::kLastYear - history_fixture::kFirstYear + 1);
        Money reasonsOfYears;
        for (const vehicle_costs::YearTotal& y : costs.years) {
            QCOMPARE(y.total, units(expected.byYear.value(y.year)));
            QCOMPARE(y.count, expected.countByYear.value(y.year));
            Money sum;
            for (const vehicle_costs::ReasonTotal& r : y.reasons)
                sum += r.total;
            // Within a year the per-reason totals must add back to the year total, so no entry
            // falls outside every reason.
            QCOMPARE(sum, y.total);
        }
        QCOMPARE(int(costs.reasons.size()), expected.byReason.size());
        // Reasons are compared in lower case because the fixture summed Bollo and bollo together.
        for (const vehicle_costs::ReasonTotal& r : costs.reasons)
            QCOMPARE(r.total, units(expected.byReason.value(r.reason.toLower())));
        QCOMPARE(int(costs.voided.size()), expected.voided);
        QCOMPARE(costs.voided.front().year, voidedYear);
        QCOMPARE(int(costs.unreadable.size()), expected.unreadable);
        QVERIFY(costs.failedYears.isEmpty());
        // Nothing was created by looking.
        QVERIFY(!QFile::exists(data + QStringLiteral("2021.eur")));
    }

    // A register that cannot be read does not stop the others, and is named.
    void collect_goesOnPastARegisterThatCannotBeRead() {
        QTemporaryDir dir;
        const QString data = dir.path() + u'/';
        // 30 entries per year keep this run small, and the fixture still voids and spoils entries
        // in the same years.
        const Expected expected = history_fixture::writeFleet(data, 30);
        OneYearFails storage(data, 2023);
        const auto isVoided = [&](int year, RecordId id) {
            return year == history_fixture::kLastYear - 1 && id == expected.voidedId;
        };

        const vehicle_costs::Costs costs = vehicle_costs::collect(storage, history_fixture::kPlate, 2026, isVoided);

        QCOMPARE(costs.failedYears, QList<int>{2023});
        // The total is the fixture's total without 2023, so the other four registers were all read
        // and summed.
        QCOMPARE(costs.total, units(expected.total - expected.byYear.value(2023)));
    }

    void collect_anEmptyPlateFindsNothing() {
        QTemporaryDir dir;
        const QString data = dir.path() + u'/';
        history_fixture::writeFleet(data, 30);
        FileStorage storage(data);
        // A plate of blanks must match no entry, even though the fixture writes entries whose
        // plate is empty.
        const vehicle_costs::Costs costs = vehicle_costs::collect(storage, QStringLiteral("  "), 2026);
        QVERIFY(costs.entries.empty());
        QVERIFY(costs.total.isZero());
    }

    void perKm_coversTheStretchTheReadingsCover() {
        // The costs are built by hand, with only date and amount set.
        vehicle_costs::Costs costs;
        for (const auto& [date, amount] :
             {std::pair{QDate(2025, 1, 10), "100,00"}, std::pair{QDate(2025, 6, 1), "50,00"},
              std::pair{QDate(2026, 3, 1), "900,00"}}) {
            vehicle_costs::Entry e;
            e.date = date;
            e.amount = *Money::read(QString::fromLatin1(amount));
            costs.entries.push_back(e);
        }
        // Out of order, as a log may hold them after an import.
        const auto k = vehicle_costs::perKm(costs,
                                            {reading(QDate(2025, 12, 31), 21000), reading(QDate(2025, 1, 1), 20000),
                                             reading(QDate(2025, 7, 1), 20500)});
        // After sorting, the readings run from 01/01/2025 at 20000 km to 31/12/2025 at 21000 km,
        // which is 1000 km. Costs dated inside that stretch are 100,00 and 50,00, so 150,00, while
        // the 900,00 of 2026 lies outside it. 150 / 1000 gives 0,15 per km.
        QVERIFY(k);
        QCOMPARE(k->km, 1000);
        QCOMPARE(k->costs.text(), QStringLiteral("150,00"));
        QCOMPARE(k->perKm, 0.15);
        // The cost per km is shown with the euro sign and four decimals.
        QCOMPARE(vehicle_costs::perKmText(k->perKm), QStringLiteral("€ 0,1500"));

        // One reading spans no stretch, and two readings at the same km give zero km; both yield
        // no result.
        QVERIFY(!vehicle_costs::perKm(costs, {reading(QDate(2025, 1, 1), 20000)}));
        QVERIFY(!vehicle_costs::perKm(costs, {reading(QDate(2025, 1, 1), 20000), reading(QDate(2025, 2, 1), 20000)}));
    }

    void consumption_takesTheLitresBetweenTheFirstAndLastFullTank() {
        const QList<FuelEntry> fills{
            fill(QDate(2025, 1, 1), 10000, 40, true), fill(QDate(2025, 1, 10), 10300, 10, false),
            fill(QDate(2025, 1, 20), 10600, 30, true), fill(QDate(2025, 2, 1), 11000, 20, false)};
        // The first full tank is at 10000 km and the last at 10600 km, so the stretch is 600 km.
        // The litres after the first full tank, up to and including the last, are 10 + 30 = 40,
        // giving 40 / 6 litres per 100 km. The fill after the last full tank is left out of the
        // litres, but fillUps counts all four entries.
        const auto c = vehicle_costs::consumption(fills);
        QVERIFY(c);
        QCOMPARE(c->km, 600);
        QCOMPARE(c->litres, 40.0);
        QCOMPARE(c->fillUps, 4);
        QVERIFY(qAbs(c->litresPer100Km - 40.0 / 6.0) < 1e-9);
        // A single full tank closes no stretch, so there is no figure.
        QVERIFY(!vehicle_costs::consumption({fill(QDate(2025, 1, 1), 10000, 40, true)}));
    }
};

VESTRANO_TEST(VehicleCostsTest)
#include "vehicle_costs_test.moc"
