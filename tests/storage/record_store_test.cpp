/*
 * Runs one table of checks against every backend that storageBackends() lists, for the vehicle
 * store, the 2026 cost year store and an added record file. Each slot's _data function builds rows
 * of backend index and store kind. storage() then reads the backend column, replaces the scratch
 * folder and makes a fresh Storage, so every row starts empty. Records are built and read through
 * the store's own layout, with the test text placed in the first field that holds at least 20. The
 * last slot uses a FileStorage directly and checks the bytes of the files it writes.
 */
#include "support/test_registry.h"

#include "storage_backends.h"

#include "records/parallel_scan.h"
#include "storage/file_storage.h"
#include "storage/record_layouts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// Carried through the data table as a plain int and cast back in open().
enum class StoreKind { Vehicles, CostYear, AddedFile };

const RecordLayout& addedLayout() {
    // With a first field of capacity 10, textField picks index 1 here, the 20-wide field.
    static const RecordLayout kLayout{{"Scheda", 10}, {"Valore", 20}};
    return kLayout;
}

// Opens the store of the given kind in the given mode. AddedFile, and any int not listed in the
// switch, falls through to the records() call for Letture.dat.
std::unique_ptr<RecordStore> open(Storage& storage, int kind, Storage::Open mode = Storage::Open::OrCreate) {
    switch (StoreKind(kind)) {
    case StoreKind::Vehicles:
        return storage.vehicles(mode);
    case StoreKind::CostYear:
        return storage.costYear(2026, mode);
    case StoreKind::AddedFile:
        break;
    }
    return storage.records(QStringLiteral("Letture.dat"), addedLayout(), mode);
}

// The first field wide enough for the texts below.
int textField(const RecordLayout& layout) {
    int f = 0;
    // Returns the index of the first field with capacity of at least 20. For addedLayout this is
    // 1, because field 0 holds only 10.
    while (layout.field(f).capacity < 20)
        ++f;
    return f;
}

// A record whose text field says `text`, the others empty.
QByteArray recordSaying(const RecordStore& store, const QString& text) {
    // One empty string per field, so encode gets a value for every field of the layout.
    QStringList values(store.layout().fieldCount());
    values[textField(store.layout())] = text;
    return store.layout().encode(values);
}

// Decodes only the field that textField picks, so it matches what recordSaying wrote.
QString textOf(const RecordStore& store, QByteArrayView record) {
    return store.layout().decodeField(record, textField(store.layout()));
}

} // namespace

// One table over every backend: what the screens rely on, whichever storage is behind them.
class RecordStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch;
    // Replaced on each storage() call. It is kept as a member so the reference that storage()
    // returns stays valid for the rest of the slot.
    std::unique_ptr<Storage> m_storage;

    // Adds three rows per backend, named "<backend>, vehicles", "<backend>, cost year" and
    // "<backend>, added file". Each row holds the backend's index and the StoreKind as an int, so
    // two backends give six rows.
    void addRows() {
        QTest::addColumn<int>("backend");
        QTest::addColumn<int>("kind");
        const auto& backends = storageBackends();
        for (std::size_t b = 0; b < backends.size(); ++b) {
            QTest::addRow("%s, vehicles", backends[b].name) << int(b) << int(StoreKind::Vehicles);
            QTest::addRow("%s, cost year", backends[b].name) << int(b) << int(StoreKind::CostYear);
            QTest::addRow("%s, added file", backends[b].name) << int(b) << int(StoreKind::AddedFile);
        }
    }

    // Needs a "backend" column in the current row. Each call gives the row a new empty temporary
    // folder and a new Storage, so a second call in one slot would drop the first.
    Storage& storage() {
        QFETCH(int, backend);
        m_scratch = QTemporaryDir();
        m_storage = storageBackends()[std::size_t(backend)].make(m_scratch.path());
        return *m_storage;
    }

private slots:
    void appendedRecordsReadBackInOrder_data() { addRows(); }
    void appendedRecordsReadBackInOrder() {
        QFETCH(int, kind);
        // this-> is needed because the local reference named storage hides the method.
        Storage& storage = this->storage();
        {
            auto store = open(storage, kind);
            QCOMPARE(store->count(), 0);
            // append returns the id of the new record. The two ids must differ.
            const RecordId first = store->append(recordSaying(*store, QStringLiteral("uno")));
            const RecordId second = store->append(recordSaying(*store, QStringLiteral("due è")));
            QVERIFY(first != second);
            // Closed before the same Storage opens the store again.
            store->close();
        }
        // A later event sees them: ids, bytes and order survive the store being closed.
        auto store = open(storage, kind);
        QCOMPARE(store->count(), 2);
        QStringList scanned;
        QList<RecordId> ids;
        // The callback returns true to keep the scan going to the end.
        store->scan([&](qint64 id, QByteArrayView record) {
            ids << id;
            scanned << textOf(*store, record);
            return true;
        });
        QCOMPARE(scanned, QStringList({QStringLiteral("uno"), QStringLiteral("due è")}));
        // Reads by an id that the scan reported and compares every byte of the encoded record.
        QCOMPARE(store->read(ids[1]), recordSaying(*store, QStringLiteral("due è")));
        QCOMPARE(store->read(ids[1]).size(), store->layout().recordSize());
        // An id 1000 past the last must throw rather than return an empty record.
        QVERIFY_THROWS_EXCEPTION(RecordFileError, store->read(ids[1] + 1000));
    }

    // Scans that share the work over the cores read the store in blocks; they must see what a
    // plain scan sees, in the same order.
    void blockScanAgreesWithPlainScan_data() { addRows(); }
    // 57 records in blocks of 5 records (5 × recordSize bytes) leave a short last block, since 57
    // = 11 × 5 + 2.
    void blockScanAgreesWithPlainScan() {
        QFETCH(int, kind);
        auto store = open(storage(), kind);
        const int n = 57;
        store->appendAll(n, [&](int i) { return recordSaying(*store, QString::number(i)); });
        QStringList plain;
        store->scan([&](qint64, QByteArrayView record) {
            plain << textOf(*store, record);
            // Returns false once n texts are collected, which ends the plain scan.
            return plain.size() < n;
        });
        std::vector<QString> parallel;
        // The lambda adds each decoded text to the vector of its own part. collectInOrder must
        // join the parts in store order for the comparison below.
        parallel_scan::collectInOrder<QString>(
            *store, parallel,
            [&](std::vector<QString>& part, int, QByteArrayView record) { part.push_back(textOf(*store, record)); }, 3,
            5 * store->layout().recordSize(), parallel_scan::Start::AllAtOnce);
        QCOMPARE(QStringList(parallel.begin(), parallel.end()), plain);
        QCOMPARE(plain.size(), n);
        QCOMPARE(plain.last(), QString::number(n - 1));
    }

    void updateOnlyOverAnUnchangedRecord_data() { addRows(); }
    // updateIfUnchanged writes only when the predicate accepts the bytes now stored, and it
    // returns whether it wrote.
    void updateOnlyOverAnUnchangedRecord() {
        QFETCH(int, kind);
        auto store = open(storage(), kind);
        const RecordId id = store->append(recordSaying(*store, QStringLiteral("caricata")));
        const QByteArray loaded = store->read(id);
        const auto unchanged = [&](QByteArrayView stored) { return stored == loaded; };

        // The stored bytes still equal loaded, so "mia" is written.
        QVERIFY(store->updateIfUnchanged(id, recordSaying(*store, QStringLiteral("mia")), unchanged));
        // Now the stored record is no longer the one loaded: the second save writes nothing.
        QVERIFY(!store->updateIfUnchanged(id, recordSaying(*store, QStringLiteral("altra")), unchanged));
        QCOMPARE(textOf(*store, store->read(id)), QStringLiteral("mia"));
        // update writes whatever is stored.
        store->update(id, recordSaying(*store, QStringLiteral("altra")));
        QCOMPARE(textOf(*store, store->read(id)), QStringLiteral("altra"));
        QCOMPARE(store->count(), 1);
        // Updating an id that does not exist throws, and the count shows that no record was added
        // either.
        QVERIFY_THROWS_EXCEPTION(RecordFileError, store->update(id + 1, loaded));
        QCOMPARE(store->count(), 1);
    }

    // An import that fails half-way leaves the store as it was.
    void appendAllIsAllOrNothing_data() { addRows(); }
    // The generator produces records 0 to 2 and then throws at i == 3. The count must stay at the
    // single earlier record.
    void appendAllIsAllOrNothing() {
        QFETCH(int, kind);
        auto store = open(storage(), kind);
        store->append(recordSaying(*store, QStringLiteral("prima")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, store->appendAll(5, [&](int i) {
            if (i == 3)
                throw std::runtime_error("source failed");
            return recordSaying(*store, QString::number(i));
        }));
        QCOMPARE(store->count(), 1);
        // appendAll returns the id of the first record it added, here the one saying "0".
        const RecordId first = store->appendAll(2, [&](int i) { return recordSaying(*store, QString::number(i)); });
        QCOMPARE(store->count(), 3);
        QCOMPARE(textOf(*store, store->read(first)), QStringLiteral("0"));
    }

    void openingExistingCreatesNothing_data() { addRows(); }
    void openingExistingCreatesNothing() {
        QFETCH(int, kind);
        Storage& storage = this->storage();
        // Existing and ReadOnly must both throw when the store is absent. The check below shows
        // that these failed opens leave no cost year behind.
        for (Storage::Open mode : {Storage::Open::Existing, Storage::Open::ReadOnly})
            QVERIFY_THROWS_EXCEPTION(MissingStoreError, open(storage, kind, mode));
        QVERIFY(storage.costYears().isEmpty());
        {
            auto store = open(storage, kind);
            store->append(recordSaying(*store, QStringLiteral("c'è")));
            store->close();
        }
        QCOMPARE(open(storage, kind, Storage::Open::Existing)->count(), 1);
        auto reading = open(storage, kind, Storage::Open::ReadOnly);
        // In a fresh store the first record has id 1, on every backend.
        QCOMPARE(textOf(*reading, reading->read(1)), QStringLiteral("c'è"));
    }

    // Backend column only: these slots do not open a store by kind.
    void costYearsAreListedInOrder_data() {
        QTest::addColumn<int>("backend");
        for (std::size_t b = 0; b < storageBackends().size(); ++b)
            QTest::addRow("%s", storageBackends()[b].name) << int(b);
    }
    void costYearsAreListedInOrder() {
        Storage& storage = this->storage();
        // The years are created out of order, and costYears must return them sorted.
        for (int year : {2031, 1999, 2026})
            storage.costYear(year)->append(record_layouts::cost().encode({QString::number(year)}));
        QCOMPARE(storage.costYears(), QList<int>({1999, 2026, 2031}));
        QCOMPARE(storage.costYear(1999)->count(), 1);
    }

    void blobsAreWholeAndBounded_data() { costYearsAreListedInOrder_data(); }
    // read(name, limit) gives an empty optional when the blob is missing or larger than limit, and
    // a second write replaces the first.
    void blobsAreWholeAndBounded() {
        Storage& storage = this->storage();
        for (BlobStore* blobs : {&storage.photos(), &storage.documents()}) {
            QVERIFY(!blobs->exists(QStringLiteral("a.jpg")));
            QVERIFY(!blobs->read(QStringLiteral("a.jpg"), 100));
            QVERIFY(blobs->write(QStringLiteral("a.jpg"), "1234"));
            QVERIFY(blobs->write(QStringLiteral("a.jpg"), "12345"));
            QVERIFY(blobs->exists(QStringLiteral("a.jpg")));
            // "12345" is 5 bytes, so a limit of 5 returns it and a limit of 4, below, returns
            // nothing.
            QCOMPARE(blobs->read(QStringLiteral("a.jpg"), 5).value_or("none"), QByteArray("12345"));
            QVERIFY(!blobs->read(QStringLiteral("a.jpg"), 4));
            QCOMPARE(blobs->list(), QStringList({QStringLiteral("a.jpg")}));
            // Names with a path part, "..", or an empty name must be refused, and a reason must be
            // filled in.
            for (const char* bad : {"../a.jpg", "x/a.jpg", "..", ""}) {
                QString reason;
                QVERIFY2(!blobs->write(QString::fromLatin1(bad), "x", &reason), bad);
                QVERIFY(!reason.isEmpty());
            }
        }
    }

    // In a folder the stores are the record files every other copy of the program reads.
    void folderStoresAreTheRecordFiles() {
        QTemporaryDir dir;
        // Uses FileStorage directly, with its folder path ending in '/'.
        FileStorage storage(dir.path() + u'/');
        auto cards = storage.vehicles();
        const QByteArray card = record_layouts::vehicle().encode({QStringLiteral("Autocarro")});
        cards->append(card);
        cards->close();
        auto year = storage.costYear(2026);
        const QByteArray entry = record_layouts::cost().encode({QStringLiteral("1")});
        year->append(entry);
        year->append(entry);
        year->close();
        // The vehicle store is Parco_Automezzi.pro and cost year 2026 is 2026.eur. Both hold only
        // their records, back to back.
        QFile vehicles(dir.path() + QStringLiteral("/Parco_Automezzi.pro"));
        QVERIFY(vehicles.open(QIODevice::ReadOnly));
        QCOMPARE(vehicles.readAll(), card);
        QFile costs(dir.path() + QStringLiteral("/2026.eur"));
        QVERIFY(costs.open(QIODevice::ReadOnly));
        QCOMPARE(costs.readAll(), entry + entry);
        // The record sizes are fixed: 3370 bytes for a vehicle card and 1627 for a cost entry.
        QCOMPARE(card.size(), 3370);
        QCOMPARE(entry.size(), 1627);
        // A folder in a store's place is never replaced.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("2027.eur")));
        QVERIFY_THROWS_EXCEPTION(RecordFileError, storage.costYear(2027));
        QCOMPARE(storage.costYears(), QList<int>({2026}));
    }
};

VESTRANO_TEST(RecordStoreTest)
#include "record_store_test.moc"
