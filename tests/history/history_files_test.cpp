/*
 * Tests two per-card record files kept through FileStorage. VehicleLife appends a state record
 * each time a card's state is recorded and reads back the last one per card. FullVins keeps a
 * longer number for a card and returns it only while the card still holds its start. Each test
 * works in a fresh temporary Folder, writes records through the record functions or appends raw
 * bytes with QFile, then loads the file again and checks what is read, often along with the file
 * size in whole records. Missing files load as empty, and damaged or torn records are skipped.
 */
#include "support/test_registry.h"

#include "history/full_vin.h"
#include "history/vehicle_life.h"
#include "storage/file_storage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Kind = VehicleState::Kind;
// Lets Kind be used in QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(Kind)

namespace {

// dir must stay declared before storage: members are built in declaration order, and storage's
// initializer calls path(), which reads dir.
struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path() + u'/'; }
    FileStorage storage{path()};
    // Size in bytes of a file in the folder; QFileInfo gives 0 for a file that does not exist,
    // which is how an uncreated file is checked below.
    qint64 sizeOf(const char* name) const { return QFileInfo(path() + QLatin1String(name)).size(); }
};

// Every state shares the same plate and date, so tests vary only the card, the kind and the note.
VehicleState state(RecordId card, Kind kind, const QString& note = QString()) {
    return VehicleState{card, QStringLiteral("AB123CD"), kind, QDate(2026, 3, 5), note};
}

} // namespace

class HistoryFilesTest : public QObject {
    Q_OBJECT

private slots:
    void missingFiles_readAsNothingAndAreNotCreated() {
        Folder f;
        // Loading from an empty folder: every card reads as in service, fullOf hands back the
        // card's own text, and neither file may be created.
        const VehicleLife life = VehicleLife::load(f.storage);
        QVERIFY(!life.isRetired(1));
        QCOMPARE(life.stateOf(1).kind, Kind::InService);
        QCOMPARE(FullVins::load(f.storage).fullOf(1, QStringLiteral("WVWZZZ1JZX")), QStringLiteral("WVWZZZ1JZX"));
        QVERIFY(!QFile::exists(f.path() + QLatin1String(VehicleLife::kFileName)));
        QVERIFY(!QFile::exists(f.path() + QLatin1String(FullVins::kFileName)));
    }

    // The card's last record decides, whatever other cards recorded in between.
    void lastRecordOfACardWins_data() {
        QTest::addColumn<QList<Kind>>("history");
        QTest::addColumn<Kind>("expected");
        QTest::newRow("sold") << QList<Kind>{Kind::Sold} << Kind::Sold;
        QTest::newRow("sold then back") << QList<Kind>{Kind::Sold, Kind::InService} << Kind::InService;
        QTest::newRow("back then scrapped")
            << QList<Kind>{Kind::Sold, Kind::InService, Kind::Scrapped} << Kind::Scrapped;
        QTest::newRow("sold then scrapped") << QList<Kind>{Kind::Sold, Kind::Scrapped} << Kind::Scrapped;
    }
    void lastRecordOfACardWins() {
        QFETCH(QList<Kind>, history);
        QFETCH(Kind, expected);
        Folder f;
        // Card 9 is scrapped before anything else and card 3 is recorded in service after each
        // card 2 record, so no card 2 record is ever last in the file.
        VehicleLife::record(f.storage, state(9, Kind::Scrapped));
        for (int i = 0; i < history.size(); ++i) {
            VehicleLife::record(f.storage, state(2, history[i], QStringLiteral("nota %1").arg(i)));
            VehicleLife::record(f.storage, state(3, Kind::InService));
        }
        const VehicleLife life = VehicleLife::load(f.storage);
        const VehicleState s = life.stateOf(2);
        QCOMPARE(s.kind, expected);
        QCOMPARE(life.isRetired(2), expected != Kind::InService);
        QCOMPARE(s.cardId, RecordId(2));
        if (s.retired()) {
            QCOMPARE(s.date, QDate(2026, 3, 5));
            // The note "nota <size-1>" belongs to the last record written, so the state came from
            // that record and not from an earlier one.
            QCOMPARE(s.note, QStringLiteral("nota %1").arg(history.size() - 1));
            QCOMPARE(s.plate, QStringLiteral("AB123CD"));
        }
        QVERIFY(life.isRetired(9));
        QVERIFY(!life.isRetired(3));
        // Each record call appends one fixed-size record, InService included: one for card 9 plus
        // two per step, so the three-step row gives 7 records.
        QCOMPARE(f.sizeOf(VehicleLife::kFileName), (2 * history.size() + 1) * VehicleLife::layout().recordSize());
    }

    // Damaged records (garbage, an unknown state, a card number that is not one) and a torn last
    // record are passed over; the good records around them still count.
    void damagedRecords_arePassedOver() {
        Folder f;
        VehicleLife::record(f.storage, state(1, Kind::Sold));
        FullVins::record(f.storage, 1, QStringLiteral("AB123CD"), QStringLiteral("WVWZZZ1JZXW000001"));
        const RecordLayout& layout = VehicleLife::layout();
        QFile file(f.path() + QLatin1String(VehicleLife::kFileName));
        QVERIFY(file.open(QIODevice::Append));
        // A record made entirely of 0xff bytes stands for garbage.
        file.write(QByteArray(layout.recordSize(), '\xff'));
        // Card 4 with a state text that names no known kind; it must not count as retired.
        file.write(layout.encode({QStringLiteral("4"), QString(), QStringLiteral("rubato")}));
        // A negative card number.
        file.write(layout.encode({QStringLiteral("-5"), QString(), QStringLiteral("venduto")}));
        // Padded with blanks and capitalised, this state must still read as Scrapped, per the
        // check below.
        file.write(layout.encode({QStringLiteral("6"), QString(), QStringLiteral(" Demolito ")}));
        // The first 40 bytes of a card 1 record with an empty state, like a write cut short; if it
        // were read, it would override card 1's Sold.
        file.write(layout.encode({QStringLiteral("1"), QString(), QString()}).left(40));
        file.close();
        QFile vins(f.path() + QLatin1String(FullVins::kFileName));
        QVERIFY(vins.open(QIODevice::Append));
        // The number file gets a zeroed record plus 7 stray bytes, so its length is no longer a
        // whole number of records.
        vins.write(QByteArray(FullVins::layout().recordSize() + 7, '\0'));
        vins.close();

        const VehicleLife life = VehicleLife::load(f.storage);
        QCOMPARE(life.stateOf(1).kind, Kind::Sold);
        QVERIFY(!life.isRetired(4));
        QCOMPARE(life.stateOf(6).kind, Kind::Scrapped);
        QCOMPARE(FullVins::load(f.storage).fullOf(1, QStringLiteral("WVWZZZ1JZX")),
                 QStringLiteral("WVWZZZ1JZXW000001"));
    }

    void fullVin_shownWhileTheCardStillHoldsItsStart_data() {
        QTest::addColumn<QString>("cardField");
        QTest::addColumn<QString>("shown");
        const QString full = QStringLiteral("WVWZZZ1JZXW000001");
        // The recorded full number starts with the card's text, so fullOf returns the full one.
        QTest::newRow("same start") << "WVWZZZ1JZX" << full;
        // Case and surrounding blanks on the card do not matter.
        QTest::newRow("other case, blanks") << " wvwzzz1jzx " << full;
        QTest::newRow("changed on the card") << "ZFA1990000"
                                             << "ZFA1990000";
        // A shorter start on the card is not enough; the card's own text comes back.
        QTest::newRow("shorter on the card") << "WVWZZ"
                                             << "WVWZZ";
        QTest::newRow("emptied on the card") << ""
                                             << "";
    }
    void fullVin_shownWhileTheCardStillHoldsItsStart() {
        QFETCH(QString, cardField);
        QFETCH(QString, shown);
        Folder f;
        FullVins::record(f.storage, 1, QStringLiteral("AB123CD"), QStringLiteral("WVWZZZ1JZXW000001"));
        QCOMPARE(FullVins::load(f.storage).fullOf(1, cardField), shown);
        // Card 2 has no record, so its field is returned unchanged.
        QCOMPARE(FullVins::load(f.storage).fullOf(2, cardField), cardField);
    }

    // Saving a card again with the same number adds nothing; a number the card holds whole is
    // not kept, unless it replaces a longer one that still starts the same.
    void fullVin_recordedOnlyWhenItAddsSomething() {
        Folder f;
        const qint64 size = FullVins::layout().recordSize();
        // ABC123 is held whole by the card and there is no longer number before it, so nothing is
        // written and the file stays at 0 bytes.
        FullVins::record(f.storage, 1, QStringLiteral("P"), QStringLiteral("ABC123"));
        QCOMPARE(f.sizeOf(FullVins::kFileName), 0);
        FullVins::record(f.storage, 1, QStringLiteral("P"), QStringLiteral("WVWZZZ1JZXW000001"));
        // The same number with blanks adds nothing, leaving one record.
        FullVins::record(f.storage, 1, QStringLiteral("P"), QStringLiteral(" WVWZZZ1JZXW000001 "));
        QCOMPARE(f.sizeOf(FullVins::kFileName), size);
        // A different full number becomes a second record and is the one shown.
        FullVins::record(f.storage, 1, QStringLiteral("P"), QStringLiteral("WVWZZZ1JZXW000002"));
        QCOMPARE(FullVins::load(f.storage).fullOf(1, QStringLiteral("WVWZZZ1JZX")),
                 QStringLiteral("WVWZZZ1JZXW000002"));
        // This short number replaces the longer one it starts, so it is kept as a third record and
        // fullOf now returns the card's text.
        FullVins::record(f.storage, 1, QStringLiteral("P"), QStringLiteral("WVWZZZ1JZX"));
        QCOMPARE(FullVins::load(f.storage).fullOf(1, QStringLiteral("WVWZZZ1JZX")), QStringLiteral("WVWZZZ1JZX"));
        QCOMPARE(f.sizeOf(FullVins::kFileName), 3 * size);
    }
};

VESTRANO_TEST(HistoryFilesTest)
#include "history_files_test.moc"
