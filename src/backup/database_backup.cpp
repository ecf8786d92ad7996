/*
 * Backs up a fleet stored through Storage, and restores an archive into a PostgreSQL database.
 * itemsFrom turns each store into an Item whose content is read only when the archive writer asks
 * for it: record stores a block of records at a time, photos and documents whole, and the password
 * store as bytes held from the start. takeDatabaseBackup wraps that reading in one
 * repeatable-read, read-only transaction, so every store shows the same moment.
 * restoreIntoDatabase first checks and verifies the archive and backs up the current data. Then,
 * in one transaction, it empties every table and writes each entry back into the store its name's
 * kind selects.
 */
#include "backup/database_backup.h"

#include "backup/backup_manifest.h"
#include "backup/restore_job.h"
#include "records/file_lock.h"
#include "records/whole_file_save.h"
#include "storage/data_files.h"
#include "storage/pg_schema.h"
#include "storage/pg_storage.h"
#include "storage/record_kinds.h"
#include "storage/storage_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace backup {

namespace {

// Records fetched per readRecords call while backing up. It is also the batch restoreRecords
// collects before appending, except at an entry's end.
constexpr int kChunkRecords = 4096;
// Cap passed to BlobStore::read when backing up, and checked against an entry's size before
// restoring it; 2^31 bytes.
constexpr qint64 kLargestBlob = qint64(1) << 31; // a photo or a document is far smaller

// A store's records, read a block at a time.
class StoreContent final : public ItemContent {
public:
    // Takes ownership of the store, which stays open as long as this content lives.
    explicit StoreContent(std::unique_ptr<RecordStore> store) : m_store(std::move(store)) {}

    // Computed once and cached. For example, 10 records of 64 bytes give 640. read() derives its
    // record count from this value, so records added after the first call are never read and the
    // length stays as reported.
    qint64 size() override {
        if (m_size < 0)
            m_size = m_store->count() * m_store->recordSize();
        return m_size;
    }
    // Records are numbered from 1. Dropping the block makes the next read() fetch afresh from
    // record 1.
    void restart() override {
        m_next = 1;
        m_block.clear();
        m_at = 0;
    }
    // Fills exactly n bytes. Whenever the buffered block is used up, it fetches up to
    // kChunkRecords more records starting at m_next. For example, with 10 records of 64 bytes, the
    // first refill reads records 1 to 10, and asking for more after those 640 bytes throws.
    void read(char* into, qint64 n) override {
        while (n > 0) {
            if (m_at == m_block.size()) {
                // Records not yet fetched: the total from size() minus the m_next - 1 already
                // read.
                const qint64 left = size() / m_store->recordSize() - m_next + 1;
                if (left <= 0)
                    throw RecordFileError("read past the end of a store");
                const int count = static_cast<int>(std::min<qint64>(kChunkRecords, left));
                m_store->readRecords(m_next, count, m_block);
                m_next += count;
                m_at = 0;
            }
            const qint64 take = std::min<qint64>(n, m_block.size() - m_at);
            std::memcpy(into, m_block.constData() + m_at, static_cast<std::size_t>(take));
            into += take;
            m_at += take;
            n -= take;
        }
    }
    // Frees the buffered block's memory.
    void release() override { m_block = QByteArray(); }

private:
    std::unique_ptr<RecordStore> m_store;
    // -1 until size() first runs.
    qint64 m_size = -1;
    // 1-based number of the next record to fetch.
    qint64 m_next = 1;
    QByteArray m_block;
    // Offset of the next unread byte within m_block.
    qsizetype m_at = 0;
};

// A photo or a document: only its length is kept until libzip comes to it.
class BlobContent final : public ItemContent {
public:
    // Keeps a reference to the blob store, which must outlive this content.
    BlobContent(BlobStore& blobs, const QString& name) : m_blobs(blobs), m_name(name) {}

    // Loads the whole blob once just to learn its length, then lets the bytes go, so many blobs
    // can be listed without holding them all.
    qint64 size() override {
        if (m_size < 0)
            m_size = load().size();
        return m_size;
    }
    // Reloads the bytes for writing. A blob whose length differs from the one size() reported is
    // refused with a StorageError, because the entry's declared length would no longer match what
    // is written.
    void restart() override {
        m_bytes = load();
        m_at = 0;
        if (m_bytes.size() != size())
            throw StorageError(QStringLiteral("%1 è cambiato durante il backup").arg(m_name));
    }
    // Serves reads from the copy loaded by restart(). A request beyond its end throws instead of
    // reading past the buffer.
    void read(char* into, qint64 n) override {
        if (n > m_bytes.size() - m_at)
            throw RecordFileError("read past the end of a file");
        std::memcpy(into, m_bytes.constData() + m_at, static_cast<std::size_t>(n));
        m_at += n;
    }
    void release() override { m_bytes = QByteArray(); }

private:
    QByteArray load() {
        // A blob the store cannot read, or one larger than kLargestBlob, comes back empty and
        // becomes a StorageError naming it.
        const std::optional<QByteArray> bytes = m_blobs.read(m_name, kLargestBlob);
        if (!bytes)
            throw StorageError(QStringLiteral("impossibile leggere %1 dal database").arg(m_name));
        return *bytes;
    }

    BlobStore& m_blobs;
    QString m_name;
    qint64 m_size = -1;
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

// A small whole file read at once (the password store).
class BytesContent final : public ItemContent {
public:
    // The bytes are held from the start, so restart() only rewinds and size() is fixed.
    explicit BytesContent(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    qint64 size() override { return m_bytes.size(); }
    void restart() override { m_at = 0; }
    void read(char* into, qint64 n) override {
        if (n > m_bytes.size() - m_at)
            throw RecordFileError("read past the end of a file");
        std::memcpy(into, m_bytes.constData() + m_at, static_cast<std::size_t>(n));
        m_at += n;
    }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

// Turns a MissingStoreError into null, so that a store that was never created adds no entry. Every
// other error goes on to the caller.
std::unique_ptr<RecordStore> existing(const std::function<std::unique_ptr<RecordStore>()>& open) {
    try {
        return open();
    } catch (const MissingStoreError&) {
        return nullptr;
    }
}

// A null store adds nothing. The record size goes into the Item, so a record store's entry carries
// a non-zero size while blobs and the password store carry 0.
void addStore(QList<Item>& items, const QString& entryName, std::unique_ptr<RecordStore> store) {
    if (!store)
        return;
    const int size = store->recordSize();
    items.append({entryName, QString(), size, std::make_shared<StoreContent>(std::move(store))});
}

// The declared kind of records an archive entry holds, if it is one of the added record files.
const RecordLayout* addedLayoutOf(const QString& entryName, QString* fileName) {
    // Matched exactly by name against the added record kinds. fileName is written only on a match;
    // otherwise nullptr.
    for (const record_kinds::Added& kind : record_kinds::added())
        if (kind.fileName == entryName) {
            *fileName = kind.fileName;
            return kind.layout;
        }
    return nullptr;
}

// Wraps a message in StorageError. Inside restoreIntoDatabase, its handler reads the reason from
// this error and the open transaction is rolled back.
[[noreturn]] void refuse(const QString& reason) {
    throw StorageError(reason);
}

// Every record and file of the database goes; the stores the archive holds come back.
void emptyDatabase(PgStorage& storage) {
    PgConnection& c = storage.connection();
    QList<QByteArray> tables = {pg_schema::kVehicles, pg_schema::kCosts, pg_schema::kPhotos, pg_schema::kDocuments,
                                pg_schema::kWholeFiles};
    // Opening and closing each added kind's store first makes sure its table exists, so the DELETE
    // below cannot fail on a missing table.
    for (const record_kinds::Added& kind : record_kinds::added()) {
        storage.records(kind.fileName, *kind.layout)->close(); // its table exists from here on
        tables.append(pg_schema::tableForFile(kind.fileName));
    }
    tables.append(pg_schema::kStores);
    // Rows only; the tables themselves stay, so the stores restored next write into them.
    for (const QByteArray& table : tables)
        c.exec("DELETE FROM " + table);
    pg_schema::renewIdentity(c);
}

// Appends an archive entry's records to `store` as they come out of the archive.
void restoreRecords(ArchiveReader& archive, int index, RecordStore& store, Progress* progress) {
    // Archive bytes gather in pending and go to the store only as whole records. For example, with
    // 64-byte records and a 300000-byte block, 4687 records (299968 bytes) are appended and 32
    // bytes wait for the next block.
    const int size = store.recordSize();
    QByteArray pending;
    const auto flush = [&](bool all) {
        const qsizetype whole = pending.size() / size;
        // Until the end, appending waits for at least kChunkRecords whole records, so small
        // archive blocks don't each cost a separate append.
        if (whole == 0 || (!all && whole < kChunkRecords))
            return;
        store.appendAll(static_cast<int>(whole), [&](int i) { return pending.mid(qsizetype(i) * size, size); });
        pending.remove(0, whole * size);
    };
    QString error;
    const bool ok = archive.read(
        index,
        [&](QByteArrayView block, QString&) {
            pending.append(block);
            flush(false);
            return true;
        },
        error, progress);
    // A failed read aborts the whole restore, naming the entry and the reader's reason.
    if (!ok)
        refuse(QStringLiteral("%1: %2").arg(archive.entries()[index].name, error));
    // Appends whatever whole records are still pending after the last block.
    flush(true);
    store.close();
}

// Reads an entry wholly into memory, for blobs and the password store. The size check comes before
// any reading, and reserve() uses the declared size to avoid regrowing.
QByteArray entryBytes(ArchiveReader& archive, int index, Progress* progress) {
    const Entry& entry = archive.entries()[index];
    if (entry.size > kLargestBlob)
        refuse(QStringLiteral("%1 è troppo grande per il database").arg(entry.name));
    QByteArray bytes;
    bytes.reserve(entry.size);
    QString error;
    if (!archive.read(
            index,
            [&](QByteArrayView block, QString&) {
                bytes.append(block);
                return true;
            },
            error, progress))
        refuse(QStringLiteral("%1: %2").arg(entry.name, error));
    return bytes;
}

} // namespace

// Entries come in this order: vehicles, each cost year, the password store, the added record
// kinds, photos, then documents. A store that does not exist is left out.
QList<Item> itemsFrom(Storage& storage) {
    QList<Item> items;
    addStore(items, QLatin1String(data_files::kVehicleFileName),
             existing([&] { return storage.vehicles(Storage::Open::ReadOnly); }));
    // Cost year names are zero-padded to four digits, so 987 becomes "0987.eur".
    for (int year : storage.costYears())
        addStore(items, QStringLiteral("%1.eur").arg(year, 4, 10, QLatin1Char('0')),
                 existing([&] { return storage.costYear(year, Storage::Open::ReadOnly); }));
    // Read capped at kPasswordStoreMaxSize. With no store, or one that cannot be read, there is no
    // entry.
    if (std::optional<QByteArray> passwords = storage.passwordStore().read(data_files::kPasswordStoreMaxSize))
        items.append({QLatin1String(data_files::kPasswordStoreName), QString(), 0,
                      std::make_shared<BytesContent>(std::move(*passwords))});
    for (const record_kinds::Added& kind : record_kinds::added())
        addStore(items, kind.fileName,
                 existing([&] { return storage.records(kind.fileName, *kind.layout, Storage::Open::ReadOnly); }));
    const auto addBlobs = [&](BlobStore& blobs, const char* folder) {
        for (const QString& name : blobs.list()) {
            const QString entryName = QLatin1String(folder) + u'/' + name;
            // Only what a folder could hold: a name no backup may carry stays out.
            if (isRestorableName(entryName))
                items.append({entryName, QString(), 0, std::make_shared<BlobContent>(blobs, name)});
        }
    };
    // Each blob's entry name is its folder, a slash and its own name; only the length is read
    // here.
    addBlobs(storage.photos(), data_files::kPhotoFolder);
    addBlobs(storage.documents(), data_files::kAttachmentFolder);
    return items;
}

// Storage errors become a failed Outcome: a StorageError keeps its reason, and any other
// RecordFileError gets a generic message. Other exceptions pass through.
Outcome takeDatabaseBackup(const QString& programDir, const QString& database, const QDateTime& now, Progress* progress,
                           const BackupOptions& options) {
    Outcome out;
    try {
        const std::unique_ptr<Storage> storage = storage_location::open(database);
        auto* pg = dynamic_cast<PgStorage*>(storage.get());
        std::optional<PgConnection::Transaction> snapshot;
        // Only a PostgreSQL storage gets the snapshot; another Storage is read without a
        // transaction.
        if (pg) {
            // One moment's records for every store, whatever other copies write meanwhile.
            snapshot.emplace(pg->connection());
            // Sent as the transaction's first statement, because PostgreSQL accepts SET
            // TRANSACTION only before any query in the transaction.
            pg->connection().exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
        }
        const QList<Item> items = itemsFrom(*storage);
        out = takeBackupOf(programDir, items, now, progress, options);
        // Committed only after takeBackupOf returns, because the items' contents are read while it
        // writes the archive, all inside the snapshot.
        if (snapshot)
            snapshot->commit();
    } catch (const StorageError& e) {
        out.ok = false;
        out.error = e.reason();
    } catch (const RecordFileError&) {
        out.ok = false;
        out.error = QStringLiteral("impossibile leggere i dati del database");
    }
    return out;
}

// The checks run in order before anything changes: a safety folder is refused, then the entry list
// is checked, then the archive is verified against its manifest. After that, the current data is
// backed up, and only then is the database touched.
Outcome restoreIntoDatabase(const QString& programDir, const QString& database, const QString& archivePath,
                            const QDateTime& now, Progress* progress,
                            const std::function<void(const QString& entry)>& afterEntry) {
    Outcome out;
    if (isSafetyFolder(archivePath)) {
        out.error = QStringLiteral("in un database si ripristina un archivio di backup, non una cartella");
        return out;
    }
    ArchiveReader archive(archivePath);
    if (!checkRestorable(archive, out.error))
        return out;
    if (const std::optional<QString> why = verifyArchive(archivePath, progress)) {
        out.error = *why;
        return out;
    }
    // The data as it is now, kept before anything changes; never rotated away by this restore.
    const Outcome before = takeDatabaseBackup(programDir, database, now, nullptr,
                                              {Occasion::BeforeRestore, {archivePath}});
    // An empty database has nothing to save, and that alone does not stop the restore; every other
    // failure does, carrying its busy flag.
    if (!before.ok && before.error != nothingToSave()) {
        out.error = QStringLiteral("impossibile salvare prima i dati attuali: %1").arg(before.error);
        out.busy = before.busy;
        return out;
    }

    try {
        const std::unique_ptr<Storage> storage = storage_location::open(database);
        auto* pg = dynamic_cast<PgStorage*>(storage.get());
        // A location that opens as anything but a PostgreSQL database is refused before any
        // transaction starts.
        if (!pg)
            refuse(QStringLiteral("%1 non è un database").arg(database));
        PgConnection::Transaction transaction(pg->connection());
        // Held to the end: other copies' writes wait, then are told another copy is writing.
        pg->connection().exec(QByteArray("LOCK TABLE ") + pg_schema::kStores + " IN EXCLUSIVE MODE");
        // Emptied inside the same transaction, so a failure further on brings every old row back.
        emptyDatabase(*pg);
        for (int i = 0; i < archive.entries().size(); ++i) {
            const QString name = archive.entries()[i].name;
            // Names the archive reader cannot classify are refused, rolling back everything
            // written so far.
            const std::optional<data_files::FileKind> kind = data_files::kindOf(name);
            if (!kind)
                refuse(QStringLiteral("l'archivio contiene un file non previsto: %1").arg(name));
            QString fileName;
            if (kind->kind == data_files::Kind::Vehicles) {
                restoreRecords(archive, i, *pg->vehicles(), progress);
            } else if (kind->kind == data_files::Kind::CostYear) {
                restoreRecords(archive, i, *pg->costYear(yearOf(name).toInt()), progress);
            } else if (const RecordLayout* layout = addedLayoutOf(name, &fileName)) {
                restoreRecords(archive, i, *pg->records(fileName, *layout), progress);
            } else if (kind->kind == data_files::Kind::Photo || kind->kind == data_files::Kind::Attachment) {
                BlobStore& blobs = kind->kind == data_files::Kind::Photo ? pg->photos() : pg->documents();
                QString reason;
                // The blob's own name is the second slash-separated part, so "folder/a.jpg" is
                // stored as "a.jpg".
                if (!blobs.write(name.section(u'/', 1), entryBytes(archive, i, progress), &reason))
                    refuse(QStringLiteral("%1: %2").arg(name, reason));
            } else if (kind->kind == data_files::Kind::PasswordStore) {
                // Size checked from the entry list before any of it is read.
                if (archive.entries()[i].size > data_files::kPasswordStoreMaxSize)
                    refuse(QStringLiteral("%1 è troppo grande per contenere la password di accesso").arg(name));
                pg->passwordStore().write(entryBytes(archive, i, progress));
            } else {
                refuse(QStringLiteral("questa versione del programma non sa ripristinare %1").arg(name));
            }
            // Runs inside the transaction, so an error thrown from it undoes every entry written
            // so far.
            if (afterEntry)
                afterEntry(name);
        }
        transaction.commit();
    } catch (const RecordFileError& e) {
        // The database rolled back, the password store with the rest.
        const auto* storageError = dynamic_cast<const StorageError*>(&e);
        out.error = storageError ? storageError->reason() : QStringLiteral("errore di lettura o scrittura dei dati");
        // busy tells the caller that another copy was writing, as opposed to the data being
        // unreadable.
        out.busy = dynamic_cast<const FileBusyError*>(&e) != nullptr;
        return out;
    }
    out.ok = true;
    // The pre-restore backup's path, so the caller can show where the old data went.
    out.path = before.path;
    return out;
}

} // namespace backup
