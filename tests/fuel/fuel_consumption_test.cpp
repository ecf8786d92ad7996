/*
 * Checks the fuel figures: inTravelOrder sorts fill-ups, and litresPer100Km gives each one an
 * optional figure measured between full tanks. check judges a new entry against the stored
 * history, and warningText words its doubt. The helpers build entries from short "day km litres
 * F|P" strings and render figures as two decimals or "-". The worked numbers in the row names
 * follow from litres over km travelled times 100.
 */
#include "support/test_registry.h"

#include "fuel/fuel_consumption.h"

#include <QTest>

namespace {

using fuel_consumption::Doubt;

// "d km litres F|P" per fill-up, days counted from 1 March 2026.
QList<FuelEntry> fillUps(const QStringList& lines) {
    // Every entry belongs to vehicle card 1 and is numbered from 1 in list order.
    QList<FuelEntry> entries;
    for (const QString& line : lines) {
        const QStringList p = line.split(u' ');
        FuelEntry e;
        e.cardId = 1;
        e.date = QDate(2026, 3, 1).addDays(p[0].toInt());
        e.km = p[1].toLongLong();
        e.litres = p[2].toDouble();
        // Anything other than "F" is a partial fill.
        e.full = p[3] == QLatin1String("F");
        e.position = entries.size() + 1;
        entries.append(e);
    }
    return entries;
}

QString figuresText(const QList<std::optional<double>>& figures) {
    QStringList out;
    for (const auto& f : figures)
        out.append(f ? QString::number(*f, 'f', 2) : QStringLiteral("-"));
    return out.join(u' ');
}

} // namespace

class FuelConsumptionTest : public QObject {
    Q_OBJECT
private slots:
    void figures_betweenFullTanks_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("figures");
        QTest::newRow("first fill gives none") << QStringList{"0 1000 40 F"} << "-";
        // 35 l over 500 km gives 7.00, then 42 l over 700 km gives 6.00.
        QTest::newRow("full to full") << QStringList{"0 1000 40 F", "7 1500 35 F", "14 2200 42 F"} << "- 7.00 6.00";
        QTest::newRow("partials summed into the next full")
            << QStringList{"0 1000 40 F", "3 1200 10 P", "5 1400 15 P", "9 1800 23 F"} << "- - - 6.00";
        QTest::newRow("partials before the first full are no start")
            << QStringList{"0 800 20 P", "2 1000 40 F", "7 1500 30 F"} << "- - 6.00";
        QTest::newRow("km backwards: no figure, next stretch from there")
            << QStringList{"0 1000 40 F", "7 900 35 F", "14 1400 30 F"} << "- - 6.00";
        QTest::newRow("same km: no figure") << QStringList{"0 1000 40 F", "1 1000 5 F"} << "- -";
        // The zero-litre entry gets no figure and is passed over, so the stretch is 1000 to 1500:
        // 30 l over 500 km = 6.00.
        QTest::newRow("zero litres is no fill-up")
            << QStringList{"0 1000 40 F", "3 1200 0 F", "7 1500 30 F"} << "- - 6.00";
        QTest::newRow("travel order, not file order")
            << QStringList{"7 1500 35 F", "0 1000 40 F"} << "- 7.00"; // listed as travelled: 1000, then 1500
    }
    void figures_betweenFullTanks() {
        QFETCH(QStringList, entries);
        QFETCH(QString, figures);
        const QList<FuelEntry> ordered = fuel_consumption::inTravelOrder(fillUps(entries));
        QCOMPARE(figuresText(fuel_consumption::litresPer100Km(ordered)), figures);
    }

    void check_flagsUnlikelyFillUps_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("warning");
        // History: 6 l/100 km over three stretches.
        QTest::newRow("usual") << "40 3400 36 F" << int(Doubt::Kind::None) << "";
        QTest::newRow("partial fill gives no figure") << "40 3400 5 P" << int(Doubt::Kind::None) << "";
        // 60 l over 600 km is 10; 20 l over 600 km is 3.33, written "3,3" with a comma and one
        // decimal.
        QTest::newRow("far above usual")
            << "40 3400 60 F" << int(Doubt::Kind::FarFromUsual)
            << "Il consumo risulta di 10 l/100 km, lontano dal solito 6 l/100 km di questo veicolo.";
        QTest::newRow("far below usual") << "40 3400 20 F" << int(Doubt::Kind::FarFromUsual)
                                         << "Il consumo risulta di 3,3 l/100 km, lontano dal solito 6 l/100 km di "
                                            "questo veicolo.";
        // 2800 km equals the last stored fill-up, 30 days after 1 March, which is 31/03/2026.
        QTest::newRow("km not past the previous fill-up")
            << "40 2800 30 F" << int(Doubt::Kind::KmNotPastEarlier)
            << "I km indicati non superano quelli del rifornimento del 31/03/2026 (2.800 km).";
        // Day 15 is 16/03, yet 2500 km is not below the fill-up of 21/03 at 2200 km. The km checks
        // apply to partial fills too.
        QTest::newRow("back-dated with more km than a later fill-up")
            << "15 2500 30 P" << int(Doubt::Kind::KmNotBelowLater)
            << "I km indicati non sono inferiori a quelli del rifornimento successivo, del 21/03/2026 (2.200 km).";
    }
    void check_flagsUnlikelyFillUps() {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, warning);
        const QList<FuelEntry> stored = fillUps({"0 1000 40 F", "10 1600 36 F", "20 2200 36 F", "30 2800 36 F"});
        FuelEntry entry = fillUps({typed}).first();
        // Position 0 sets the new entry apart from the stored ones, which fillUps numbered from 1.
        entry.position = 0;
        const Doubt doubt = fuel_consumption::check(stored, entry);
        QCOMPARE(int(doubt.kind), kind);
        QCOMPARE(fuel_consumption::warningText(doubt), warning);
    }

    // Too little history for a usual figure: nothing is called far from it.
    void check_withoutUsualFigure_doesNotFlagConsumption() {
        // Two stored fills make only one stretch, too little history for a usual figure.
        const QList<FuelEntry> stored = fillUps({"0 1000 40 F", "10 1600 36 F"});
        FuelEntry entry = fillUps({"20 1700 60 F"}).first();
        entry.position = 0;
        const Doubt doubt = fuel_consumption::check(stored, entry);
        QCOMPARE(int(doubt.kind), int(Doubt::Kind::None));
        QVERIFY(doubt.figure);
        // The figure is still worked out and returned, 60 l over 100 km = 60.0, even though no
        // doubt is raised.
        QCOMPARE(*doubt.figure, 60.0);
    }
};

VESTRANO_TEST(FuelConsumptionTest)
#include "fuel_consumption_test.moc"
