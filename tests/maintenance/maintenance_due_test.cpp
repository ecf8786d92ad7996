/*
 * Checks the due computation and the date rules under it using plain data and no files. dueStateOf
 * is given one plan item, a list of odometer readings, a card date and a today. civil_days is
 * compared with QDate, and renewedDate gives the next card date once a deadline is done. Each data
 * row builds a MaintenanceItem field by field and checks every part of the resulting DueState.
 * Each row thus states whether date or km decides and how far off each one is.
 */
#include "support/test_registry.h"

#include "maintenance/card_deadline_renewal.h"
#include "maintenance/civil_days.h"
#include "maintenance/maintenance_due.h"

#include <QTest>

namespace {

// "dd/mm/yyyy=km;..." in any order.
QList<OdometerReading> readings(const QString& text) {
    // Every reading goes to card 1. An empty text gives no readings, and each part must hold an
    // '=' between date and km.
    QList<OdometerReading> list;
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(u'=');
        OdometerReading r;
        r.cardId = 1;
        r.date = QDate::fromString(pair[0], QStringLiteral("dd/MM/yyyy"));
        r.km = pair[1].toLongLong();
        list.append(r);
    }
    return list;
}

// A text that is not a real dd/mm/yyyy day gives an invalid QDate.
QDate day(const char* text) {
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

// value_or turns an empty kmLeft or daysLeft into this number, so rows write kNone where the state
// must hold no value.
constexpr qint64 kNone = -999999;

} // namespace

class MaintenanceDueTest : public QObject {
    Q_OBJECT
private slots:
    // Readings 01/01=10,000 and 11/04=20,000 give 100 km a day, so on 01/06/2026 the odometer is
    // projected at 25,100 km.
    void dueState_data() {
        QTest::addColumn<int>("everyKm");
        QTest::addColumn<int>("everyMonths");
        QTest::addColumn<int>("firstMonths");
        QTest::addColumn<bool>("sinceStart");
        QTest::addColumn<int>("leadKm");
        QTest::addColumn<int>("leadDays");
        QTest::addColumn<QDate>("lastDate");
        QTest::addColumn<qint64>("lastKm");
        QTest::addColumn<int>("cardDeadline");
        QTest::addColumn<QDate>("cardDate");
        QTest::addColumn<QString>("odometer");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("effective");
        QTest::addColumn<bool>("byKm");
        QTest::addColumn<qint64>("kmLeft");
        QTest::addColumn<qint64>("daysLeft");
        QTest::addColumn<bool>("due");
        QTest::addColumn<bool>("overdue");

        const QString pace = QStringLiteral("01/01/2026=10000;11/04/2026=20000");
        const QDate june = day("01/06/2026");
        const int none = int(CardDeadline::None);
        // lastKm 10000 plus 30000 is 40000, which is 14900 km beyond the projected 25100. At 100
        // km a day that is 149 days, 28/10/2026, far outside the 1000 lead km.
        QTest::newRow("km only, far") << 30000 << 0 << 0 << false << 1000 << 30 << QDate() << qint64(10000) << none
                                      << QDate() << pace << june << day("28/10/2026") << true << qint64(14900)
                                      << qint64(149) << false << false;
        // 26000 is 900 km ahead, inside the 1000 lead km, so the item is due although no lead days
        // are set; 900 km is 9 days of driving.
        QTest::newRow("km only, within lead km")
            << 16000 << 0 << 0 << false << 1000 << 0 << QDate() << qint64(10000) << none << QDate() << pace << june
            << day("10/06/2026") << true << qint64(900) << qint64(9) << true << false;
        // 25000 is 100 km, one day's driving, behind the projection, so the date is 31/05 and the
        // item is overdue.
        QTest::newRow("km only, passed") << 15000 << 0 << 0 << false << 0 << 0 << QDate() << qint64(10000) << none
                                         << QDate() << pace << june << day("31/05/2026") << true << qint64(-100)
                                         << qint64(-1) << true << true;
        // 20/06/2025 plus 12 months is 19 days off. 30 lead days make it due and 15 in the next
        // row do not; 19 in the row after shows that days left equal to the lead still counts as
        // due.
        QTest::newRow("months only, within lead")
            << 0 << 12 << 0 << false << 0 << 30 << day("20/06/2025") << qint64(-1) << none << QDate() << pace << june
            << day("20/06/2026") << false << kNone << qint64(19) << true << false;
        QTest::newRow("months only, before lead")
            << 0 << 12 << 0 << false << 0 << 15 << day("20/06/2025") << qint64(-1) << none << QDate() << pace << june
            << day("20/06/2026") << false << kNone << qint64(19) << false << false;
        QTest::newRow("lead ends on the day")
            << 0 << 12 << 0 << false << 0 << 19 << day("20/06/2025") << qint64(-1) << none << QDate() << pace << june
            << day("20/06/2026") << false << kNone << qint64(19) << true << false;
        // Both intervals are worked out and the sooner one wins. 01/09/2026 is 92 days off against
        // 149 by km, so byKm is false yet kmLeft is still given. With 24 months in the next row,
        // the km date wins.
        QTest::newRow("both, date first")
            << 30000 << 12 << 0 << false << 1000 << 30 << day("01/09/2025") << qint64(10000) << none << QDate() << pace
            << june << day("01/09/2026") << false << qint64(14900) << qint64(92) << false << false;
        QTest::newRow("both, km first") << 30000 << 24 << 0 << false << 1000 << 30 << day("01/09/2025") << qint64(10000)
                                        << none << QDate() << pace << june << day("28/10/2026") << true << qint64(14900)
                                        << qint64(149) << false << false;
        QTest::newRow("both, km due within lead, date far")
            << 16000 << 24 << 0 << false << 1000 << 0 << day("01/09/2025") << qint64(10000) << none << QDate() << pace
            << june << day("10/06/2026") << true << qint64(900) << qint64(9) << true << false;
        // With no readings there is no odometer to project. A km-only item then has neither date
        // nor km left, and with months as well the date alone decides.
        QTest::newRow("no readings, km only")
            << 30000 << 0 << 0 << false << 1000 << 30 << QDate() << qint64(10000) << none << QDate() << QString()
            << june << QDate() << false << kNone << kNone << false << false;
        QTest::newRow("no readings, both: the date")
            << 30000 << 12 << 0 << false << 1000 << 30 << day("20/06/2025") << qint64(10000) << none << QDate()
            << QString() << june << day("20/06/2026") << false << kNone << qint64(19) << true << false;
        // A lastKm of -1 counts as unknown, so the km interval is dropped even when there are
        // readings.
        QTest::newRow("unknown last km") << 30000 << 0 << 0 << false << 1000 << 30 << QDate() << qint64(-1) << none
                                         << QDate() << pace << june << QDate() << false << kNone << kNone << false
                                         << false;
        // A single reading gives km left, 25000 minus 20000, but no pace to turn that into a date.
        QTest::newRow("one reading, km not reached")
            << 15000 << 0 << 0 << false << 1000 << 30 << QDate() << qint64(10000) << none << QDate()
            << QStringLiteral("11/04/2026=20000") << june << QDate() << false << qint64(5000) << kNone << false
            << false;
        // 19000 km was already passed at the 20000 reading, so the due date is that reading's day,
        // 51 days before today, and the item is overdue.
        QTest::newRow("one reading, km passed")
            << 9000 << 0 << 0 << false << 1000 << 30 << QDate() << qint64(10000) << none << QDate()
            << QStringLiteral("11/04/2026=20000") << june << day("11/04/2026") << true << qint64(-1000) << qint64(-51)
            << true << true;
        // The 01/05 reading of 2000 is lower than the 20000 before it in date order, so it is
        // dropped and the result matches the "km only, far" row.
        QTest::newRow("a reading going backwards is left out")
            << 30000 << 0 << 0 << false << 1000 << 30 << QDate() << qint64(10000) << none << QDate()
            << QStringLiteral("01/01/2026=10000;01/05/2026=2000;11/04/2026=20000") << june << day("28/10/2026") << true
            << qint64(14900) << qint64(149) << false << false;
        // sinceStart counts firstMonths, 48, from lastDate, giving 01/07/2026 at 30 days off.
        // Without it the 24-month interval applies, and 01/07/2024 is 700 days past.
        QTest::newRow("first revisione: 4 years from registration")
            << 0 << 24 << 48 << true << 0 << 30 << day("01/07/2022") << qint64(-1) << none << QDate() << QString()
            << june << day("01/07/2026") << false << kNone << qint64(30) << true << false;
        QTest::newRow("later revisione: 2 years")
            << 0 << 24 << 48 << false << 0 << 30 << day("01/07/2022") << qint64(-1) << none << QDate() << QString()
            << june << day("01/07/2024") << false << kNone << qint64(-700) << true << true;
        // A 29 February start moves to 28 February in a year without that day, and stays on 29
        // February four years on.
        QTest::newRow("29 February, a year on")
            << 0 << 12 << 0 << false << 0 << 7 << day("29/02/2024") << qint64(-1) << none << QDate() << QString()
            << day("20/02/2025") << day("28/02/2025") << false << kNone << qint64(8) << false << false;
        QTest::newRow("29 February, four years on")
            << 0 << 48 << 0 << false << 0 << 7 << day("29/02/2024") << qint64(-1) << none << QDate() << QString()
            << day("25/02/2028") << day("29/02/2028") << false << kNone << qint64(4) << true << false;
        // With a card deadline set, the card's date is the due date instead of lastDate plus the
        // interval.
        QTest::newRow("card deadline: the card's date")
            << 0 << 24 << 0 << false << 0 << 30 << day("01/01/2020") << qint64(-1) << int(CardDeadline::Revisione)
            << day("05/06/2026") << QString() << june << day("05/06/2026") << false << kNone << qint64(4) << true
            << false;
        // The card's date still competes with the km interval, and 10/06/2026 by km comes first.
        QTest::newRow("card tagliando: km before the card's date")
            << 16000 << 12 << 0 << false << 1000 << 30 << day("01/01/2026") << qint64(10000)
            << int(CardDeadline::Tagliando) << day("01/01/2027") << pace << june << day("10/06/2026") << true
            << qint64(900) << qint64(9) << true << false;
    }
    void dueState() {
        QFETCH(int, everyKm);
        QFETCH(int, everyMonths);
        QFETCH(int, firstMonths);
        QFETCH(bool, sinceStart);
        QFETCH(int, leadKm);
        QFETCH(int, leadDays);
        QFETCH(QDate, lastDate);
        QFETCH(qint64, lastKm);
        QFETCH(int, cardDeadline);
        QFETCH(QDate, cardDate);
        QFETCH(QString, odometer);
        QFETCH(QDate, today);
        MaintenanceItem item;
        item.everyKm = everyKm;
        item.everyMonths = everyMonths;
        item.firstMonths = firstMonths;
        item.sinceStart = sinceStart;
        item.leadKm = leadKm;
        item.leadDays = leadDays;
        item.lastDate = lastDate;
        item.lastKm = lastKm;
        item.cardDeadline = CardDeadline(cardDeadline);

        // The card date is passed beside the item, not read from it.
        const DueState s = dueStateOf(item, readings(odometer), cardDate, today);
        QTEST(s.effectiveDate, "effective");
        QTEST(s.byKm, "byKm");
        QTEST(s.kmLeft.value_or(kNone), "kmLeft");
        QTEST(s.daysLeft.value_or(kNone), "daysLeft");
        QTEST(s.due(), "due");
        QTEST(s.overdue, "overdue");
    }

    // The scans' own date arithmetic agrees with Qt's calendar on every day of three decades.
    void civilDaysAgreeWithQDate() {
        // Walks every day across leap years, including the century year 2000. julianDay, its
        // inverse civil, and addMonths must match Qt, where a day missing from the target month
        // falls back to that month's last day, as QDate does.
        for (QDate d(1999, 1, 1); d <= QDate(2030, 12, 31); d = d.addDays(1)) {
            QCOMPARE(civil_days::julianDay(d.year(), d.month(), d.day()), d.toJulianDay());
            const civil_days::Civil c = civil_days::civil(d.toJulianDay());
            QCOMPARE(QDate(c.year, c.month, c.day), d);
            for (int months : {-13, -1, 1, 6, 12, 24, 48})
                QCOMPARE(civil_days::addMonths(d, months), d.addMonths(months));
        }
        // A day that does not exist, or month 13, gives 0 instead of a Julian day.
        QCOMPARE(civil_days::julianDay(2026, 2, 29), qint64(0));
        QCOMPARE(civil_days::julianDay(2024, 13, 1), qint64(0));
    }

    void renewedDate_data() {
        QTest::addColumn<int>("deadline");
        QTest::addColumn<QDate>("done");
        QTest::addColumn<QDate>("oldCardDate");
        QTest::addColumn<int>("everyMonths");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QDate>("next");
        const int revisione = int(CardDeadline::Revisione);
        const int bollo = int(CardDeadline::Bollo);
        const int assicurazione = int(CardDeadline::Assicurazione);
        const int tagliando = int(CardDeadline::Tagliando);
        // A revisione counts 2 years from the day it was done, whatever the old card date was.
        QTest::newRow("revisione: 2 years from the day done")
            << revisione << day("15/03/2026") << day("31/03/2026") << 0 << false << day("15/03/2028");
        // The first revisione counts 4 years, and the row after shows that a plan interval of 24
        // months does not change this.
        QTest::newRow("first revisione: 4 years")
            << revisione << day("10/05/2026") << QDate() << 0 << true << day("10/05/2030");
        QTest::newRow("first revisione ignores the plan's interval")
            << revisione << day("10/05/2026") << QDate() << 24 << true << day("10/05/2030");
        // Bollo and assicurazione renew one year from the old card date, whether they were paid
        // before or after it.
        QTest::newRow("bollo paid early keeps its yearly date")
            << bollo << day("10/01/2026") << day("31/01/2026") << 0 << false << day("31/01/2027");
        QTest::newRow("assicurazione paid late keeps its yearly date")
            << assicurazione << day("20/04/2026") << day("15/04/2026") << 0 << false << day("15/04/2027");
        // An old card date that has lapsed by the payment day restarts the year from that day:
        // paid on 20/04/2026 gives 20/04/2027.
        QTest::newRow("lapsed cover starts again")
            << assicurazione << day("20/04/2026") << day("15/04/2024") << 0 << false << day("20/04/2027");
        // A tagliando renews by its plan item's months from the day it was done: 01/02/2026 plus 6
        // months is 01/08/2026.
        QTest::newRow("tagliando by its plan item")
            << tagliando << day("01/02/2026") << day("01/01/2026") << 6 << false << day("01/08/2026");
        // From 29/02/2024, a year on is 28/02/2025, while a first revisione four years on lands on
        // 29/02/2028.
        QTest::newRow("29 February to 28")
            << bollo << day("20/02/2024") << day("29/02/2024") << 0 << false << day("28/02/2025");
        QTest::newRow("29 February, four years on")
            << revisione << day("29/02/2024") << QDate() << 0 << true << day("29/02/2028");
    }
    void renewedDate() {
        QFETCH(int, deadline);
        QFETCH(QDate, done);
        QFETCH(QDate, oldCardDate);
        QFETCH(int, everyMonths);
        QFETCH(bool, first);
        QTEST(card_deadline_renewal::renewedDate(CardDeadline(deadline), done, oldCardDate, everyMonths, first),
              "next");
    }
};

VESTRANO_TEST(MaintenanceDueTest)
#include "maintenance_due_test.moc"
