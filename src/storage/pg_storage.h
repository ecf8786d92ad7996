#pragma once

#include "storage/pg_connection.h"
#include "storage/pg_record_cache.h"
#include "storage/pg_scan_cache_file.h"
#include "storage/storage.h"

#include <memory>
#include <optional>

// One kind of records in a table of the database. Numbers are dense from 1 as positions in a
// file are: appends hand them out under a lock held to the end of their transaction. Scans keep
// the records in `caches` (when given) and ask the server only for what changed since the last.
class PgRecordStore final : public RecordStore {
public:
    // `year` set: the rows of that register of a per-year table.
    PgRecordStore(std::shared_ptr<PgConnection> connection, QByteArray table, const RecordLayout& layout,
                  std::optional<int> year, std::shared_ptr<PgRecordCaches> caches = nullptr);

    const RecordLayout& layout() const override { return m_layout; }
    qint64 count() const override;
    // From the server in large blocks (a statement each); from memory or the copy on disk in
    // blocks that stay in the processor's cache.
    int scanBlockRecords() const override { return usesCache() ? int(kStoredBlockRecords) : kBlockRecords; }
    void readRecords(qint64 first, int n, QByteArray& block) override;
    void scan(const std::function<bool(qint64, QByteArrayView)>& visit) override;
    QByteArray read(RecordId id) override;
    void update(RecordId id, QByteArrayView record) override;
    bool updateIfUnchanged(RecordId id, QByteArrayView record,
                           const std::function<bool(QByteArrayView)>& unchanged) override;
    RecordId append(QByteArrayView record) override;
    RecordId appendAll(int count, const std::function<QByteArray(int)>& record) override;
    void close() override {}
    QString describe() const override;

private:
    static constexpr int kBlockRecords = 8192;
    static constexpr qint64 kRowsBeforeStoring = 1024;
    // A scan of the copy on disk reads this many records at a time: a few megabytes, read,
    // checked and visited while they are in the processor's cache.
    static constexpr qint64 kStoredBlockRecords = 1024;

    QByteArray where() const;
    // Rows first..last in number order into `visit`; a gap in the numbers is an error.
    void copyRows(qint64 first, qint64 last, const std::function<bool(qint64, QByteArrayView)>& visit);
    // The rows of `condition` ("AND ..."), in number order: each decoded straight into the bytes
    // `place` gives for its number, then handed to `placed`, which may return false to stop.
    void fetch(const QByteArray& condition, const std::function<char*(qint64 numero)>& place,
               const std::function<bool(qint64 numero, QByteArrayView record)>& placed);
    bool usesCache() const;
    QByteArray storeKey() const;
    QString storedPath() const;
    // Takes the copy an earlier run left on the workstation, when it is this table's of this
    // database and not from a later snapshot than `snapshotNow`.
    bool adoptStored(const QByteArray& identity, const QByteArray& snapshotNow);
    // Starts reading the copy into memory on a thread of its own, unless that has begun.
    void loadStoredMeanwhile();
    // The copy in memory with the changes over it (waiting for that thread); false when it
    // cannot be read.
    bool takeIntoMemory();
    // Records first .. first+n-1 of the copy with the changes over it; false when the file is damaged.
    bool readStored(const PgRecordCache& cache, qint64 first, qint64 n, char* into) const;
    // Brings the cache up to the server's rows now; false when there is no cache to use.
    bool refresh();
    QByteArray fieldsOf(const PgResult& result, int row, int firstColumn) const;
    QList<QByteArray> textsOf(QByteArrayView record) const;
    [[noreturn]] void missing(RecordId id) const;

    std::shared_ptr<PgConnection> m_connection;
    QByteArray m_table;
    const RecordLayout& m_layout;
    std::optional<int> m_year;
    QByteArray m_columns; // the fields' columns, comma-separated
    std::shared_ptr<PgRecordCaches> m_caches;
    std::shared_ptr<PgRecordCache> m_cache;
};

// Photos and documents as bytea rows, by bare name.
class PgBlobStore final : public BlobStore {
public:
    PgBlobStore(std::shared_ptr<PgConnection> connection, QByteArray table)
        : m_connection(std::move(connection)), m_table(std::move(table)) {}

    bool exists(const QString& name) override;
    std::optional<QByteArray> read(const QString& name, qint64 maxBytes) override;
    bool write(const QString& name, const QByteArray& content, QString* reason = nullptr) override;
    QStringList list() override;

private:
    std::shared_ptr<PgConnection> m_connection;
    QByteArray m_table;
};

// A whole file of the data folder (the password store) as a bytea row, by that file's name.
class PgWholeFile final : public WholeFileStore {
public:
    PgWholeFile(std::shared_ptr<PgConnection> connection, QByteArray name)
        : m_connection(std::move(connection)), m_name(std::move(name)) {}

    std::optional<QByteArray> read(qint64 maxBytes) override;
    void write(const QByteArray& content) override;
    bool seed(const QByteArray& content) override;

private:
    std::shared_ptr<PgConnection> m_connection;
    QByteArray m_name;
};

// A fleet kept in a PostgreSQL database (several sites, many users, reports in SQL). Opening it
// connects and brings the schema up to date; throws PgError when that cannot be done. Scans keep
// the records between runs in `storedScans` (empty: not at all).
class PgStorage final : public Storage {
public:
    explicit PgStorage(const QString& url, QString storedScans = pg_scan_cache_file::defaultFolder());

    std::unique_ptr<RecordStore> vehicles(Open open = Open::OrCreate) override;
    std::unique_ptr<RecordStore> costYear(int year, Open open = Open::OrCreate) override;
    QString describeVehicles() const override;
    QString describeCostYear(int year) const override;
    QList<int> costYears() override;
    std::unique_ptr<RecordStore> records(const QString& fileName, const RecordLayout& layout,
                                         Open open = Open::OrCreate) override;
    BlobStore& photos() override { return m_photos; }
    BlobStore& documents() override { return m_documents; }
    QString describe() const override { return m_connection->describe(); }
    WholeFileStore& passwordStore() override { return m_passwords; }
    // The moment's snapshot, with the count of removals and of stores: what it did not see, a
    // store made or rows removed since, is a change.
    QByteArray changeMark() override;
    bool changedSince(const QByteArray& mark) override;

    PgConnection& connection() { return *m_connection; }
    // Returns once the records kept for the next run are on disk.
    void waitForStoredScans() { m_caches->waitForStored(); }

private:
    std::unique_ptr<RecordStore> openStore(const QByteArray& table, const RecordLayout& layout, std::optional<int> year,
                                           Open open);

    std::shared_ptr<PgConnection> m_connection;
    PgBlobStore m_photos;
    PgBlobStore m_documents;
    std::shared_ptr<PgRecordCaches> m_caches;
    PgWholeFile m_passwords;
};
