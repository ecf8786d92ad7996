/*
 * Checks that a PgStorage opened with a workstation folder keeps the result of a vehicles scan in
 * a file, through pg_scan_cache_file. It also checks that a later run's first scan reuses that
 * file only while it still matches the server. Each run is a PgStorage that is created, scans and
 * is destroyed. The helpers that only write (fill, the other copies) open with an empty folder.
 * changeUnseen edits row 1 with the cambio trigger disabled, so the plates show which source was
 * read: A1 means the kept file was used, S1 means the server was read. The tests then cover
 * changes while no copy runs, damaged or foreign files, scans later in the same run, file
 * permissions and pruning, and kills in the middle of writing.
 */
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "storage/pg_scan_cache_file.h"
#include "storage/pg_schema.h"
#include "storage/pg_storage.h"
#include "storage/record_layouts.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray card(const QString& targa) {
    QStringList values(record_layouts::vehicle().fieldCount());
    values[record_layouts::vehicle().indexOf("Targa")] = targa;
    return record_layouts::vehicle().encode(values);
}

// Scans the whole store and returns "id plate" strings in scan order.
QStringList plates(RecordStore& store) {
    QStringList out;
    store.scan([&](qint64 id, QByteArrayView record) {
        out.append(QString::number(id) + u' ' +
                   record_layouts::vehicle().decodeField(record, record_layouts::vehicle().indexOf("Targa")));
        return true;
    });
    return out;
}

// The same server's maintenance database, for dropping and making the test's one.
QString maintenanceUrl(const QString& url) {
    QString admin = url;
    // The leading dbname is swapped, e.g. "dbname=t5 host=/s" becomes "dbname=postgres host=/s". A
    // URL that does not start with dbname= is returned unchanged.
    admin.replace(QRegularExpression(QStringLiteral("^dbname=\\S+")), QStringLiteral("dbname=postgres"));
    return admin;
}

QString databaseName(const QString& url) {
    // Returns an empty string when the URL does not start with dbname=.
    return QRegularExpression(QStringLiteral("^dbname=(\\S+)")).match(url).captured(1);
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    // Succeeds only when the tool ends within 60 seconds, by a normal exit with code 0. Its error
    // output goes to the test's own, and its standard output is thrown away.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What happens between the run that keeps a copy and the run that must show the server's rows.
enum class Meanwhile {
    Nothing,
    ChangedAndAppended,
    LateCommit,
    RowRemoved,
    IdentityRenewed,
    RecreatedFromDump,
    RestoredWithClean,
    OtherDatabasesCopy,
    ShortFile,
    Garbage,
    FlippedByte,
    DirectoryInstead,
    FromTheFuture,
    NotASnapshot,
};

} // namespace

// A new run's first scan starts from what an earlier run kept on the workstation, and whatever
// happened to the database while no copy was running, it shows what the server holds.
class PgStoredScansTest : public QObject {
    Q_OBJECT

    QString m_url;
    std::unique_ptr<QTemporaryDir> m_folder;

    std::unique_ptr<PgStorage> open(const QString& url = {}) {
        // The folder path ends with a slash, so the kept files go inside it.
        return std::make_unique<PgStorage>(url.isEmpty() ? m_url : url, m_folder->path() + u'/');
    }
    // A run of the program: its scan, then its end, which waits for what it keeps.
    QStringList scanOnce(const QString& url = {}) {
        const std::unique_ptr<PgStorage> storage = open(url);
        return plates(*storage->vehicles());
    }
    // The same as the parallel scans read it: a count, then blocks (of two: parts of a chunk).
    QStringList blocksOnce() {
        // A fresh run, so the count and block reads are the first ones it makes, as in scanOnce.
        const std::unique_ptr<PgStorage> storage = open();
        auto store = storage->vehicles();
        QStringList out;
        QByteArray block;
        const qint64 count = store->count();
        for (qint64 first = 1; first <= count; first += 2) {
            const int n = int(std::min<qint64>(2, count - first + 1));
            store->readRecords(first, n, block);
            for (int i = 0; i < n; ++i)
                out.append(QString::number(first + i) + u' ' +
                           record_layouts::vehicle().decodeField(
                               QByteArrayView(block).sliced(i * store->recordSize(), store->recordSize()),
                               record_layouts::vehicle().indexOf("Targa")));
        }
        return out;
    }
    QString storedFile(const QString& url = {}) {
        // The file name is derived from the folder, the described connection and the vehicles
        // table key "<kVehicles> 0". Another URL gives another file, which the OtherDatabasesCopy
        // row relies on.
        return pg_scan_cache_file::fileFor(m_folder->path() + u'/', PgConnection::describe(url.isEmpty() ? m_url : url),
                                           QByteArray(pg_schema::kVehicles) + " 0");
    }
    // Changed behind the stamps' back, as nothing we or other tools do writes: a run that reads
    // the kept copy shows "A1" in row 1, one that reads the server shows "S1".
    void changeUnseen(const QString& url = {}) {
        PgConnection sql(url.isEmpty() ? m_url : url);
        sql.execScript("ALTER TABLE veicoli DISABLE TRIGGER cambio; UPDATE veicoli SET targa = 'S1' WHERE numero = 1;"
                       "ALTER TABLE veicoli ENABLE TRIGGER cambio;");
    }
    void fill(const QStringList& cards, const QString& url = {}) {
        // The empty folder argument gives this writer no folder to keep scans in.
        PgStorage storage(url.isEmpty() ? m_url : url, QString());
        for (const QString& c : cards)
            storage.vehicles()->append(card(c));
    }

private slots:
    void init() {
        VESTRANO_REQUIRE_POSTGRES();
        m_url = ThrowAwayPostgres::instance().freshDatabase();
        m_folder = std::make_unique<QTemporaryDir>();
    }

    void aNewRunShowsWhatTheServerHolds_data() {
        // Meanwhile is used directly as a data column type.
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<QStringList>("expected");
        // kept is the expected result when the copy is reused, and fresh when the server is read
        // again.
        const QStringList kept{"1 A1", "2 A2", "3 A3"};
        const QStringList fresh{"1 S1", "2 A2", "3 A3"};
        // Where the kept copy is used, the unseen change stays unseen: that is how the tests know.
        QTest::newRow("nothing changed") << Meanwhile::Nothing << kept;
        QTest::newRow("changed and appended by another copy")
            << Meanwhile::ChangedAndAppended << QStringList{"1 A1", "2 B2", "3 A3", "4 B4"};
        QTest::newRow("a transaction open across the last run ended after it")
            << Meanwhile::LateCommit << QStringList{"1 A1", "2 L2", "3 A3"};
        // Once a row is removed, the server's rows are read again: S1 shows and row 3 is gone.
        QTest::newRow("a row removed by another tool") << Meanwhile::RowRemoved << QStringList{"1 S1", "2 A2"};
        QTest::newRow("restored by the program") << Meanwhile::IdentityRenewed << fresh;
        QTest::newRow("dropped and made again from a dump") << Meanwhile::RecreatedFromDump << fresh;
        QTest::newRow("a dump restored over it") << Meanwhile::RestoredWithClean << fresh;
        QTest::newRow("another database's copy") << Meanwhile::OtherDatabasesCopy << fresh;
        QTest::newRow("short file") << Meanwhile::ShortFile << fresh;
        QTest::newRow("garbage") << Meanwhile::Garbage << fresh;
        QTest::newRow("one byte changed") << Meanwhile::FlippedByte << fresh;
        QTest::newRow("a folder in its place") << Meanwhile::DirectoryInstead << fresh;
        QTest::newRow("a snapshot the server has not reached") << Meanwhile::FromTheFuture << fresh;
        QTest::newRow("a snapshot that is not one") << Meanwhile::NotASnapshot << fresh;
    }
    void aNewRunShowsWhatTheServerHolds() {
        QFETCH(Meanwhile, meanwhile);
        QFETCH(QStringList, expected);
        const QString dump = m_folder->path() + QStringLiteral("/dump.sql");
        // The other database gets its own three rows and its own kept file, and that file is
        // copied over this database's file name. The next run must reject it and read the server,
        // giving S1.
        if (meanwhile == Meanwhile::OtherDatabasesCopy) {
            const QString other = ThrowAwayPostgres::instance().freshDatabase();
            // Its rows are older than the other database's copy: their stamps alone would not tell.
            fill({"A1", "A2", "A3"});
            changeUnseen();
            fill({"A1", "A2", "A3"}, other);
            QCOMPARE(scanOnce(other).size(), 3);
            QVERIFY(QFile::copy(storedFile(other), storedFile()));
            QCOMPARE(scanOnce(), expected);
            return;
        }
        fill({"A1", "A2", "A3"});
        // The dump is taken before the first run, so it holds A1.
        if (meanwhile == Meanwhile::RecreatedFromDump || meanwhile == Meanwhile::RestoredWithClean) {
            QVERIFY(run(QStringLiteral("pg_dump"), {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                                                    QStringLiteral("-f"), dump, QStringLiteral("-d"), m_url}));
            // The copy kept next shows a row the dump does not have.
            PgStorage(m_url, QString()).vehicles()->update(1, card(QStringLiteral("X1")));
        }
        std::optional<PgStorage> slow;
        std::optional<PgConnection::Transaction> slowWrite;
        // The slow transaction updates row 2 before the first run and stays open across it, so
        // that run reads A2.
        if (meanwhile == Meanwhile::LateCommit) {
            slow.emplace(m_url, QString());
            slowWrite.emplace(slow->connection());
            slow->connection().exec("UPDATE veicoli SET targa = 'L2' WHERE numero = 2");
        }
        const QStringList first = scanOnce();
        // The first run reads all three rows and must leave its file behind.
        QCOMPARE(first.size(), 3);
        QVERIFY(QFileInfo(storedFile()).isFile());

        QFile stored(storedFile());
        switch (meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::ChangedAndAppended: {
            PgStorage another(m_url, QString());
            another.vehicles()->update(2, card(QStringLiteral("B2")));
            another.vehicles()->append(card(QStringLiteral("B4")));
            break;
        }
        case Meanwhile::LateCommit:
            slowWrite->commit();
            break;
        case Meanwhile::RowRemoved:
            PgConnection(m_url).exec("DELETE FROM veicoli WHERE numero = 3");
            break;
        case Meanwhile::IdentityRenewed: {
            PgConnection sql(m_url);
            pg_schema::renewIdentity(sql);
            break;
        }
        case Meanwhile::RecreatedFromDump: {
            PgConnection admin(maintenanceUrl(m_url));
            admin.exec("DROP DATABASE " + databaseName(m_url).toLatin1() + " WITH (FORCE)");
            admin.exec("CREATE DATABASE " + databaseName(m_url).toLatin1());
            QVERIFY(run(QStringLiteral("psql"),
                        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                         QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-f"), dump, QStringLiteral("-d"), m_url}));
            break;
        }
        case Meanwhile::RestoredWithClean:
            QVERIFY(run(QStringLiteral("psql"),
                        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                         QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-f"), dump, QStringLiteral("-d"), m_url}));
            break;
        case Meanwhile::ShortFile:
            // One byte shorter than written.
            QVERIFY(stored.resize(stored.size() - 1));
            break;
        case Meanwhile::Garbage: {
            // Random bytes of the same length, so the size alone cannot reveal the damage.
            const qint64 size = stored.size();
            QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QByteArray noise(size, '\0');
            for (char& c : noise)
                c = char(QRandomGenerator::global()->bounded(256));
            stored.write(noise);
            stored.close();
            break;
        }
        case Meanwhile::FlippedByte: {
            QVERIFY(stored.open(QIODevice::ReadWrite));
            const qint64 at = stored.size() - 8 - 3000; // inside the records
            stored.seek(at);
            // Only the lowest bit of that one byte is flipped.
            const char c = char(stored.read(1)[0] ^ 0x01);
            stored.seek(at);
            stored.write(&c, 1);
            stored.close();
            break;
        }
        case Meanwhile::DirectoryInstead:
            QVERIFY(stored.remove());
            // The file becomes a directory of the same name, so the copy can neither be read nor
            // written back there.
            QVERIFY(QDir().mkpath(storedFile()));
            break;
        case Meanwhile::FromTheFuture:
        case Meanwhile::NotASnapshot: {
            std::optional<pg_scan_cache_file::Stored> copy = pg_scan_cache_file::load(storedFile(), 1 << 30);
            QVERIFY(copy);
            if (meanwhile == Meanwhile::FromTheFuture) {
                // For example, a stored xmin of 750 becomes 1000750 and the snapshot becomes
                // "1000750:1000751:", which the server has not reached.
                copy->snapshotXmin += 1000000;
                copy->snapshot = QByteArray::number(copy->snapshotXmin) + ':' +
                                 QByteArray::number(copy->snapshotXmin + 1) + ':';
            } else {
                // A text carrying a quote and trailing SQL instead of the xmin:xmax: form.
                copy->snapshot = "1:99999999:'::pg_snapshot) OR true --";
                copy->snapshotXmin = 1;
            }
            // Saved through the module's own writer, so the file is well formed and only the
            // snapshot content is wrong.
            QVERIFY(pg_scan_cache_file::save(storedFile(), *copy, 1 << 30));
            break;
        }
        case Meanwhile::OtherDatabasesCopy:
            break;
        }
        // Applied after every kind of meanwhile, so a reused copy shows A1 and a fresh read shows
        // S1.
        changeUnseen();
        // Both read paths of a new run must agree with the expected rows.
        QCOMPARE(blocksOnce(), expected);
        QCOMPARE(scanOnce(), expected);
        // The folder case has no file to check, and rows not starting with "1 S1" reused the copy.
        if (meanwhile == Meanwhile::DirectoryInstead || expected.constFirst() != QLatin1String("1 S1"))
            return;
        // What could not be used is made again from the server, and serves the run after.
        const std::optional<pg_scan_cache_file::Stored> remade = pg_scan_cache_file::load(storedFile(), 1 << 30);
        QVERIFY(remade);
        // The rewritten file holds exactly one record per row, e.g. 3 records for the fresh
        // three-row result.
        QCOMPARE(remade->records.size() / record_layouts::vehicle().recordSize(), expected.size());
    }

    // A run that started from the copy goes on seeing every change, whether its scans still read
    // the copy or the copy has reached memory meanwhile.
    void theLaterScansOfARunSeeEveryChange() {
        // The first run keeps the copy that the later run starts from.
        fill({"A1", "A2", "A3"});
        QCOMPARE(scanOnce().size(), 3);
        changeUnseen(); // shows which scans read the copy
        const std::unique_ptr<PgStorage> run = open();
        PgStorage other(m_url, QString());
        // This run's first scan comes from the kept copy, hence A1.
        QCOMPARE(plates(*run->vehicles()), (QStringList{"1 A1", "2 A2", "3 A3"}));
        other.vehicles()->update(2, card(QStringLiteral("B2")));
        other.vehicles()->append(card(QStringLiteral("B4")));
        const QStringList second{"1 A1", "2 B2", "3 A3", "4 B4"};
        // The second scan adds what the other copy changed and appended, while row 1 still shows
        // A1.
        QCOMPARE(plates(*run->vehicles()), second);
        // Twenty updates in a row, each of which must show in the very next scan of the same run.
        for (int round = 0; round < 20; ++round) {
            other.vehicles()->update(3, card(QStringLiteral("C") + QString::number(round)));
            const QStringList now{"1 A1", "2 B2", "3 C" + QString::number(round), "4 B4"};
            QCOMPARE(plates(*run->vehicles()), now);
        }
        other.connection().exec("DELETE FROM veicoli WHERE numero = 4");
        // After the removal, the whole table is read from the server, so the hidden S1 finally
        // appears.
        QCOMPARE(plates(*run->vehicles()), (QStringList{"1 S1", "2 B2", "3 C19"}));
    }

    // Kept for the user alone, and the folder does not grow without end.
    void theStoredCopiesArePrivateAndBounded() {
        const QString folder = m_folder->path() + QStringLiteral("/kept/");
        // A Stored with snapshot "5:7:", snapshotXmin 5 and 4000 bytes of records; the other
        // values are only placeholders.
        pg_scan_cache_file::Stored stored{"id", "veicoli 0", "layout", "5:7:", 5, 0, 10, QByteArray(4000, 'x')};
        QVERIFY(pg_scan_cache_file::save(folder + QStringLiteral("a.scan"), stored, 10000));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(folder + QStringLiteral("a.scan")).constData(), &info), 0);
        // The file gets mode 0600, readable and writable by the owner only.
        QCOMPARE(info.st_mode & 0777, 0600u);
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
        // The folder, created by save, gets mode 0700.
        QCOMPARE(info.st_mode & 0777, 0700u);
        QFile older(folder + QStringLiteral("a.scan"));
        QVERIFY(older.open(QIODevice::ReadWrite));
        // A fixed day long past, not one counted from the clock: under a moved clock the files
        // written next carry the machine's own time.
        QVERIFY(older.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
        older.close();
        QVERIFY(pg_scan_cache_file::save(folder + QStringLiteral("b.scan"), stored, 10000));
        QVERIFY(pg_scan_cache_file::save(folder + QStringLiteral("c.scan"), stored, 10000));
        // After two more saves, only b.scan and c.scan remain: a.scan, with the oldest
        // modification time, has been removed.
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"b.scan", "c.scan"}));
        // The load limit applies to the size of what is read: 1 MiB accepts the copy.
        QVERIFY(pg_scan_cache_file::load(folder + QStringLiteral("b.scan"), 1 << 20));
        QVERIFY(!pg_scan_cache_file::load(folder + QStringLiteral("b.scan"), 3990)); // larger than allowed
    }

    // Killed at any moment while it writes a new copy, a run leaves the old copy or the new one.
    void aKillWhileStoringLeavesTheOldOrTheNew() {
        const QString path = m_folder->path() + QStringLiteral("/kill.scan");
        // Each version holds 4 MiB of records filled with one letter, so a torn write would mix
        // letters or fail to load.
        const auto version = [](char fill) {
            return pg_scan_cache_file::Stored{
                "id", "veicoli 0", "layout", "5:7:", 5, 0, 128, QByteArray(4 << 20, fill)};
        };
        QVERIFY(pg_scan_cache_file::save(path, version('a'), 1 << 30));
        for (int round = 0; round < 12; ++round) {
            int ready[2];
            // The pipe lets the parent wait until the child is running before it starts timing the
            // kill.
            QVERIFY(::pipe(ready) == 0);
            const pid_t child = fork();
            if (child == 0) {
                ::close(ready[0]);
                (void)!::write(ready[1], "s", 1);
                // The child alternates between 'b' and 'a' versions until it is killed, and never
                // returns to the test.
                for (int i = 0;; ++i)
                    pg_scan_cache_file::save(path, version(i % 2 ? 'a' : 'b'), 1 << 30);
            }
            ::close(ready[1]);
            char c = 0;
            (void)!::read(ready[0], &c, 1);
            QElapsedTimer spin;
            spin.start();
            // The kill lands after a random 0 to 20000 microseconds, since nsecsElapsed / 1000 is
            // in microseconds.
            const qint64 after = QRandomGenerator::global()->bounded(20000);
            while (spin.nsecsElapsed() / 1000 < after) {
            }
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(ready[0]);
            // Whatever moment the kill came, the file must load and hold one version's records
            // whole.
            const std::optional<pg_scan_cache_file::Stored> left = pg_scan_cache_file::load(path, 1 << 30);
            QVERIFY2(left, qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY(left->records == version('a').records || left->records == version('b').records);
        }
    }
};

VESTRANO_TEST(PgStoredScansTest)
#include "pg_stored_scans_test.moc"
