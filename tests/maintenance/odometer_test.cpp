/*
 * Checks the odometer rules of the maintenance code with Qt Test's data-driven slots: each *_data
 * slot fills a table and the slot of the same name runs once per row. odometerQuestion gets a
 * history and a new reading and must return no text for a plausible reading, or the exact Italian
 * question otherwise. readingFromCard turns a saved vehicle card into a reading only when its km
 * or date changed. km_projection derives a daily pace and projects km and dates from it, and
 * OdometerLog keeps readings per card in one file inside a temporary folder.
 */
#include "support/test_registry.h"

#include "maintenance/card_reading.h"
#include "maintenance/km_projection.h"
#include "maintenance/odometer_check.h"
#include "maintenance/odometer_log.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a reading for card 1 unless told otherwise, always with plate AB123CD; the date is parsed
// as dd/MM/yyyy, so text in any other form gives an invalid QDate.
OdometerReading reading(const char* date, qint64 km, qint64 cardId = 1) {
    OdometerReading r;
    r.cardId = cardId;
    r.plate = QStringLiteral("AB123CD");
    r.date = QDate::fromString(QString::fromLatin1(date), QStringLiteral("dd/MM/yyyy"));
    r.km = km;
    return r;
}

} // namespace

class OdometerTest : public QObject {
    Q_OBJECT
private slots:
    void question_data() {
        QTest::addColumn<QList<OdometerReading>>("earlier");
        QTest::addColumn<OdometerReading>("next");
        QTest::addColumn<QString>("question"); // empty: plausible
        // Two readings, 10,000 km on 1 January and 15,000 km on 1 March, that most rows below test
        // a new reading against.
        const QList<OdometerReading> history = {reading("01/01/2026", 10000), reading("01/03/2026", 15000)};
        QTest::newRow("first reading") << QList<OdometerReading>() << reading("01/01/2026", 5) << QString();
        QTest::newRow("goes on") << history << reading("01/04/2026", 18000) << QString();
        // An equal km on a later day is plausible: a reading is questioned for going back, not for
        // failing to grow.
        QTest::newRow("same as the last") << history << reading("02/03/2026", 15000) << QString();
        // The question writes km with a dot as thousands separator and dates as dd/MM/yyyy.
        QTest::newRow("lower than an earlier one")
            << history << reading("01/04/2026", 14000)
            << QStringLiteral("La lettura di 14.000 km è più bassa di quella del 01/03/2026 (15.000 km). Registrarla "
                              "lo stesso?");
        // The same date as the 15,000 km reading still counts as going back, so 14,999 on that day
        // is questioned.
        QTest::newRow("lower on the same day")
            << history << reading("01/03/2026", 14999)
            << QStringLiteral("La lettura di 14.999 km è più bassa di quella del 01/03/2026 (15.000 km). Registrarla "
                              "lo stesso?");
        // A reading dated between the two is also compared with the later one: 16,000 on 1
        // February exceeds the 15,000 of 1 March.
        QTest::newRow("a late entry above a later reading")
            << history << reading("01/02/2026", 16000)
            << QStringLiteral("La lettura di 16.000 km è più alta di quella del 01/03/2026, successiva (15.000 km). "
                              "Registrarla lo stesso?");
        QTest::newRow("a late entry between two readings fits") << history << reading("01/02/2026", 12000) << QString();
        // From 15,000 to 150,000 km in the 2 days after 1 March is 135,000 km, 67,500 a day, which
        // the check refuses as impossible.
        QTest::newRow("a jump no vehicle makes")
            << history << reading("03/03/2026", 150000)
            << QStringLiteral("Dal 01/03/2026 (15.000 km) il veicolo avrebbe percorso 135.000 km in 2 giorni, un "
                              "salto che nessun veicolo fa. Registrarla lo stesso?");
        // 1,900 km in the one day after 1 March passes, so the daily limit lies above that.
        QTest::newRow("a long day's drive") << history << reading("02/03/2026", 16900) << QString();
        OdometerReading removed = reading("01/02/2026", 90000);
        removed.removed = true;
        // The removed 90,000 km reading would make 20,000 on 1 April look lower; because it is
        // flagged removed it is ignored and no question comes.
        QTest::newRow("removed readings count for nothing")
            << QList<OdometerReading>{history[0], removed} << reading("01/04/2026", 20000) << QString();
    }
    void question() {
        QFETCH(QList<OdometerReading>, earlier);
        QFETCH(OdometerReading, next);
        QFETCH(QString, question);
        // No question comes back as an empty optional; value_or turns it into the empty string
        // that the table uses for plausible.
        QCOMPARE(odometerQuestion(earlier, next).value_or(QString()), question);
    }

    void cardReading_data() {
        QTest::addColumn<QString>("kmBefore"); // "-" for a new card
        QTest::addColumn<QString>("dateBefore");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("reading"); // -1: none
        QTest::addColumn<QDate>("on");
        // The day passed to readingFromCard as today; a blank or unreadable date on the card falls
        // back to it.
        const QDate today(2026, 6, 1);
        QTest::newRow("new card") << "-"
                                  << ""
                                  << "45000"
                                  << "10/05/2026" << qint64(45000) << QDate(2026, 5, 10);
        QTest::newRow("thousands and km") << "-"
                                          << ""
                                          << " 45.000 Km "
                                          << "" << qint64(45000) << today;
        // A blank works as thousands separator and the part after the comma is dropped, not
        // rounded: 45 000,7 gives 45,000.
        QTest::newRow("blanks and decimals") << "-"
                                             << ""
                                             << "45 000,7"
                                             << "" << qint64(45000) << today;
        // A word before the figure makes the km unreadable, and that gives no reading at all.
        QTest::newRow("words are no reading") << "-"
                                              << ""
                                              << "circa 45000"
                                              << "" << qint64(-1) << QDate();
        QTest::newRow("blank") << "-"
                               << ""
                               << ""
                               << "" << qint64(-1) << QDate();
        // 45.000 and 45000 are the same number and the date matches, so nothing changed and no
        // reading is made.
        QTest::newRow("unchanged") << "45.000"
                                   << "10/05/2026"
                                   << "45000"
                                   << "10/05/2026" << qint64(-1) << QDate();
        // A later date with the same km is still a new reading, taken on the new date.
        QTest::newRow("new date only") << "45000"
                                       << "10/05/2026"
                                       << "45000"
                                       << "20/05/2026" << qint64(45000) << QDate(2026, 5, 20);
        QTest::newRow("new km") << "45000"
                                << "10/05/2026"
                                << "46000"
                                << "10/05/2026" << qint64(46000) << QDate(2026, 5, 10);
        // 31/02/2026 is no date, so the reading falls on today instead of being refused.
        QTest::newRow("an unreadable date is today") << "45000"
                                                     << ""
                                                     << "46000"
                                                     << "31/02/2026" << qint64(46000) << today;
    }
    void cardReading() {
        QFETCH(QString, kmBefore);
        QFETCH(QString, dateBefore);
        QFETCH(QString, km);
        QFETCH(QString, date);
        QFETCH(qint64, reading);
        QFETCH(QDate, on);
        // The card as it was before the save; it is passed only when kmBefore is not the - marker,
        // otherwise readingFromCard gets nullptr and treats the card as new.
        TSchedaVeicolo before;
        before[TSchedaVeicolo::Chilometri] = kmBefore;
        before[TSchedaVeicolo::Lettura] = dateBefore;
        TSchedaVeicolo saved;
        saved[TSchedaVeicolo::Targa] = QStringLiteral("AB123CD");
        saved[TSchedaVeicolo::Chilometri] = km;
        saved[TSchedaVeicolo::Lettura] = date;
        const auto r = card_reading::readingFromCard(7, saved, kmBefore == u"-" ? nullptr : &before, QDate(2026, 6, 1));
        QCOMPARE(r ? r->km : -1, reading);
        // A reading made from a card must carry the given card id 7, the saved plate and the Card
        // source.
        if (r) {
            QCOMPARE(r->date, on);
            QCOMPARE(r->cardId, qint64(7));
            QCOMPARE(r->plate, QStringLiteral("AB123CD"));
            QCOMPARE(r->source, OdometerReading::Source::Card);
        }
    }

    void projection() {
        using namespace km_projection;
        // Two years ago the vehicle ran 10 km a day; over the last year 50: the recent pace counts.
        const Trend trend = trendOf(QList<OdometerReading>{reading("01/01/2024", 0), reading("01/01/2025", 3660),
                                                           reading("01/07/2025", 12710), reading("01/01/2026", 21910)});
        QVERIFY(trend.hasPace);
        QCOMPARE(trend.lastKm, qint64(21910));
        // From 1 January 2025 to 1 January 2026 is 365 days and 21,910 − 3,660 = 18,250 km, so 50
        // a day; the two-year average would be about 30.
        QCOMPARE(qRound(trend.kmPerDay), 50);
        // Ten days after the last reading: 21,910 + 10 × 50 = 22,410.
        QCOMPARE(projectedKm(trend, QDate(2026, 1, 11)), qint64(22410));
        QCOMPARE(projectedKm(trend, QDate(2025, 12, 1)), qint64(21910)); // never back before the last reading
        // dateReaching inverts the projection; one km past 22,410 needs part of another day and
        // lands on the next whole day, 12 January.
        QCOMPARE(dateReaching(trend, 22410).value_or(QDate()), QDate(2026, 1, 11));
        QCOMPARE(dateReaching(trend, 22411).value_or(QDate()), QDate(2026, 1, 12));

        // A reading that stands alone in its year: the pace comes from the one before it.
        const Trend sparse = trendOf(QList<OdometerReading>{reading("01/01/2020", 0), reading("01/01/2026", 21910)});
        QVERIFY(sparse.hasPace);
        // 2020 and 2024 are leap years, so the six years span 2,192 days and 21,910 / 2,192 ≈
        // 9.995 km a day.
        QVERIFY(qAbs(sparse.kmPerDay - 10.0) < 0.01);

        const Trend one = trendOf(QList<OdometerReading>{reading("01/01/2026", 500)});
        // One reading gives a known last km but no pace, so a higher km cannot be dated while one
        // already passed dates to that reading's own day.
        QVERIFY(one.known() && !one.hasPace);
        QVERIFY(!dateReaching(one, 600));
        QCOMPARE(dateReaching(one, 400).value_or(QDate()), QDate(2026, 1, 1));
        QVERIFY(!trendOf(QList<OdometerReading>{}).known());
    }

    // Readings are kept per card and a removed one is flagged in place, only while nobody else changed it.
    void logKeepsReadingsPerCard() {
        QTemporaryDir dir;
        OdometerLog log(dir.path());
        QVERIFY(!QFile::exists(log.path()));
        QVERIFY(log.readingsOf(1).isEmpty()); // reading creates nothing
        QVERIFY(!QFile::exists(log.path()));
        // Card 1 and card 2 readings are interleaved so that readingsOf has to pick by card.
        const qint64 a = log.add(reading("01/01/2026", 100, 1));
        log.add(reading("01/01/2026", 7, 2));
        const qint64 c = log.add(reading("02/01/2026", 150, 1));
        // Each added reading grows the file by 61 bytes, so three make 183.
        QCOMPARE(QFileInfo(log.path()).size(), 3 * 61);
        QList<OdometerReading> mine = log.readingsOf(1);
        QCOMPARE(mine.size(), 2);
        QCOMPARE(mine[0].id, a);
        QCOMPARE(mine[1].km, qint64(150));
        QCOMPARE(mine[1].plate, QStringLiteral("AB123CD"));

        // A copy whose km differs from what is stored is refused, while the unchanged reading is
        // flagged removed and drops out of readingsOf.
        OdometerReading stale = mine[1];
        stale.km = 151;
        QVERIFY(!log.remove(stale));
        QVERIFY(log.remove(mine[1]));
        QCOMPARE(log.readingsOf(1).size(), 1);
        // all() groups readings by card id; card 2 still has its one reading.
        QCOMPARE(log.all().value(2).size(), 1);
        // The third add returned 3 although it was only card 1's second reading, so ids are not
        // counted per card.
        QCOMPARE(c, qint64(3));
    }
};

VESTRANO_TEST(OdometerTest)
#include "odometer_test.moc"
