/*
 * Tests the change mark of the PostgreSQL storage: changeMark returns a byte string, and
 * changedSince tells whether anything was saved after it. Each test gets a fresh throwaway
 * database and is skipped without PostgreSQL. Writes are made through a second PgStorage opened on
 * the same URL, so saves must be seen across connections. That includes a raw SQL delete and a
 * transaction committed after the mark, while reads must not count as changes.
 */
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "storage/pg_storage.h"
#include "storage/record_layouts.h"

#include <QTest>

namespace {

// One data row per kind of write; the enum travels through the data table as an int.
enum class Write { Nothing, CardAdded, CardChanged, CostYearAdded, EntryAdded, Photo, Document, Password, RowRemoved };

QByteArray card(char c) {
    // A record of the vehicle layout's exact size with every byte set to c, so different letters
    // give different content.
    return QByteArray(record_layouts::vehicle().recordSize(), c);
}

} // namespace

// What the backup after changes asks a database: was anything saved since a mark, by any copy?
class ChangeMarkTest : public QObject {
    Q_OBJECT
private slots:
    void anySaveOfAnyCopyIsAChange_readsAreNot_data() {
        QTest::addColumn<int>("write");
        QTest::newRow("nothing, only reads") << int(Write::Nothing);
        QTest::newRow("a card added") << int(Write::CardAdded);
        QTest::newRow("a card changed") << int(Write::CardChanged);
        QTest::newRow("an empty cost year") << int(Write::CostYearAdded);
        QTest::newRow("a cost entry") << int(Write::EntryAdded);
        QTest::newRow("a photo") << int(Write::Photo);
        QTest::newRow("a document replaced") << int(Write::Document);
        QTest::newRow("the password") << int(Write::Password);
        QTest::newRow("a row removed by another tool") << int(Write::RowRemoved);
    }
    void anySaveOfAnyCopyIsAChange_readsAreNot() {
        QFETCH(int, write);
        VESTRANO_REQUIRE_POSTGRES();
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        PgStorage here(url);
        // Every kind of data exists before the mark is taken, so the writes below change existing
        // contents as well as adding new ones.
        here.vehicles()->appendAll(3, [](int) { return card('a'); });
        here.costYear(2026)->append(QByteArray(record_layouts::cost().recordSize(), 'c'));
        here.documents().write(QStringLiteral("libretto.pdf"), "%PDF");
        here.passwordStore().write("[Accesso]\r\nValore=00\r\n");
        const QByteArray mark = here.changeMark();

        // What the screens do without saving changes nothing.
        here.vehicles()->scan([](qint64, QByteArrayView) { return true; });
        here.costYear(2026)->count();
        (void)here.costYears();
        (void)here.photos().list();
        (void)here.passwordStore().read(1024);
        // Scans, counts, listings and reads through the same storage must leave the mark valid.
        QVERIFY(!here.changedSince(mark));

        PgStorage other(url);
        switch (Write(write)) {
        case Write::Nothing:
            break;
        case Write::CardAdded:
            other.vehicles()->append(card('b'));
            break;
        case Write::CardChanged:
            // Three cards were appended above, so there is a card at index 2 to change.
            other.vehicles()->update(2, card('b'));
            break;
        case Write::CostYearAdded:
            // Opening and closing year 2027 with no entries adds an empty cost year, and that
            // alone must count.
            other.costYear(2027)->close();
            break;
        case Write::EntryAdded:
            other.costYear(2026)->append(QByteArray(record_layouts::cost().recordSize(), 'd'));
            break;
        case Write::Photo:
            other.photos().write(QStringLiteral("Scheda_Veicolo_1.jpg"), "jpeg");
            break;
        case Write::Document:
            other.documents().write(QStringLiteral("libretto.pdf"), "%PDF-1.7");
            break;
        case Write::Password:
            other.passwordStore().write("[Accesso]\r\nValore=01\r\n");
            break;
        case Write::RowRemoved:
            // A delete run directly in SQL, outside PgStorage's own methods, must still be seen.
            other.connection().exec("DELETE FROM documenti");
            break;
        }
        QCOMPARE(here.changedSince(mark), Write(write) != Write::Nothing);
        // A mark taken now already includes the write, so nothing has changed since it.
        QVERIFY(!here.changedSince(here.changeMark()));
    }

    // A save still running when the mark is taken, done after it, is a change too, though its
    // transaction began before the ones the mark saw.
    void aSaveCommittedAfterTheMarkIsAChange() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        PgStorage here(url);
        here.vehicles()->appendAll(2, [](int) { return card('a'); });
        PgStorage slow(url);
        // The transaction on slow stays open over the next lines, so its update is not committed
        // when the mark is taken.
        PgConnection::Transaction saving(slow.connection());
        slow.vehicles()->update(1, card('s'));
        // The temporary storage appends and is destroyed at the end of this statement, before the
        // mark.
        PgStorage(url).vehicles()->append(card('q')); // begun later, done first
        const QByteArray mark = here.changeMark();
        // The uncommitted update is not visible yet, so the mark reports no change.
        QVERIFY(!here.changedSince(mark));
        saving.commit();
        QVERIFY(here.changedSince(mark));
    }

    void aMarkThatCannotBeReadIsAChange_data() {
        QTest::addColumn<QByteArray>("mark");
        // An empty mark, free text and a mark in another format cannot be read by the database
        // storage, and each must count as a change.
        QTest::newRow("none") << QByteArray();
        QTest::newRow("words") << QByteArray("non è un segno");
        QTest::newRow("a folder's") << QByteArray("Parco_Automezzi.pro 3370 1700000000000");
    }
    void aMarkThatCannotBeReadIsAChange() {
        QFETCH(QByteArray, mark);
        VESTRANO_REQUIRE_POSTGRES();
        PgStorage here(ThrowAwayPostgres::instance().freshDatabase());
        QVERIFY(here.changedSince(mark));
    }
};

VESTRANO_TEST(ChangeMarkTest)
#include "change_mark_test.moc"
