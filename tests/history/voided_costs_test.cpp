/*
 * Tests the voided-costs register and checks its record layout against the declared data files.
 * For each year and entry, the latest recorded change must decide whether the entry is voided, the
 * same way on a folder as on PostgreSQL. The tests also cover how loading treats a missing,
 * damaged or unreadable file. Changes are appended one record at a time and read back through
 * VoidedCosts::load.
 */
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "history/voided_costs.h"
#include "storage/file_storage.h"
#include "storage/pg_storage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a change for plate AB123CD dated 04/03/2026, with the reason Doppione by default.
CostVoid change(int year, RecordId id, bool voided, const QString& reason = QStringLiteral("Doppione"),
                QDate date = QDate(2026, 3, 4)) {
    CostVoid c;
    c.year = year;
    c.entryId = id;
    c.plate = QStringLiteral("AB123CD");
    c.voided = voided;
    c.reason = reason;
    c.date = date;
    return c;
}

// Each row lists the changes in the order they are recorded, then what load must say of entry 5 of
// 2026: whether it is voided, and with what reason.
void addLastRecordRows(const QString& backend) {
    const auto newRow = [&backend](const char* name) -> QTestData& {
        return QTest::addRow("%s: %s", qPrintable(backend), name) << backend;
    };
    newRow("voided") << QList<CostVoid>{change(2026, 5, true)} << true << "Doppione";
    newRow("restored") << QList<CostVoid>{change(2026, 5, true), change(2026, 5, false)} << false << "";
    newRow("voided again, the later reason")
        << QList<CostVoid>{change(2026, 5, true), change(2026, 5, false), change(2026, 5, true, "Importo errato")}
        << true << "Importo errato";
    // Entries are keyed by year and number together.
    newRow("the same number in another year is another entry") << QList<CostVoid>{change(2025, 5, true)} << false << "";
    newRow("another entry of the year") << QList<CostVoid>{change(2026, 6, true)} << false << "";
    newRow("restoring another entry leaves this one voided")
        << QList<CostVoid>{change(2026, 5, true), change(2026, 6, true), change(2026, 6, false)} << true << "Doppione";
}

} // namespace

class VoidedCostsTest : public QObject {
    Q_OBJECT
private slots:
    void layoutMatchesTheDeclaredFile() {
        // The layout's record size must equal the size declared for the data file, and the file
        // name must be a known kind.
        QCOMPARE(VoidedCosts::layout().recordSize(), data_files::kVoidedCostRecordSize);
        QVERIFY(data_files::kindOf(QLatin1String(VoidedCosts::kFileName)).has_value());
    }

    // The same on both backends: a folder's file, a database's table.
    void lastRecordWins_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QList<CostVoid>>("changes");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<QString>("reason");
        for (const char* backend : {"files", "postgresql"})
            addLastRecordRows(QString::fromLatin1(backend));
    }
    void lastRecordWins() {
        QFETCH(QString, backend);
        QFETCH(QList<CostVoid>, changes);
        QFETCH(bool, voided);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        std::unique_ptr<Storage> kept;
        if (backend == QLatin1String("files")) {
            kept = std::make_unique<FileStorage>(dir.path() + u'/');
        } else {
            VESTRANO_REQUIRE_POSTGRES();
            // Each database row runs on a fresh database, so rows do not see one another's
            // changes.
            kept = std::make_unique<PgStorage>(ThrowAwayPostgres::instance().freshDatabase());
        }
        Storage& storage = *kept;
        for (const CostVoid& c : changes)
            VoidedCosts::record(storage, c);

        const VoidedCosts voids = VoidedCosts::load(storage);
        // isVoided, voidOf and voidedIn must all agree.
        QCOMPARE(voids.isVoided(2026, 5), voided);
        QCOMPARE(voids.voidOf(2026, 5).has_value(), voided);
        QCOMPARE(voids.voidedIn(2026).contains(5), voided);
        if (voided) {
            const CostVoid v = *voids.voidOf(2026, 5);
            QCOMPARE(v.reason, reason);
            QCOMPARE(v.date, QDate(2026, 3, 4));
            QCOMPARE(v.plate, QStringLiteral("AB123CD"));
        }
        auto stored = storage.records(QLatin1String(VoidedCosts::kFileName), VoidedCosts::layout(),
                                      Storage::Open::ReadOnly);
        // Every change stays as its own record, restores included, so the count equals the number
        // of changes recorded.
        QCOMPARE(stored->count(), qint64(changes.size()));
    }

    void missingFile_nothingVoidedNothingCreated() {
        QTemporaryDir dir;
        FileStorage storage(dir.path() + u'/');
        const VoidedCosts voids = VoidedCosts::load(storage);
        QVERIFY(voids.empty());
        QVERIFY(!voids.isVoided(2026, 1));
        // Loading must not create the file it did not find.
        QVERIFY(!QFile::exists(dir.filePath(QLatin1String(VoidedCosts::kFileName))));
    }

    // A damaged record names nothing and is passed over; the torn tail of a cut-short append is
    // not read; the next change lands after the whole records and counts.
    void damagedFile_keepsWhatCanBeRead() {
        QTemporaryDir dir;
        FileStorage storage(dir.path() + u'/');
        const QByteArray good = VoidedCosts::encode(change(2026, 7, true));
        // The file holds a whole record of 0xFF bytes, then a valid void of entry 7, then only the
        // first 20 bytes of a void of entry 8.
        QByteArray garbage(VoidedCosts::layout().recordSize(), '\xFF');
        fixtures::writeFile(dir.filePath(QLatin1String(VoidedCosts::kFileName)),
                            garbage + good + VoidedCosts::encode(change(2026, 8, true)).left(20));

        VoidedCosts voids = VoidedCosts::load(storage);
        QVERIFY(voids.isVoided(2026, 7));
        QVERIFY(!voids.isVoided(2026, 8));

        // The restore must be readable after the torn tail, so the reload shows entry 7 live
        // again.
        VoidedCosts::record(storage, change(2026, 7, false));
        voids = VoidedCosts::load(storage);
        QVERIFY(!voids.isVoided(2026, 7));
    }

    // Something that is not a file where the file belongs is a failure the caller reports, never
    // "nothing voided": the sums would silently count voided entries again.
    void unreadableFile_throws() {
        QTemporaryDir dir;
        FileStorage storage(dir.path() + u'/');
        // A directory under the file's name makes both reading and appending fail.
        QVERIFY(QDir(dir.path()).mkdir(QLatin1String(VoidedCosts::kFileName)));
        QVERIFY_THROWS_EXCEPTION(RecordFileError, VoidedCosts::load(storage));
        QVERIFY_THROWS_EXCEPTION(RecordFileError, VoidedCosts::record(storage, change(2026, 1, true)));
    }
};

VESTRANO_TEST(VoidedCostsTest)

#include "voided_costs_test.moc"
