/*
 * Exercises the PostgreSQL-backed storage against a throwaway server database that init creates
 * for every test. Several PgStorage objects on the same URL stand for separate copies of the
 * program, and plain SQL through connection() stands for other tools that read and write the
 * tables. Two helpers read the vehicle plates in two ways: platesByScan with one scan, and
 * platesByBlocks with a count followed by readRecords in blocks of two. Both give "id plate"
 * strings, so the two read paths can be compared with the same expected list. The tests cover
 * numbering under concurrent appends, seeing changes other copies made since the last scan, schema
 * upgrade and refusal, optimistic updates, lost and unreachable connections, lock timeouts and
 * character conversion.
 */
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "records/file_lock.h"
#include "storage/pg_schema.h"
#include "storage/pg_storage.h"
#include "storage/record_layouts.h"

#include <QTest>

#include <optional>
#include <thread>

namespace {

// Builds a vehicle record whose fields are all empty except Targa and Note, encoded through the
// record layout.
QByteArray card(const QString& targa, const QString& note = QString()) {
    QStringList values(record_layouts::vehicle().fieldCount());
    values[record_layouts::vehicle().indexOf("Targa")] = targa;
    values[record_layouts::vehicle().indexOf("Note")] = note;
    return record_layouts::vehicle().encode(values);
}

QString field(QByteArrayView record, const char* name) {
    return record_layouts::vehicle().decodeField(record, record_layouts::vehicle().indexOf(name));
}

// The callback returns true to keep the scan going to the last record.
QStringList platesByScan(Storage& storage) {
    QStringList plates;
    storage.vehicles()->scan([&](qint64 id, QByteArrayView record) {
        plates.append(QString::number(id) + u' ' + field(record, "Targa"));
        return true;
    });
    return plates;
}

// As the parallel scans read: a count, then blocks.
QStringList platesByBlocks(Storage& storage) {
    auto store = storage.vehicles();
    QStringList plates;
    const qint64 count = store->count();
    QByteArray block;
    for (qint64 first = 1; first <= count; first += 2) {
        // The last block shrinks to whatever is left: count - first + 1, e.g. 5 - 5 + 1 = 1.
        const int n = static_cast<int>(std::min<qint64>(2, count - first + 1));
        store->readRecords(first, n, block);
        for (int i = 0; i < n; ++i)
            plates.append(QString::number(first + i) + u' ' +
                          field(QByteArrayView(block).sliced(i * store->recordSize(), store->recordSize()), "Targa"));
    }
    return plates;
}

} // namespace

// What only the database backend has: several copies on one server, a server that goes away,
// tables other tools read and write.
class PgStorageTest : public QObject {
    Q_OBJECT

    QString m_url;

private slots:
    void init() {
        VESTRANO_REQUIRE_POSTGRES();
        m_url = ThrowAwayPostgres::instance().freshDatabase();
    }

    void twoCopiesAppendingNeverTakeOneNumber() {
        constexpr int kEach = 150;
        // Each thread opens its own PgStorage, so the two appenders use separate connections.
        // Every tenth iteration appends three cards in one call instead of one.
        const auto copy = [&](const QString& prefix) {
            PgStorage storage(m_url);
            for (int i = 0; i < kEach; ++i) {
                if (i % 10 == 0)
                    storage.vehicles()->appendAll(3, [&](int k) { return card(prefix + QString::number(i + k)); });
                else
                    storage.vehicles()->append(card(prefix + QString::number(i)));
            }
        };
        PgStorage(m_url).vehicles(); // the schema, before the copies race
        std::thread a(copy, QStringLiteral("A"));
        std::thread b(copy, QStringLiteral("B"));
        a.join();
        b.join();
        PgStorage storage(m_url);
        auto store = storage.vehicles();
        // Per copy: 135 single appends plus 15 batches of 3 make 180 records, i.e. 150 + 15 × 2.
        // Two copies make 360.
        const qint64 expected = 2 * (kEach + (kEach / 10) * 2);
        QCOMPARE(store->count(), expected);
        qint64 n = 0;
        // The callback returns false as soon as an id is not the next of 1, 2, 3…, so n stops
        // short when the numbering has a gap.
        store->scan([&](qint64 id, QByteArrayView) { return id == ++n; });
        QCOMPARE(n, expected);
        // The server itself confirms that no two rows share a numero.
        QCOMPARE(storage.connection().exec("SELECT count(DISTINCT numero) FROM veicoli").number(0, 0), expected);
    }

    // A copy keeps the records of its last scan and fetches only what changed since: whatever the
    // others wrote in between, in whatever order their transactions ended, the next scan reads
    // what the server holds.
    void aScanSeesEverythingOtherCopiesWroteSinceTheLast() {
        PgStorage mine(m_url);
        PgStorage other(m_url);
        PgStorage slow(m_url);
        for (const char* plate : {"A1", "A2", "A3", "A4"})
            mine.vehicles()->append(card(QString::fromLatin1(plate)));
        QCOMPARE(platesByScan(mine), (QStringList{"1 A1", "2 A2", "3 A3", "4 A4"}));

        // A transaction that began first and ends last: the classic row a change counter misses.
        auto slowStore = slow.vehicles();
        // Held in an optional so the transaction can be committed and then destroyed partway
        // through the test. Until then, its update to row 4 stays invisible to the other
        // connections.
        std::optional<PgConnection::Transaction> slowWrite(std::in_place, slow.connection());
        slow.connection().exec("UPDATE veicoli SET targa = 'S4' WHERE numero = 4");
        other.vehicles()->update(2, card(QStringLiteral("B2")));
        other.vehicles()->append(card(QStringLiteral("B5")));
        other.connection().exec("UPDATE veicoli SET targa = 'Q3' WHERE numero = 3"); // another tool
        // Row 4 still shows A4 here, because the slow transaction has not committed. The other
        // three changes, made through the store and through raw SQL, are all visible to both read
        // paths.
        const QStringList meanwhile{"1 A1", "2 B2", "3 Q3", "4 A4", "5 B5"};
        QCOMPARE(platesByScan(mine), meanwhile);
        QCOMPARE(platesByBlocks(mine), meanwhile);
        slowWrite->commit();
        slowWrite.reset();
        const QStringList after{"1 A1", "2 B2", "3 Q3", "4 S4", "5 B5"};
        // After the commit, S4 must appear even though its transaction started before the changes
        // that were already read.
        QCOMPARE(platesByBlocks(mine), after);
        QCOMPARE(platesByScan(mine), after);

        // A restore rewrote the table with fewer rows.
        other.connection().exec("DELETE FROM veicoli WHERE numero > 2");
        // Rows dropped by plain SQL also disappear from the next scan.
        QCOMPARE(platesByScan(mine), (QStringList{"1 A1", "2 B2"}));
        // A hole in the numbers is an error, as before.
        other.vehicles()->append(card(QStringLiteral("C3")));
        other.vehicles()->append(card(QStringLiteral("C4")));
        // With C3 and C4 appended, mine again holds rows 1 to 4.
        QCOMPARE(platesByScan(mine).size(), 4);
        other.connection().exec("DELETE FROM veicoli WHERE numero = 3");
        other.connection().exec("UPDATE veicoli SET targa = 'D4' WHERE numero = 4");
        // The table now holds 1, 2 and 4, and the scan reports the gap as a StorageError instead
        // of returning three rows.
        QVERIFY_THROWS_EXCEPTION(StorageError, platesByScan(mine));
    }

    // A database of the first schema gains the change stamps; its rows read as before.
    void aDatabaseOfTheFirstSchemaIsUpgraded() {
        {
            // The inner scope destroys this storage before the reopen below, so the upgrade runs
            // on a fresh open.
            PgStorage storage(m_url);
            storage.vehicles()->append(card(QStringLiteral("AA000AA")));
            // Opening this record file creates the table file_rifornimenti_dat, which the script
            // below also strips.
            storage.records(QStringLiteral("Rifornimenti.dat"), record_layouts::cost());
            // The script removes the cambio columns and triggers and the rimozione trigger, then
            // marks the schema as version 1.
            storage.connection().execScript(
                "DROP TRIGGER cambio ON veicoli; ALTER TABLE veicoli DROP COLUMN cambio;"
                "DROP TRIGGER cambio ON file_rifornimenti_dat; DROP TRIGGER rimozione ON veicoli;"
                "ALTER TABLE file_rifornimenti_dat DROP COLUMN cambio;"
                "UPDATE versione_schema SET versione = 1");
        }
        // Opening again brings the schema up to pg_schema::kVersion, as checked on the next line.
        PgStorage storage(m_url);
        QCOMPARE(storage.connection().exec("SELECT max(versione) FROM versione_schema").number(0, 0),
                 pg_schema::kVersion);
        QCOMPARE(platesByScan(storage), QStringList{"1 AA000AA"});
        // The change goes through a separate temporary storage, and the existing storage's next
        // scan must pick it up through the restored change stamps.
        PgStorage(m_url).vehicles()->update(1, card(QStringLiteral("BB111BB")));
        QCOMPARE(platesByScan(storage), QStringList{"1 BB111BB"});
        // After the upgrade, all three tables — veicoli, costi and file_rifornimenti_dat — carry
        // the cambio trigger again.
        QCOMPARE(storage.connection()
                     .exec("SELECT count(*) FROM pg_trigger WHERE tgname = 'cambio' AND tgrelid::regclass::text IN "
                           "('veicoli', 'costi', 'file_rifornimenti_dat')")
                     .number(0, 0),
                 3);
    }

    // The other copy's save raises the row's version; the first copy's check sees the change.
    void aCardChangedByAnotherCopyIsNotWrittenOver() {
        PgStorage first(m_url);
        PgStorage second(m_url);
        first.vehicles()->append(card(QStringLiteral("AA000AA")));
        const QByteArray loaded = first.vehicles()->read(1);
        second.vehicles()->update(1, card(QStringLiteral("BB111BB")));
        // The check compares the stored record with the one loaded before the other copy's save.
        // They differ, so the update is not made and false is returned.
        QVERIFY(!first.vehicles()->updateIfUnchanged(1, card(QStringLiteral("CC222CC")),
                                                     [&](QByteArrayView stored) { return stored == loaded; }));
        QCOMPARE(field(first.vehicles()->read(1), "Targa"), QStringLiteral("BB111BB"));
        // versione is 2: 1 from the append and 1 from the second copy's update. The refused update
        // left it unchanged.
        QCOMPARE(first.connection().exec("SELECT versione FROM veicoli WHERE numero = 1").number(0, 0), 2);
    }

    void aDroppedConnectionIsToldAndTheNextActionReconnects() {
        PgStorage storage(m_url);
        storage.vehicles()->append(card(QStringLiteral("AA000AA")));
        auto store = storage.vehicles();
        // Every connection to the database is cut, including the one this store holds.
        ThrowAwayPostgres::instance().dropConnections(m_url);
        try {
            store->append(card(QStringLiteral("BB111BB")));
            QFAIL("an append on a dropped connection succeeded");
        } catch (const PgError& e) {
            // The first action after the drop fails with Kind::Lost instead of reconnecting
            // silently, so the append that failed is not retried.
            QCOMPARE(e.kind(), PgError::Kind::Lost);
            QVERIFY2(e.reason().startsWith(QStringLiteral("Il collegamento con il database")), qPrintable(e.reason()));
        }
        // The next append reconnects and takes number 2, since BB111BB was never stored.
        QCOMPARE(store->append(card(QStringLiteral("CC222CC"))), 2);
        QCOMPARE(field(store->read(2), "Targa"), QStringLiteral("CC222CC"));
    }

    void anUnreachableServerIsToldInItalian() {
        try {
            // The host is a socket folder that does not exist, and connect_timeout caps the wait
            // at 2 seconds.
            PgStorage storage(QStringLiteral("postgresql:///fleet?host=/nonexistent-folder&connect_timeout=2"));
            QFAIL("a storage on no server opened");
        } catch (const PgError& e) {
            // The error kind is Unreachable, not Lost, because no connection was ever made.
            QCOMPARE(e.kind(), PgError::Kind::Unreachable);
            QVERIFY2(e.reason().startsWith(QStringLiteral("Impossibile collegarsi al database postgresql:///fleet")),
                     qPrintable(e.reason()));
        }
    }

    void aCopyWaitingTooLongForAnotherIsToldItIsBusy() {
        PgStorage storage(m_url);
        storage.vehicles()->append(card(QStringLiteral("AA000AA")));
        PgStorage other(m_url);
        // The transaction holds the row lock taken by FOR UPDATE until it is destroyed at the end
        // of the test.
        PgConnection::Transaction holding(other.connection());
        other.connection().exec("SELECT * FROM veicoli WHERE numero = 1 FOR UPDATE");
        other.connection().exec("SET LOCAL lock_timeout = '1ms'");
        // Setting lock_timeout to 200 ms on this session makes the blocked update give up and
        // report FileBusyError instead of waiting indefinitely.
        storage.connection().exec("SET lock_timeout = '200ms'");
        QVERIFY_THROWS_EXCEPTION(FileBusyError, storage.vehicles()->update(1, card(QStringLiteral("BB111BB"))));
    }

    // Tables anyone can query; what other tools write reads back as the files would hold it.
    void theTablesAreReadableAndKeptToTheCodePage() {
        PgStorage storage(m_url);
        storage.vehicles()->append(card(QStringLiteral("AA000AA"), QStringLiteral("Revisione € 45 – ok")));
        PgConnection& sql = storage.connection();
        // Column 1 of the result is note, stored as UTF-8 so other tools read it as written.
        QCOMPARE(sql.exec("SELECT targa, note FROM veicoli WHERE numero = 1").value(0, 1),
                 QStringLiteral("Revisione € 45 – ok").toUtf8());
        QCOMPARE(sql.exec("SELECT max(versione) FROM versione_schema").number(0, 0), pg_schema::kVersion);
        // Text written by another tool, including characters the records' code page lacks.
        sql.exec("UPDATE veicoli SET note = 'Łódź 🚗', targa = '' WHERE numero = 1");
        const QByteArray read = storage.vehicles()->read(1);
        // Characters the code page lacks read back as '?': Ł and ź each become one '?', ó
        // survives, and the car emoji becomes a single '?'.
        QCOMPARE(field(read, "Note"), QStringLiteral("?ód? ?"));
        QCOMPARE(field(read, "Targa"), QString());
        // The server refuses a plate of 13 characters, so other tools cannot store a value the
        // record field cannot hold.
        QVERIFY_THROWS_EXCEPTION(StorageError, sql.exec("UPDATE veicoli SET targa = repeat('x', 13)"));
    }

    void aDatabaseOfANewerProgramIsRefused() {
        // Version 99 is newer than any the program knows, and the next open must fail with a
        // PgError.
        PgStorage(m_url).connection().exec("UPDATE versione_schema SET versione = 99");
        try {
            PgStorage storage(m_url);
            QFAIL("a newer database was opened");
        } catch (const PgError& e) {
            QVERIFY2(e.reason().contains(QStringLiteral("versione più recente")), qPrintable(e.reason()));
        }
    }
};

VESTRANO_TEST(PgStorageTest)
#include "pg_storage_test.moc"
