/*
 * Tests copy_data, which moves a whole fleet between a data folder and a PostgreSQL database in
 * either direction, and the command built on it. A fixture folder is copied into a fresh database
 * and back, and the result must match the folder file for file, while the returned Totals count
 * what was moved. Copies into a target that holds data are refused. A failure raised from the
 * callback must leave the target as it was, and runCommand reports the same outcomes as text and
 * exit codes. storage_location decides which kind of location a string names.
 */
#include "support/fleet_fixture.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "storage/copy_data.h"
#include "storage/file_storage.h"
#include "storage/pg_field_text.h"
#include "storage/pg_storage.h"
#include "storage/record_kinds.h"
#include "storage/record_layouts.h"
#include "storage/storage_location.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

void writeFleet(const QString& dir) {
    // false writes the fleet without a password store, as the folderHasOne flag in the password
    // test shows.
    fleet_fixture::write(dir, false);
}

QMap<QString, QByteArray> filesUnder(const QString& dir) {
    return fleet_fixture::filesUnder(dir);
}

// The fixture writes 3 records into the first added kind, 4 into the next, and so on.
int addedKinds() {
    return int(record_kinds::added().size());
}
int addedRecords() {
    const int n = addedKinds();
    // This is 3 + 4 + … + (n + 2), n terms starting at 3: with 3 kinds, 9 + 3 = 12 = 3 + 4 + 5.
    return n * 3 + n * (n - 1) / 2;
}

} // namespace

class CopyDataTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // A new temporary directory per test function, so one test's folders never show up in
    // another's listings.
    void init() { m_dir = QTemporaryDir(); }

    void locationsAreFoldersUnlessTheyNameADatabase_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("database");
        // Strings with a URL scheme or key=value pairs name a database; a plain or relative path
        // is a folder even when it contains '='.
        QTest::newRow("url") << "postgresql://parco@server/parco?sslmode=require" << true;
        QTest::newRow("short url") << "postgres:///parco" << true;
        QTest::newRow("service") << "service=parco" << true;
        QTest::newRow("key=value") << "host=/tmp dbname=parco" << true;
        QTest::newRow("folder") << "/srv/parco" << false;
        QTest::newRow("folder with =") << "/srv/a=b" << false;
        QTest::newRow("relative folder") << "dati" << false;
    }
    void locationsAreFoldersUnlessTheyNameADatabase() {
        QFETCH(QString, location);
        QFETCH(bool, database);
        QCOMPARE(storage_location::isDatabase(location), database);
    }

    // A record file added to the data folder's list without its fields would be left behind by a
    // move or a database backup.
    void everyRecordFileOfTheFolderHasItsFieldsDeclared() {
        // undeclared() lists the record files without declared fields, and they are joined into
        // the failure message.
        QVERIFY2(record_kinds::undeclared().isEmpty(), qPrintable(record_kinds::undeclared().join(u' ')));
    }

    void aFolderGoesIntoADatabaseAndBackUnchanged() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString source = m_dir.filePath(QStringLiteral("origine"));
        QDir().mkpath(source);
        writeFleet(source);
        const auto before = filesUnder(source);
        const QString url = ThrowAwayPostgres::instance().freshDatabase();

        // Counts from the fleet fixture: 30 cards, 500 cost entries over 2025 and 2026, one photo,
        // one document, and the added kinds as computed by addedKinds and addedRecords.
        const copy_data::Totals in = copy_data::copy(source, url);
        QCOMPARE(in.vehicles, 30);
        QCOMPARE(in.costEntries, 500);
        QCOMPARE(in.costYears, 2);
        QCOMPARE(in.photos, 1);
        QCOMPARE(in.documents, 1);
        QCOMPARE(in.otherFiles, addedKinds());
        QCOMPARE(in.otherRecords, addedRecords());
        // The source folder is only read, never changed.
        QCOMPARE(filesUnder(source), before);
        PgStorage database(url);
        QCOMPARE(database.costYears(), QList<int>({2025, 2026}));

        const QString back = m_dir.filePath(QStringLiteral("ritorno"));
        copy_data::copy(url, back);
        // Copying the database into a new folder must reproduce the original file map exactly.
        QCOMPARE(filesUnder(back), before);
    }

    // The password store moves with the fleet, either way, byte for byte. A database holding only
    // the one a copy gave it at its first connection still counts as empty: the folder's takes its
    // place, or none stays when the folder has none.
    void thePasswordStoreMovesWithTheFleet_data() {
        QTest::addColumn<bool>("folderHasOne");
        QTest::newRow("folder with a password store") << true;
        QTest::newRow("folder without one") << false;
    }
    void thePasswordStoreMovesWithTheFleet() {
        QFETCH(bool, folderHasOne);
        VESTRANO_REQUIRE_POSTGRES();
        const QString source = m_dir.filePath(QStringLiteral("origine"));
        fleet_fixture::write(source, folderHasOne);
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        // The database gets a password store before the copy, yet the copy must still accept it as
        // empty.
        QVERIFY(PgStorage(url).passwordStore().seed("[Accesso]\r\nValore=57\r\n"));

        // passwordStore in Totals reports whether a store was copied, which follows the folder.
        QCOMPARE(copy_data::copy(source, url).passwordStore, folderHasOne);
        const std::optional<QByteArray> inDatabase = PgStorage(url).passwordStore().read(1024);
        // Without a store in the folder the seeded one is gone; with one, the database holds the
        // folder's exact bytes, not the seeded ones.
        QCOMPARE(inDatabase.has_value(), folderHasOne);
        if (folderHasOne)
            QCOMPARE(*inDatabase, QByteArray("[Accesso]\r\nValore=54FD055F4243285080D67FE73419\r\n"));

        const QString back = m_dir.filePath(QStringLiteral("ritorno"));
        QCOMPARE(copy_data::copy(url, back).passwordStore, folderHasOne);
        // Back in a folder, the whole file map, password store included, matches the source.
        QCOMPARE(filesUnder(back), filesUnder(source));
    }

    void aTargetWithDataIsRefused() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString source = m_dir.filePath(QStringLiteral("origine"));
        QDir().mkpath(source);
        writeFleet(source);
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        copy_data::copy(source, url);
        // The database already holds the fleet, so a second copy throws and leaves the 30 cards as
        // they were.
        QVERIFY_THROWS_EXCEPTION(StorageError, copy_data::copy(source, url));
        QCOMPARE(PgStorage(url).vehicles()->count(), 30);

        const QString full = m_dir.filePath(QStringLiteral("piena"));
        QDir().mkpath(full);
        // A single empty file is enough to make a folder count as holding data.
        QFile note(full + QStringLiteral("/appunti.txt"));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.close();
        QVERIFY_THROWS_EXCEPTION(StorageError, copy_data::copy(url, full));
        // The refused copy added nothing beside the note.
        QCOMPARE(filesUnder(full).keys(), QStringList{QStringLiteral("appunti.txt")});
    }

    // A failure half-way leaves the target as it was, whichever way the fleet moves.
    void aFailureHalfWayLeavesTheTargetAsItWas_data() {
        QTest::addColumn<bool>("intoDatabase");
        QTest::newRow("folder to database") << true;
        QTest::newRow("database to folder") << false;
    }
    void aFailureHalfWayLeavesTheTargetAsItWas() {
        QFETCH(bool, intoDatabase);
        VESTRANO_REQUIRE_POSTGRES();
        const QString folder = m_dir.filePath(QStringLiteral("cartella"));
        QDir().mkpath(folder);
        writeFleet(folder);
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        const QString target = m_dir.filePath(QStringLiteral("nuova"));
        // In the database-to-folder case the database is filled first so that it can be the
        // source.
        if (!intoDatabase)
            copy_data::copy(folder, url);
        int stores = 0;
        // copy calls this as it goes, counted in stores; the second call throws, so the copy fails
        // partway through.
        const auto failHalfWay = [&] {
            if (++stores == 2)
                throw StorageError(QStringLiteral("interrotta"));
        };
        QVERIFY_THROWS_EXCEPTION(
            StorageError, copy_data::copy(intoDatabase ? folder : url, intoDatabase ? url : target, failHalfWay));
        // Exactly two calls: the copy stopped at the exception rather than going on.
        QCOMPARE(stores, 2);
        if (intoDatabase) {
            PgStorage database(url);
            // No vehicles and no cost years remain from the interrupted copy.
            QCOMPARE(database.connection().exec("SELECT count(*) FROM veicoli").number(0, 0), 0);
            QVERIFY(database.costYears().isEmpty());
            copy_data::copy(folder, url); // and the empty database still takes the fleet
        } else {
            // No target folder and no hidden or temporary entry left beside it: the test directory
            // holds only the source.
            QVERIFY(!QFileInfo::exists(target));
            QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList({QStringLiteral("cartella")}));
        }
    }

    void theVerbSaysWhatItDidOrWhyNot() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString source = m_dir.filePath(QStringLiteral("origine"));
        QDir().mkpath(source);
        writeFleet(source);
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        QString out, err;
        QTextStream o(&out), e(&err);
        // Exit 0 with a one-line summary of the counts.
        QCOMPARE(copy_data::runCommand(source, url, o, e), 0);
        QCOMPARE(out,
                 QStringLiteral("Copiati: schede dei veicoli 30, costi 500 (anni 2), altri archivi %1 (%2 schede), "
                                "foto 1, documenti allegati 1; conteggi e somme di controllo corrispondono.\n")
                     .arg(addedKinds())
                     .arg(addedRecords()));
        // The same copy again meets the filled database: exit 1 and a message starting with the
        // notice that the target is unchanged. out is not cleared, so only err is checked.
        QCOMPARE(copy_data::runCommand(source, url, o, e), 1);
        QVERIFY2(err.startsWith(QStringLiteral("vestrano: copia non eseguita (la destinazione è rimasta com'era): il "
                                               "database")),
                 qPrintable(err));
        err.clear();
        // A source that does not exist also gives 1, with "non esiste" in the message.
        QCOMPARE(
            copy_data::runCommand(m_dir.filePath(QStringLiteral("nessuna")), m_dir.filePath(QStringLiteral("x")), o, e),
            1);
        QVERIFY2(err.contains(QStringLiteral("non esiste")), qPrintable(err));
    }
};

VESTRANO_TEST(CopyDataTest)
#include "copy_data_test.moc"
