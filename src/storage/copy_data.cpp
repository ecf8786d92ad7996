/*
 * Copies a whole store, folder or PostgreSQL database, into an empty target: vehicles, each cost
 * year, the other record kinds, photos, documents and the password store. Each copied store is
 * checked by comparing a count and a SHA-256 checksum of source and target; a mismatch throws
 * StorageError through refuse(). A database target is filled inside one transaction that holds a
 * lock and commits only after everything is copied. A folder target is built in a temporary folder
 * beside it and renamed into place. runCommand turns the outcome into one line and an exit code.
 */
#include "storage/copy_data.h"

#include "storage/data_files.h"
#include "storage/file_storage.h"
#include "storage/pg_field_text.h"
#include "storage/pg_schema.h"
#include "storage/pg_storage.h"
#include "storage/record_kinds.h"
#include "storage/storage_location.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace copy_data {

namespace {

constexpr int kChunk = 4096;                     // records per read and append
// 2 << 30 bytes, that is 2 GiB, the limit passed to every blob read.
constexpr qint64 kLargestBlob = qint64(2) << 30; // bytes; a photo or document is far smaller

// Two stores match when both the count and the checksum are equal.
struct Summary {
    qint64 count = 0;
    QByteArray checksum;
    bool operator==(const Summary&) const = default;
};

// What a store holds, as the database keeps it, so a folder and a database compare equal.
Summary summarize(RecordStore& store) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    Summary s;
    // The hash depends on order, so both stores must scan their records in the same sequence.
    store.scan([&](qint64, QByteArrayView record) {
        hash.addData(pg_field_text::canonical(store.layout(), record));
        ++s.count;
        return true;
    });
    s.checksum = hash.result();
    return s;
}

// Each blob adds its name and then the SHA-256 of its content. Unreadable content hashes as empty,
// and the order of list() matters.
Summary summarize(BlobStore& blobs) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    Summary s;
    for (const QString& name : blobs.list()) {
        const std::optional<QByteArray> content = blobs.read(name, kLargestBlob);
        hash.addData(name.toUtf8());
        hash.addData(QCryptographicHash::hash(content.value_or(QByteArray()), QCryptographicHash::Sha256));
        ++s.count;
    }
    s.checksum = hash.result();
    return s;
}

[[noreturn]] void refuse(const QString& reason) {
    throw StorageError(reason);
}

// A store absent from the source yields null and is skipped by the caller. Any other error
// propagates and stops the copy.
std::unique_ptr<RecordStore> openSource(const std::function<std::unique_ptr<RecordStore>()>& open) {
    try {
        return open();
    } catch (const MissingStoreError&) {
        return nullptr;
    }
}

// Copies in chunks of kChunk records. For 10000 records the chunks start at 1, 4097 and 8193,
// holding 4096, 4096 and 1808 records; record i of a chunk is bytes i·size to (i+1)·size−1 of
// `block`. The target is closed only after both summaries agree.
qint64 copyRecords(RecordStore& from, RecordStore& to, const QString& what) {
    const qint64 total = from.count();
    QByteArray block;
    for (qint64 first = 1; first <= total; first += kChunk) {
        const int n = static_cast<int>(std::min<qint64>(kChunk, total - first + 1));
        from.readRecords(first, n, block);
        const int size = from.layout().recordSize();
        to.appendAll(n, [&](int i) { return block.mid(qsizetype(i) * size, size); });
    }
    if (summarize(from) != summarize(to))
        refuse(QStringLiteral("i dati copiati di %1 non corrispondono all'originale").arg(what));
    to.close();
    return total;
}

// A blob that cannot be read or written stops the whole copy; the return value is the number of
// names listed.
int copyBlobs(BlobStore& from, BlobStore& to, const QString& what) {
    const QStringList names = from.list();
    for (const QString& name : names) {
        const std::optional<QByteArray> content = from.read(name, kLargestBlob);
        if (!content)
            refuse(QStringLiteral("impossibile leggere %1 \"%2\"").arg(what, name));
        QString reason;
        if (!to.write(name, *content, &reason))
            refuse(QStringLiteral("impossibile scrivere %1 \"%2\": %3").arg(what, name, reason));
    }
    if (summarize(from) != summarize(to))
        refuse(QStringLiteral("%1 copiati non corrispondono all'originale").arg(what));
    return static_cast<int>(names.size());
}

// The password store goes with the fleet, so every copy on the target opens with the same password.
bool copyPasswordStore(Storage& from, Storage& to) {
    // With no password store in the source, nothing is written and the result is false.
    const std::optional<QByteArray> bytes = from.passwordStore().read(data_files::kPasswordStoreMaxSize);
    if (!bytes)
        return false;
    to.passwordStore().write(*bytes);
    // Read back and compared byte for byte with what was written.
    if (to.passwordStore().read(data_files::kPasswordStoreMaxSize) != bytes)
        refuse(QStringLiteral("la password di accesso copiata non corrisponde all'originale"));
    return true;
}

// Copies in a fixed order: vehicles, cost years, added record kinds, photos, documents, password
// store. afterStore runs once after each store that was actually copied. Missing source stores are
// skipped and not counted, while target stores are opened in their default mode.
Totals copyAll(Storage& from, Storage& to, const std::function<void()>& afterStore) {
    Totals totals;
    const auto step = [&] {
        if (afterStore)
            afterStore();
    };
    if (auto vehicles = openSource([&] { return from.vehicles(Storage::Open::ReadOnly); })) {
        totals.vehicles = copyRecords(*vehicles, *to.vehicles(), QStringLiteral("schede dei veicoli"));
        step();
    }
    for (int year : from.costYears()) {
        auto costs = openSource([&] { return from.costYear(year, Storage::Open::ReadOnly); });
        if (!costs)
            continue;
        totals.costEntries += copyRecords(*costs, *to.costYear(year), QStringLiteral("costi del %1").arg(year));
        ++totals.costYears;
        step();
    }
    for (const record_kinds::Added& kind : record_kinds::added()) {
        auto records = openSource([&] { return from.records(kind.fileName, *kind.layout, Storage::Open::ReadOnly); });
        if (!records)
            continue;
        totals.otherRecords += copyRecords(*records, *to.records(kind.fileName, *kind.layout), kind.fileName);
        ++totals.otherFiles;
        step();
    }
    totals.photos = copyBlobs(from.photos(), to.photos(), QStringLiteral("le foto"));
    step();
    totals.documents = copyBlobs(from.documents(), to.documents(), QStringLiteral("i documenti allegati"));
    step();
    totals.passwordStore = copyPasswordStore(from, to);
    if (totals.passwordStore)
        step();
    return totals;
}

bool databaseEmpty(PgStorage& db) {
    PgConnection& c = db.connection();
    for (const char* table :
         {pg_schema::kStores, pg_schema::kVehicles, pg_schema::kCosts, pg_schema::kPhotos, pg_schema::kDocuments})
        if (c.exec(QByteArray("SELECT 1 FROM ") + table + " LIMIT 1").rows() > 0)
            return false;
    return true;
}

Totals copyIntoDatabase(Storage& from, const QString& to, const std::function<void()>& afterStore) {
    PgStorage target(to);
    // Commit happens only after copyAll returns. A throw before that leaves the transaction
    // uncommitted.
    PgConnection::Transaction transaction(target.connection());
    // Held to the end: no copy of the program writes into the database while it is filled.
    target.connection().exec(QByteArray("LOCK TABLE ") + pg_schema::kStores + " IN EXCLUSIVE MODE");
    if (!databaseEmpty(target))
        refuse(QStringLiteral("il database %1 contiene già dati: la copia va fatta in un database vuoto")
                   .arg(target.describe()));
    // A password store alone is no data (the program gives one to a database it opens): the
    // source's takes its place, or none when the source has none, as a new folder would.
    target.connection().exec(QByteArray("DELETE FROM ") + pg_schema::kWholeFiles);
    const Totals totals = copyAll(from, target, afterStore);
    transaction.commit();
    return totals;
}

Totals copyIntoFolder(Storage& from, const QString& to, const std::function<void()>& afterStore) {
    const QString target = QDir::cleanPath(to);
    const QFileInfo info(target);
    if (info.exists() &&
        (!info.isDir() || !QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)))
        refuse(QStringLiteral("la cartella %1 non è vuota: la copia va fatta in una cartella vuota o nuova")
                   .arg(QDir::toNativeSeparators(target)));
    // Creates the parent folder, which must exist for the temporary folder and the rename.
    if (!QDir().mkpath(info.absolutePath()))
        refuse(QStringLiteral("impossibile creare la cartella %1").arg(QDir::toNativeSeparators(info.absolutePath())));
    // Filled beside the target, then renamed into place in one step.
    QTemporaryDir building(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral("-XXXXXX"));
    if (!building.isValid())
        refuse(QStringLiteral("impossibile scrivere nella cartella %1")
                   .arg(QDir::toNativeSeparators(info.absolutePath())));
    Totals totals;
    {
        // The block ends the FileStorage before the folder is renamed.
        FileStorage storage(building.path() + QLatin1Char('/'));
        totals = copyAll(from, storage, afterStore);
    }
    // An existing target is empty at this point, as checked above; it is removed so the rename can
    // take its name.
    if (info.exists())
        QDir().rmdir(target);
    if (!QDir().rename(building.path(), target))
        refuse(QStringLiteral("impossibile mettere i dati nella cartella %1").arg(QDir::toNativeSeparators(target)));
    // The folder now lives at `target` and must not be auto-removed.
    building.setAutoRemove(false);
    return totals;
}

} // namespace

Totals copy(const QString& from, const QString& to, const std::function<void()>& afterStore) {
    const QString source = storage_location::normalized(from);
    const QString target = storage_location::normalized(to);
    // Compared after normalization, so two spellings of the same place are caught.
    if (source == target)
        refuse(QStringLiteral("l'origine e la destinazione sono la stessa"));
    // A kind of records whose fields nobody declared would be left behind.
    if (const QStringList unknown = record_kinds::undeclared(); !unknown.isEmpty())
        refuse(
            QStringLiteral("questa versione del programma non sa copiare %1").arg(unknown.join(QStringLiteral(", "))));
    // Only a folder source is checked here; a database source is left for storage_location::open.
    if (!storage_location::isDatabase(source) && !QFileInfo(source).isDir())
        refuse(QStringLiteral("la cartella %1 non esiste").arg(QDir::toNativeSeparators(source)));
    const std::unique_ptr<Storage> origin = storage_location::open(source);
    return storage_location::isDatabase(target) ? copyIntoDatabase(*origin, target, afterStore)
                                                : copyIntoFolder(*origin, target, afterStore);
}

int runCommand(const QString& from, const QString& to, QTextStream& out, QTextStream& err) {
    try {
        const Totals t = copy(from, to);
        // QString::arg fills the lowest number first, so the eight values land on %1 to %8 in call
        // order. That puts otherFiles at %6, otherRecords at %7 and the password note at %8, even
        // though the text shows them out of order.
        out << QStringLiteral("Copiati: schede dei veicoli %1, costi %2 (anni %3), altri archivi %6 (%7 schede), "
                              "foto %4, documenti allegati %5%8; conteggi e somme di controllo corrispondono.\n")
                   .arg(t.vehicles)
                   .arg(t.costEntries)
                   .arg(t.costYears)
                   .arg(t.photos)
                   .arg(t.documents)
                   .arg(t.otherFiles)
                   .arg(t.otherRecords)
                   .arg(t.passwordStore ? QStringLiteral(", password di accesso") : QString());
        return 0;
    } catch (const StorageError& e) {
        err << QStringLiteral("vestrano: copia non eseguita (la destinazione è rimasta com'era): %1\n").arg(e.reason());
    } catch (const RecordFileError& e) {
        err << QStringLiteral("vestrano: copia non eseguita (la destinazione è rimasta com'era): errore di lettura o "
                              "scrittura dei dati (%1)\n")
                   .arg(QString::fromLocal8Bit(e.what()));
    }
    // Both caught kinds return 1; any other exception passes through to the caller.
    return 1;
}

} // namespace copy_data
