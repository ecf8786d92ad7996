/*
 * Checks FuelLog's file of fixed-size records and the fuel_text parsers. Entries appended with add
 * come back per card in file order, each with its one-based position. A damaged file still yields
 * the records that can be read. readKm and readLitres read the same text in different ways.
 */
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "fuel/fuel_log.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds an entry whose plate comes from the card id; card 1, for example, gives AB1CD. inCosts is
// true exactly when an amount is given.
FuelEntry entry(qint64 cardId, const QDate& date, qint64 km, double litres, bool full, const QString& amount) {
    FuelEntry e;
    e.cardId = cardId;
    e.plate = QStringLiteral("AB%1CD").arg(cardId);
    e.date = date;
    e.km = km;
    e.litres = litres;
    e.amount = amount;
    e.full = full;
    e.inCosts = !amount.isEmpty();
    return e;
}

// Compares every stored field. position is left out, because the entries built here never set one.
void compareEntries(const FuelEntry& a, const FuelEntry& b) {
    QCOMPARE(a.cardId, b.cardId);
    QCOMPARE(a.plate, b.plate);
    QCOMPARE(a.date, b.date);
    QCOMPARE(a.km, b.km);
    QCOMPARE(a.litres, b.litres);
    QCOMPARE(a.amount, b.amount);
    QCOMPARE(a.full, b.full);
    QCOMPARE(a.inCosts, b.inCosts);
}

} // namespace

class FuelLogTest : public QObject {
    Q_OBJECT
private slots:
    void addedEntries_readBackPerVehicle() {
        QTemporaryDir dir;
        const QString programDir = dir.path() + u'/';
        const FuelLog log(programDir);
        QVERIFY(log.entriesOf(1).isEmpty());
        // Reading an empty log must not create its file.
        QVERIFY2(!QFile::exists(FuelLog::pathIn(programDir)), "looking created the file");

        const FuelEntry first = entry(1, QDate(2026, 2, 28), 123456, 45.37, true, QStringLiteral("80,15"));
        const FuelEntry other = entry(2, QDate(2026, 3, 1), 900, 10, false, QString());
        const FuelEntry second = entry(1, QDate(2026, 3, 9), 123999, 12.5, false, QString());
        // add returns the one-based number of the new record, counted across the entries of every
        // card.
        QCOMPARE(log.add(first), 1);
        QCOMPARE(log.add(other), 2);
        QCOMPARE(log.add(second), 3);

        const QList<FuelEntry> mine = log.entriesOf(1);
        QCOMPARE(mine.size(), 2);
        compareEntries(mine[0], first);
        compareEntries(mine[1], second);
        QCOMPARE(mine[1].position, 3);
        // The file is nothing but three records of the layout's fixed size.
        QCOMPARE(QFile(FuelLog::pathIn(programDir)).size(), 3 * FuelEntry::layout().recordSize());
    }

    // A damaged record is passed over, the torn tail of a cut-short append is ignored, and the
    // next append lands after the whole records.
    void damagedFile_keepsWhatCanBeRead() {
        QTemporaryDir dir;
        const QString programDir = dir.path() + u'/';
        const FuelLog log(programDir);
        const FuelEntry good = entry(1, QDate(2026, 1, 10), 5000, 40, true, QString());
        // The damaged record is as long as a real one, so the good record after it still starts on
        // a record boundary, at position 2. The trailing 20 bytes are shorter than a record.
        QByteArray garbage(FuelEntry::layout().recordSize(), '\xFF');
        garbage[0] = 1;
        garbage[1] = '1'; // the card id reads, the rest does not
        fixtures::writeFile(FuelLog::pathIn(programDir), garbage + good.encode() + good.encode().left(20));

        QList<FuelEntry> read = log.entriesOf(1);
        QCOMPARE(read.size(), 1);
        compareEntries(read[0], good);
        QCOMPARE(read[0].position, 2);

        // The next entry is numbered 3, not 4: the torn 20-byte tail does not count as a record.
        QCOMPARE(log.add(entry(1, QDate(2026, 1, 20), 5600, 36, true, QString())), 3);
        read = log.entriesOf(1);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[1].km, 5600);
    }

    void fieldTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("km");
        QTest::addColumn<double>("litres");
        QTest::newRow("plain") << "12345" << qint64(12345) << 12345.0;
        // The same text gives 12345 km but 12.35 litres. readKm takes the dot as a thousands
        // separator, while readLitres takes it as a decimal point and rounds 12.345 to 12.35.
        QTest::newRow("thousands dots and decimal point") << "12.345" << qint64(12345) << 12.35;
        // readKm refuses a decimal comma. A -1 in these columns means value_or found the optional
        // empty.
        QTest::newRow("decimal comma") << "45,3" << qint64(-1) << 45.3;
        // Negative, non-numeric and empty texts give no value from either reader.
        QTest::newRow("negative") << "-5" << qint64(-1) << -1.0;
        QTest::newRow("words") << "tanti" << qint64(-1) << -1.0;
        QTest::newRow("empty") << "" << qint64(-1) << -1.0;
    }
    void fieldTexts() {
        QFETCH(QString, text);
        QFETCH(qint64, km);
        QFETCH(double, litres);
        QCOMPARE(fuel_text::readKm(text).value_or(-1), km);
        QCOMPARE(fuel_text::readLitres(text).value_or(-1), litres);
    }
};

VESTRANO_TEST(FuelLogTest)
#include "fuel_log_test.moc"
