/*
 * Keeps the program's records, photos, documents and password store in a PostgreSQL database.
 * Records leave as one text per field and go in through a binary COPY, each append numbered under
 * a lock; they come back through a binary COPY read by CopyRowReader, or one statement per row.
 * Reads of a store can be served from a cache shared through PgRecordCaches: refresh() brings it
 * level with the server by comparing snapshots, may adopt a copy kept on disk from an earlier run,
 * loads that copy on a background thread, and has a new copy written later. PgStorage opens the
 * stores and tells from a mark whether anything changed since.
 */
#include "storage/pg_storage.h"

#include "storage/data_files.h"
#include "storage/pg_field_text.h"
#include "storage/pg_scan_cache_file.h"
#include "storage/pg_schema.h"
#include "storage/record_layouts.h"

#include <QtEndian>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

namespace {

// The 11 bytes compared below include the literal's terminating zero byte, which the signature
// ends with.
constexpr char kCopySignature[] = "PGCOPY\n\377\r\n";
// Signature, a 32-bit flags word, then a 32-bit length of the extension bytes that follow the
// header.
constexpr int kCopyHeader = 11 + 4 + 4;

QByteArray number(qint64 n) {
    return QByteArray::number(n);
}

// Binary COPY wants every integer in network order, so these append big-endian bytes.
void put16(QByteArray& out, qint16 v) {
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray& out, qint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}
void put64(QByteArray& out, qint64 v) {
    char b[8];
    qToBigEndian(v, b);
    out.append(b, 8);
}

// Reads one row of a binary COPY: the record's number, then its text fields into `record`.
class CopyRowReader {
public:
    // Each chunk handed over by copyOut is read as one row; the first may also begin with the
    // stream header, skipped here using the extension length found at offset 15, just after the
    // signature and flags.
    CopyRowReader(const char* data, int size) : m_at(data), m_end(data + size) {
        if (size >= kCopyHeader && std::memcmp(data, kCopySignature, 11) == 0) {
            const qint32 extension = qFromBigEndian<qint32>(data + 15);
            m_at += kCopyHeader + extension;
        }
    }
    // False for the stream's end mark.
    bool fieldCount(int& count) {
        // The stream's end mark is a field count of -1, so a negative count means no row.
        need(2);
        count = qFromBigEndian<qint16>(m_at);
        m_at += 2;
        return count >= 0;
    }
    // A 4-byte length is skipped, then the 8-byte value is read: 12 bytes in all for a non-NULL
    // bigint.
    qint64 bigint() {
        need(4 + 8);
        const qint64 value = qFromBigEndian<qint64>(m_at + 4);
        m_at += 12;
        return value;
    }
    // A length of -1 is a NULL column; it becomes an empty field instead of failing.
    void text(char* field, int capacity) {
        need(4);
        const qint32 size = qFromBigEndian<qint32>(m_at);
        m_at += 4;
        if (size < 0) { // NULL, written by some other tool
            pg_field_text::toRecord("", 0, field, capacity);
            return;
        }
        need(size);
        pg_field_text::toRecord(m_at, size, field, capacity);
        m_at += size;
    }

private:
    // Every read checks the bytes left first, so a truncated or malformed row throws
    // RecordFileError instead of reading past the chunk.
    void need(qint64 bytes) const {
        if (m_end - m_at < bytes)
            throw RecordFileError("short row from the database");
    }
    const char* m_at;
    const char* m_end;
};

} // namespace

// Stores without a year use 0 in their cache key, so "veicoli 0" and "costi 2023" get separate
// caches from the same shared PgRecordCaches.
PgRecordStore::PgRecordStore(std::shared_ptr<PgConnection> connection, QByteArray table, const RecordLayout& layout,
                             std::optional<int> year, std::shared_ptr<PgRecordCaches> caches)
    : m_connection(std::move(connection)), m_table(std::move(table)), m_layout(layout), m_year(year),
      m_caches(std::move(caches)) {
    if (m_caches)
        m_cache = m_caches->forStore(m_table + ' ' + number(m_year.value_or(0)));
    // The column list keeps the layout's field order; fetch, appendAll and fieldsOf all rely on
    // that same order.
    for (int i = 0; i < layout.fieldCount(); ++i)
        m_columns += (i ? ", " : "") + pg_schema::columnName(layout.field(i).name);
}

// Without a year the clause is "WHERE true", so every caller can append "AND ..." either way; the
// trailing space lets text be appended directly.
QByteArray PgRecordStore::where() const {
    return m_year ? " WHERE registro = " + number(*m_year) + " " : QByteArray(" WHERE true ");
}

QString PgRecordStore::describe() const {
    const QString table = QString::fromLatin1(m_table);
    const QString what = m_year ? QStringLiteral("tabella %1, anno %2").arg(table).arg(*m_year)
                                : QStringLiteral("tabella %1").arg(table);
    return QStringLiteral("%1 (%2)").arg(m_connection->describe(), what);
}

void PgRecordStore::missing(RecordId id) const {
    throw StorageError(QStringLiteral("Nel database %1 manca la scheda numero %2.").arg(describe()).arg(id));
}

// Uses max(numero) rather than count(*): with numbers dense from 1 the two agree, and an empty
// table gives 0.
qint64 PgRecordStore::count() const {
    return m_connection->exec("SELECT coalesce(max(numero), 0) FROM " + m_table + where()).number(0, 0);
}

// Starts from a zero-filled record and writes each text column, from firstColumn on, into its
// field's offset and capacity.
QByteArray PgRecordStore::fieldsOf(const PgResult& result, int row, int firstColumn) const {
    QByteArray record(m_layout.recordSize(), '\0');
    for (int i = 0; i < m_layout.fieldCount(); ++i) {
        const QByteArray text = result.value(row, firstColumn + i);
        const RecordLayout::Field& f = m_layout.field(i);
        pg_field_text::toRecord(text.constData(), static_cast<int>(text.size()), record.data() + f.offset, f.capacity);
    }
    return record;
}

QList<QByteArray> PgRecordStore::textsOf(QByteArrayView record) const {
    QList<QByteArray> texts;
    texts.reserve(m_layout.fieldCount());
    for (int i = 0; i < m_layout.fieldCount(); ++i)
        texts.append(pg_field_text::fromRecord(m_layout, record, i));
    return texts;
}

// Rows arrive ordered by numero. `place` gives a buffer of recordSize bytes for a number; it is
// zeroed and filled; `placed` returning false makes the remaining chunks be ignored, as the COPY
// still runs to its end. `condition` must begin with "AND" and end with a space.
void PgRecordStore::fetch(const QByteArray& condition, const std::function<char*(qint64 numero)>& place,
                          const std::function<bool(qint64 numero, QByteArrayView record)>& placed) {
    const QByteArray sql = "COPY (SELECT numero, " + m_columns + " FROM " + m_table + where() + condition +
                           "ORDER BY numero) TO STDOUT (FORMAT binary)";
    const int size = m_layout.recordSize();
    bool fetching = true;
    m_connection->copyOut(sql.constData(), [&](const char* data, int bytes) {
        CopyRowReader row(data, bytes);
        int fields = 0;
        if (!fetching || !row.fieldCount(fields))
            return;
        const qint64 numero = row.bigint();
        char* record = place(numero);
        std::memset(record, 0, static_cast<std::size_t>(size));
        for (int i = 0; i < m_layout.fieldCount(); ++i) {
            const RecordLayout::Field& f = m_layout.field(i);
            row.text(record + f.offset, f.capacity);
        }
        fetching = placed(numero, QByteArrayView(record, size));
    });
}

// A `last` below 0 reads to the end. Every number must follow the one before; a gap throws through
// missing(). Example: first 3, last 5, rows 3 and 4 only: expected ends at 5, not above 5, so
// missing(5). One buffer is reused, so a visited view is only valid during its call.
void PgRecordStore::copyRows(qint64 first, qint64 last, const std::function<bool(qint64, QByteArrayView)>& visit) {
    QByteArray condition;
    if (first > 1)
        condition += "AND numero >= " + number(first) + " ";
    if (last >= 0)
        condition += "AND numero <= " + number(last) + " ";
    QByteArray record(m_layout.recordSize(), '\0');
    qint64 expected = first;
    bool visiting = true;
    fetch(
        condition, [&](qint64) { return record.data(); },
        [&](qint64 numero, QByteArrayView fields) {
            if (numero != expected)
                missing(expected);
            ++expected;
            return visiting = visit(numero, fields);
        });
    if (visiting && last >= 0 && expected <= last)
        missing(expected);
}

bool PgRecordStore::usesCache() const {
    // Inside another transaction the kept records may be older than what it wrote: read afresh.
    return m_cache && !m_connection->inTransaction();
}

// One file per database (as the connection describes it) and per store key, inside the stored
// folder.
QString PgRecordStore::storedPath() const {
    return pg_scan_cache_file::fileFor(m_caches->storedFolder(), m_connection->describe(), storeKey());
}

QByteArray PgRecordStore::storeKey() const {
    return m_table + ' ' + number(m_year.value_or(0));
}

// The disk copy is taken only if it opens within the budget and its identity, store key, layout
// signature and record size all match this store. Then the cache drops what it held and reads from
// the file, with storedRows starting at the file's count; later rows go to storedChanges.
bool PgRecordStore::adoptStored(const QByteArray& identity, const QByteArray& snapshotNow) {
    if (identity.isEmpty())
        return false;
    std::unique_ptr<pg_scan_cache_file::Reader> reader = pg_scan_cache_file::Reader::open(storedPath(),
                                                                                          m_caches->budget());
    if (!reader)
        return false;
    const pg_scan_cache_file::Stored& stored = reader->header();
    if (stored.identity != identity || stored.store != storeKey() ||
        stored.layout != pg_scan_cache_file::layoutSignature(m_layout) || stored.recordSize != m_layout.recordSize())
        return false;
    // A snapshot later than the server's own is another history than this database's.
    qint64 storedEnd = 0, nowEnd = 0;
    if (!pg_scan_cache_file::parseSnapshot(stored.snapshot, nullptr, &storedEnd) ||
        !pg_scan_cache_file::parseSnapshot(snapshotNow, nullptr, &nowEnd) || storedEnd > nowEnd)
        return false;
    PgRecordCache& cache = *m_cache;
    cache.drop();
    cache.snapshot = stored.snapshot;
    cache.snapshotXmin = stored.snapshotXmin;
    cache.removals = stored.removals;
    cache.fetchedSinceStored = 0;
    cache.storedRows = reader->count();
    cache.stored = std::move(reader);
    return true;
}

// Starts at most one background read of the whole file. The lambda holds its own reference to the
// reader, so dropping the cache meanwhile does not free it. The shared future lets refresh() poll
// it and takeIntoMemory() wait for it.
void PgRecordStore::loadStoredMeanwhile() {
    PgRecordCache& cache = *m_cache;
    if (!cache.stored || cache.storedLoading.valid())
        return;
    cache.storedLoading = std::async(std::launch::async, [stored = cache.stored] {
                              // Behind everything else: the scans meanwhile read the copy themselves.
                              ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
                              // A failed read yields an empty array, which takeIntoMemory() tells
                              // by its size.
                              QByteArray records = pg_scan_cache_file::recordBuffer(stored->count() *
                                                                                    stored->header().recordSize);
                              return stored->readAll(records.data()) ? records : QByteArray();
                          }).share();
}

// Waits for the background read. Rows added since adoption grow the buffer to storedRows, and
// changed or added rows are laid over it. Example: a file of 100 records, storedRows 103, changes
// for 50 and 101–103: the buffer becomes 103 records and those four are copied in. Returns false,
// keeping the file, when the read fell short.
bool PgRecordStore::takeIntoMemory() {
    PgRecordCache& cache = *m_cache;
    loadStoredMeanwhile();
    QByteArray records = cache.storedLoading.get();
    cache.storedLoading = {}; // the only reference left: no copy when it grows
    const qint64 size = m_layout.recordSize();
    if (records.size() != cache.stored->count() * size)
        return false;
    records.resize(cache.storedRows * size);
    for (const auto& [numero, record] : cache.storedChanges)
        std::memcpy(records.data() + (numero - 1) * size, record.constData(), std::size_t(size));
    cache.stored.reset();
    cache.storedChanges.clear();
    cache.records = records;
    return true;
}

// Only rows the file holds are read from it: inFile = clamp(count - first + 1, 0, n). Example: a
// file of 100, first 95, n 10 gives 6; rows 101–104 come from storedChanges, laid over the block
// like every change in the range.
bool PgRecordStore::readStored(const PgRecordCache& cache, qint64 first, qint64 n, char* into) const {
    const qint64 size = m_layout.recordSize();
    const qint64 inFile = std::clamp<qint64>(cache.stored->count() - first + 1, 0, n);
    if (!cache.stored->read(first, inFile, into))
        return false;
    for (auto it = cache.storedChanges.lower_bound(first); it != cache.storedChanges.end() && it->first < first + n;
         ++it)
        std::memcpy(into + (it->first - first) * size, it->second.constData(), std::size_t(size));
    return true;
}

// Returns false when the cache is not used, so callers go to the server. Otherwise, in one
// snapshot transaction, a single statement reads the snapshot, its xmin, the highest number, the
// removal count for this table and the identity columns, so all of them agree. Any exception drops
// the whole cache before it is rethrown, so the next call starts afresh.
bool PgRecordStore::refresh() {
    if (!usesCache())
        return false;
    PgRecordCache& cache = *m_cache;
    const qint64 size = m_layout.recordSize();
    // An empty folder name means no copies are kept on disk.
    const bool keepsStored = !m_caches->storedFolder().isEmpty();
    std::optional<pg_scan_cache_file::Stored> toStore;
    try {
        PgConnection::Transaction transaction(*m_connection, PgConnection::Transaction::Kind::Snapshot);
        const PgResult now = m_connection->exec(
            "SELECT pg_current_snapshot()::text, pg_snapshot_xmin(pg_current_snapshot())::text, (SELECT "
            "coalesce(max(numero), 0) FROM " +
                m_table + where() + "), (SELECT coalesce(max(volte), 0) FROM " + pg_schema::kRemovals +
                " WHERE tabella = $1), " + pg_schema::identityColumns(),
            {m_table});
        const QByteArray snapshot = now.value(0, 0);
        const qint64 count = now.number(0, 2);
        const qint64 removals = now.number(0, 3);
        // Asked only when needed; the cluster is read once and kept in the shared caches, and the
        // identity columns start at column 4.
        const auto identity = [&] {
            QByteArray& cluster = m_caches->cluster();
            if (cluster.isEmpty())
                cluster = pg_schema::clusterOf(*m_connection);
            return pg_schema::identityOf(cluster, now, 4);
        };
        bool adopted = false;
        // A cold cache looks for a disk copy once; storedLookedFor stops the file from being
        // opened at every refresh.
        if (keepsStored && !cache.warm() && !cache.storedLookedFor) {
            cache.storedLookedFor = true;
            adopted = adoptStored(identity(), snapshot);
        }
        if (cache.stored && !adopted) {
            // From the second scan on: in memory once the thread has read the copy.
            loadStoredMeanwhile();
            // Polled without waiting: while the thread still reads, scans go on reading the file;
            // a finished read that falls short drops the cache.
            if (cache.storedLoading.wait_for(std::chrono::seconds(0)) == std::future_status::ready && !takeIntoMemory())
                cache.drop();
        }
        // What the cache holds before this refresh; the checks below compare it with the server's
        // count.
        const qint64 kept = cache.rows(size);
        // Fills a fresh buffer of `count` records in order. A gap, or a number above count, throws
        // through missing(), as does a table with fewer rows than its highest number.
        const auto fetchAll = [&] {
            cache.drop();
            cache.records = pg_scan_cache_file::recordBuffer(count * size);
            qint64 expected = 1;
            fetch(
                {},
                [&](qint64 numero) {
                    if (numero != expected || numero > count)
                        missing(expected);
                    return cache.records.data() + (expected++ - 1) * size;
                },
                [](qint64, QByteArrayView) { return true; });
            if (expected <= count)
                missing(expected);
        };
        if (!cache.warm() || count < kept || removals != cache.removals) {
            // Nothing kept, or rows gone or moved (a restore, another tool): everything afresh.
            fetchAll();
        } else {
            // In memory the buffer grows to the new count and keeps its rows; with a disk copy,
            // changes go to storedChanges instead.
            if (!cache.stored)
                cache.records.resize(count * size);
            // Rows written by a transaction the last snapshot did not see: changed or added since.
            const QByteArray changed = "AND cambio >= " + number(cache.snapshotXmin) +
                                       " AND NOT pg_visible_in_snapshot(cambio::text::xid8, '" + cache.snapshot +
                                       "'::pg_snapshot) ";
            qint64 added = 0;
            qint64 fetched = 0;
            fetch(
                changed,
                [&](qint64 numero) {
                    // A row outside 1..count cannot be placed and throws.
                    if (numero < 1 || numero > count)
                        missing(numero);
                    // Counts rows beyond what was kept, and every row fetched, for the check and
                    // the storing threshold below.
                    added += numero > kept;
                    ++fetched;
                    if (cache.stored) {
                        QByteArray& record = cache.storedChanges[numero];
                        record.resize(size);
                        return record.data();
                    }
                    return cache.records.data() + (numero - 1) * size;
                },
                [](qint64, QByteArrayView) { return true; });
            if (cache.stored)
                cache.storedRows = count;
            // Every row above kept must have come back as changed. Example: kept 100, count 103:
            // rows 101–103 must be fetched, so added must be 3. For this run's own cache a
            // mismatch throws, and the catch drops the cache.
            if (added != count - kept) {
                // A copy from an earlier run that does not add up is not ours to trust: read afresh.
                if (!adopted)
                    missing(kept + 1);
                fetchAll();
            } else if (cache.fetchedSinceStored >= 0) {
                cache.fetchedSinceStored += fetched;
            }
        }
        // The copy between runs is written again once enough rows came from the server since.
        if (keepsStored && (cache.fetchedSinceStored < 0 ||
                            cache.fetchedSinceStored >= std::max<qint64>(kRowsBeforeStoring, count / 8))) {
            // A copy is written from memory, so the file's rows are taken in first; if that fails,
            // everything is read from the server.
            if (cache.stored && !takeIntoMemory())
                fetchAll();
            // Without an identity no copy is written, as it could never be matched to this table
            // again.
            if (const QByteArray id = identity(); !id.isEmpty())
                toStore = pg_scan_cache_file::Stored{
                    id,        storeKey(),       pg_scan_cache_file::layoutSignature(m_layout),
                    snapshot,  now.number(0, 1), removals,
                    int(size), QByteArray()};
        }
        // The cache's snapshot moves only after the commit; the next refresh asks for rows not
        // visible in this one.
        transaction.commit();
        cache.snapshot = snapshot;
        cache.snapshotXmin = now.number(0, 1);
        cache.removals = removals;
    } catch (...) {
        cache.drop();
        throw;
    }
    // Handed over after the transaction has ended; the counter restarts for the next copy.
    if (toStore) {
        toStore->records = cache.records;
        m_caches->storeLater(storedPath(), std::move(*toStore));
        cache.fetchedSinceStored = 0;
    }
    m_caches->trim(cache);
    return true;
}

void PgRecordStore::readRecords(qint64 first, int n, QByteArray& block) {
    const qint64 size = m_layout.recordSize();
    // A scan in blocks looks at the server once, at its first block.
    const bool covered = m_cache && m_cache->warm() && first + n - 1 <= m_cache->rows(size);
    const auto fromServer = [&] {
        block.resize(qsizetype(n) * size);
        char* out = block.data();
        copyRows(first, first + n - 1, [&](qint64, QByteArrayView record) {
            std::memcpy(out, record.data(), static_cast<std::size_t>(record.size()));
            out += record.size();
            return true;
        });
    };
    // The server is consulted when a scan starts at record 1 or the block lies beyond what is
    // held. Example, blocks of 100 over 500 rows: the block from 1 refreshes, the block from 101
    // is already covered. Without the cache, or when refresh declines, the block comes straight
    // from the server.
    if (!usesCache() || ((first == 1 || !covered) && !refresh())) {
        fromServer();
        return;
    }
    // A range outside the cache throws for its first absent number: first 5, n 10, 8 rows held
    // gives missing(max(5, 9)) = missing(9).
    if (first < 1 || first + n - 1 > m_cache->rows(size))
        missing(std::max<qint64>(first, m_cache->rows(size) + 1));
    block.resize(qsizetype(n) * size);
    if (m_cache->stored) {
        if (!readStored(*m_cache, first, n, block.data())) {
            // The copy on disk changed under us: not to be read again; these rows from the server.
            m_cache->drop();
            fromServer();
        }
        return;
    }
    // n * size bytes from the record at `first`, 1-based.
    std::memcpy(block.data(), m_cache->records.constData() + (first - 1) * size, std::size_t(n * size));
}

// Without the cache, rows stream from the server. With a disk copy the file is read in blocks
// first, through a private PgRecordCache; what remains is read from memory, from the first row not
// yet visited.
void PgRecordStore::scan(const std::function<bool(qint64, QByteArrayView)>& visit) {
    if (!refresh()) {
        copyRows(1, -1, visit);
        return;
    }
    const qint64 size = m_layout.recordSize();
    qint64 from = 1;
    if (m_cache->stored) {
        // Its own references: a visitor that scans this store again cannot pull the copy away.
        PgRecordCache at;
        at.stored = m_cache->stored;
        at.storedChanges = m_cache->storedChanges;
        at.storedRows = m_cache->storedRows;
        QByteArray block(kStoredBlockRecords * size, Qt::Uninitialized);
        // Example with blocks of 1000 and 2500 rows: 1–1000, 1001–2000, then 2001–2500 with n 500.
        for (; from <= at.storedRows; from += kStoredBlockRecords) {
            const qint64 n = std::min<qint64>(kStoredBlockRecords, at.storedRows - from + 1);
            if (!readStored(at, from, n, block.data()))
                break;
            for (qint64 i = 0; i < n; ++i)
                if (!visit(from + i, QByteArrayView(block.constData() + i * size, size)))
                    return;
        }
        if (from > at.storedRows) {
            // A full pass over the file starts the background load, so a later scan can read from
            // memory, unless the cache moved to another copy meanwhile.
            if (m_cache->stored == at.stored)
                loadStoredMeanwhile();
            return;
        }
        // The copy on disk was damaged since it was opened: the rest from the server, which also
        // makes a new copy.
        if (m_cache->stored == at.stored)
            m_cache->drop();
        // With the cache dropped, this refresh reads everything from the server, and the loop
        // below goes on from `from`.
        if (!refresh()) {
            copyRows(from, -1, visit);
            return;
        }
    }
    // A reference of its own: a visitor that scans this store again cannot pull the bytes away.
    const QByteArray records = m_cache->records;
    const qint64 count = records.size() / size;
    for (qint64 i = from - 1; i < count; ++i)
        if (!visit(i + 1, QByteArrayView(records.constData() + i * size, size)))
            return;
}

// Always one statement to the server, never the cache; no such row throws through missing().
QByteArray PgRecordStore::read(RecordId id) {
    const PgResult result = m_connection->exec("SELECT " + m_columns + " FROM " + m_table + where() + "AND numero = $1",
                                               {number(id)});
    if (result.rows() != 1)
        missing(id);
    return fieldsOf(result, 0, 0);
}

// Same as updateIfUnchanged with a check that accepts any stored record.
void PgRecordStore::update(RecordId id, QByteArrayView record) {
    updateIfUnchanged(id, record, [](QByteArrayView) { return true; });
}

// The callback sees the stored record as fieldsOf builds it; when it refuses, nothing is written
// and false is returned without a commit. Otherwise every field is set and versione is raised by
// one.
bool PgRecordStore::updateIfUnchanged(RecordId id, QByteArrayView record,
                                      const std::function<bool(QByteArrayView)>& unchanged) {
    PgConnection::Transaction transaction(*m_connection);
    // The row stays locked until the commit: no other copy's update slips in between.
    const PgResult stored = m_connection->exec(
        "SELECT " + m_columns + " FROM " + m_table + where() + "AND numero = $1 FOR UPDATE", {number(id)});
    if (stored.rows() != 1)
        missing(id);
    if (!unchanged(fieldsOf(stored, 0, 0)))
        return false;
    QByteArray sql = "UPDATE " + m_table + " SET versione = versione + 1";
    QList<QByteArray> params = textsOf(record);
    for (int i = 0; i < m_layout.fieldCount(); ++i)
        sql += ", " + pg_schema::columnName(m_layout.field(i).name) + " = $" + number(i + 1);
    params.append(number(id));
    // Fields take $1..$n and the number comes last: with 5 fields the number is $6.
    sql += where() + "AND numero = $" + number(params.size());
    m_connection->exec(sql.constData(), params);
    transaction.commit();
    return true;
}

// The view is copied first, as appendAll asks for the record by index; the returned number is the
// new record's.
RecordId PgRecordStore::append(QByteArrayView record) {
    const QByteArray copy = record.toByteArray();
    return appendAll(1, [&](int) { return copy; });
}

// Each row holds the field count, registro when the store has a year, numero, versione (1) and the
// field texts: fields plus 2 or 3 columns. Numbers are taken as count()+1 under an advisory lock
// on table and year, so concurrent appends get consecutive ranges. With count 0 nothing is added
// and count()+1 is returned.
RecordId PgRecordStore::appendAll(int count, const std::function<QByteArray(int)>& record) {
    // The rows are made before the lock is taken: a record that cannot be made writes nothing.
    const int columns = m_layout.fieldCount() + (m_year ? 3 : 2);
    QByteArray rows;
    for (int i = 0; i < count; ++i) {
        const QByteArray r = record(i);
        put16(rows, static_cast<qint16>(columns));
        if (m_year) {
            put32(rows, 4);
            put32(rows, *m_year);
        }
        put32(rows, 8);
        put64(rows, i); // the offset; the first number is added below, once known
        put32(rows, 8);
        put64(rows, 1);
        for (int f = 0; f < m_layout.fieldCount(); ++f) {
            const QByteArray text = pg_field_text::fromRecord(m_layout, r, f);
            put32(rows, static_cast<qint32>(text.size()));
            rows += text;
        }
    }
    PgConnection::Transaction transaction(*m_connection);
    // Held to the commit: appends of other copies to this table (and year) wait their turn.
    m_connection->exec("SELECT pg_advisory_xact_lock(hashtext($1), $2)", {m_table, number(m_year.value_or(0))});
    const qint64 first = this->count() + 1;
    // Header: signature, flags 0, extension length 0.
    QByteArray stream(kCopySignature, 11);
    put32(stream, 0);
    put32(stream, 0);
    // Each row's number is its offset plus the first number: patched in place.
    const int numberAt = 2 + (m_year ? 8 : 0) + 4;
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        qToBigEndian<qint64>(first + i, rows.data() + at + numberAt);
        // Skip the row: fixed columns, then each text's length and bytes.
        at += numberAt + 8 + 4 + 8;
        for (int f = 0; f < m_layout.fieldCount(); ++f)
            at += 4 + qFromBigEndian<qint32>(rows.constData() + at);
    }
    stream += rows;
    // The trailer is a field count of -1.
    put16(stream, -1);
    // The same order the values were written in: registro, numero, versione, then the fields.
    const QByteArray columnList = (m_year ? QByteArray("registro, ") : QByteArray()) + "numero, versione, " + m_columns;
    m_connection->copyIn(("COPY " + m_table + " (" + columnList + ") FROM STDIN (FORMAT binary)").constData(), stream);
    transaction.commit();
    return first;
}

namespace {

// The same names a folder takes: bare file names, nothing that could name a folder.
bool isBareName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

} // namespace

// A name that is not bare is reported absent without asking the server.
bool PgBlobStore::exists(const QString& name) {
    if (!isBareName(name))
        return false;
    return m_connection->exec("SELECT 1 FROM " + m_table + " WHERE nome = $1", {name.toUtf8()}).rows() == 1;
}

// The server sends NULL instead of content larger than maxBytes, so no oversized value is
// transferred; bytea travels as base64. Too large and absent both give nullopt.
std::optional<QByteArray> PgBlobStore::read(const QString& name, qint64 maxBytes) {
    if (!isBareName(name))
        return std::nullopt;
    const PgResult result = m_connection->exec(
        "SELECT CASE WHEN octet_length(dati) <= $2::bigint THEN encode(dati, 'base64') END FROM " + m_table +
            " WHERE nome = $1",
        {name.toUtf8(), number(maxBytes)});
    if (result.rows() != 1 || result.isNull(0, 0))
        return std::nullopt;
    return QByteArray::fromBase64(result.value(0, 0));
}

// Inserts, or replaces the content and raises versione. A StorageError becomes the reason and
// false; other exceptions pass through.
bool PgBlobStore::write(const QString& name, const QByteArray& content, QString* reason) {
    if (!isBareName(name)) {
        if (reason)
            *reason = QStringLiteral("\"%1\" non è un semplice nome di file").arg(name);
        return false;
    }
    try {
        m_connection->exec("INSERT INTO " + m_table + " (nome, dati) VALUES ($1, decode($2, 'base64')) " +
                               "ON CONFLICT (nome) DO UPDATE SET dati = excluded.dati, versione = " + m_table +
                               ".versione + 1",
                           {name.toUtf8(), content.toBase64()});
        return true;
    } catch (const StorageError& e) {
        if (reason)
            *reason = e.reason();
        return false;
    }
}

// Names in the server's sort order for the column.
QStringList PgBlobStore::list() {
    const PgResult result = m_connection->exec("SELECT nome FROM " + m_table + " ORDER BY nome");
    QStringList names;
    for (int i = 0; i < result.rows(); ++i)
        names.append(QString::fromUtf8(result.value(i, 0)));
    return names;
}

// Unlike PgBlobStore::read, content larger than maxBytes throws; only an absent row gives nullopt.
std::optional<QByteArray> PgWholeFile::read(qint64 maxBytes) {
    const PgResult result = m_connection->exec(
        QByteArray("SELECT octet_length(dati), CASE WHEN octet_length(dati) <= $2::bigint THEN encode(dati, 'base64') "
                   "END FROM ") +
            pg_schema::kWholeFiles + " WHERE nome = $1",
        {m_name, number(maxBytes)});
    if (result.rows() != 1)
        return std::nullopt;
    if (result.isNull(0, 1))
        throw RecordFileError("larger than a store can be");
    return QByteArray::fromBase64(result.value(0, 1));
}

void PgWholeFile::write(const QByteArray& content) {
    // One statement: another copy reads the old content or the new one, and of two copies writing
    // at once the later one's content stands whole.
    m_connection->exec(QByteArray("INSERT INTO ") + pg_schema::kWholeFiles +
                           " (nome, dati) VALUES ($1, decode($2, 'base64')) ON CONFLICT (nome) DO UPDATE SET dati = "
                           "excluded.dati, versione = " +
                           pg_schema::kWholeFiles + ".versione + 1",
                       {m_name, content.toBase64()});
}

// Writes only when the name is absent: RETURNING yields a row only for an insert, so true means
// this call put the content there.
bool PgWholeFile::seed(const QByteArray& content) {
    return m_connection
               ->exec(QByteArray("INSERT INTO ") + pg_schema::kWholeFiles +
                          " (nome, dati) VALUES ($1, decode($2, 'base64')) ON CONFLICT (nome) DO NOTHING RETURNING 1",
                      {m_name, content.toBase64()})
               .rows() == 1;
}

// The schema is brought to its version before any store is used; photos, documents, passwords and
// record stores all share one connection.
PgStorage::PgStorage(const QString& url, QString storedScans)
    : m_connection(std::make_shared<PgConnection>(url)), m_photos(m_connection, pg_schema::kPhotos),
      m_documents(m_connection, pg_schema::kDocuments),
      m_caches(std::make_shared<PgRecordCaches>(PgRecordCaches::kDefaultBudget, std::move(storedScans))),
      m_passwords(m_connection, data_files::kPasswordStoreName) {
    pg_schema::upgrade(*m_connection);
}

namespace {

// What a mark counts besides its snapshot, read in the same statement as it.
const QByteArray kMarkCounts = QByteArray("(SELECT coalesce(sum(volte), 0) FROM ") + pg_schema::kRemovals +
                               ")::text || ' ' || (SELECT count(*) FROM " + pg_schema::kStores + ")::text";

} // namespace

// A mark has four space-separated parts: the snapshot's text, its xmin, the total removal count
// and the number of stores.
QByteArray PgStorage::changeMark() {
    const PgResult result = m_connection->exec("SELECT pg_current_snapshot()::text || ' ' || "
                                               "pg_snapshot_xmin(pg_current_snapshot())::text || ' ' || " +
                                               kMarkCounts);
    return result.value(0, 0);
}

// A mark that does not parse counts as a change. Otherwise one statement compares the counts and
// asks each table with a "cambio" column in the current schema for a row written by a transaction
// the mark's snapshot did not see.
bool PgStorage::changedSince(const QByteArray& mark) {
    const QList<QByteArray> parts = mark.split(' ');
    bool numeric = false;
    if (parts.size() == 4)
        parts[1].toLongLong(&numeric);
    if (!numeric)
        return true;
    // Every table whose rows carry the transaction that last wrote them: records, photos,
    // documents, the password store, and whatever a later version adds.
    const PgResult tables = m_connection->exec(
        "SELECT c.relname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE c.relnamespace = "
        "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) AND c.relkind = 'r' AND a.attname = "
        "'cambio' AND NOT a.attisdropped");
    QByteArray sql = "SELECT " + kMarkCounts;
    // Table names are quoted, with any double quote doubled, since they come from the catalog.
    for (int i = 0; i < tables.rows(); ++i)
        sql += QByteArray(i ? " OR " : ", ") + "EXISTS (SELECT 1 FROM \"" + tables.value(i, 0).replace('"', "\"\"") +
               "\" WHERE cambio >= $2::bigint AND NOT pg_visible_in_snapshot(cambio::text::xid8, $1::pg_snapshot))";
    // With no such table the statement has no $1 or $2, so no parameters are sent and only the
    // counts are compared.
    const PgResult now = m_connection->exec(sql, tables.rows() ? QList<QByteArray>{parts[0], parts[1]}
                                                               : QList<QByteArray>{});
    // "t" is PostgreSQL's text form of true for the ORed EXISTS column.
    return now.value(0, 0) != parts[2] + ' ' + parts[3] || (tables.rows() > 0 && now.value(0, 1) == "t");
}

// Without OrCreate a store exists if it has its mark in archivi, or any row in its table for the
// key; "veicoli" counts only for year 0. Otherwise MissingStoreError is thrown.
std::unique_ptr<RecordStore> PgStorage::openStore(const QByteArray& table, const RecordLayout& layout,
                                                  std::optional<int> year, Open open) {
    const QList<QByteArray> key = {table, number(year.value_or(0))};
    if (open != Open::OrCreate) {
        // Rows another tool put in count as well as the mark a store leaves when it is made.
        QByteArray sql = "SELECT 1 FROM archivi WHERE nome = $1 AND anno = $2";
        if (table == pg_schema::kVehicles)
            sql += " UNION ALL (SELECT 1 FROM veicoli WHERE $2::int = 0 LIMIT 1)";
        else if (table == pg_schema::kCosts)
            sql += " UNION ALL (SELECT 1 FROM costi WHERE registro = $2 LIMIT 1)";
        if (m_connection->exec(sql, key).rows() == 0)
            throw MissingStoreError();
    } else {
        // Only tables of later record files are created here; vehicles and cost years use tables
        // the schema already has.
        if (!year && table != pg_schema::kVehicles)
            pg_schema::ensureRecordTable(*m_connection, table, layout);
        // The mark is idempotent: opening with OrCreate twice leaves one row.
        m_connection->exec("INSERT INTO archivi (nome, anno) VALUES ($1, $2) ON CONFLICT DO NOTHING", key);
    }
    return std::make_unique<PgRecordStore>(m_connection, table, layout, year, m_caches);
}

std::unique_ptr<RecordStore> PgStorage::vehicles(Open open) {
    return openStore(pg_schema::kVehicles, record_layouts::vehicle(), std::nullopt, open);
}

std::unique_ptr<RecordStore> PgStorage::costYear(int year, Open open) {
    return openStore(pg_schema::kCosts, record_layouts::cost(), year, open);
}

QString PgStorage::describeVehicles() const {
    return QStringLiteral("%1 (tabella %2)").arg(describe(), QLatin1String(pg_schema::kVehicles));
}

QString PgStorage::describeCostYear(int year) const {
    return QStringLiteral("%1 (tabella %2, anno %3)").arg(describe(), QLatin1String(pg_schema::kCosts)).arg(year);
}

// Years with a mark and years with rows; UNION removes duplicates and the result is sorted.
QList<int> PgStorage::costYears() {
    const PgResult result = m_connection->exec(
        "SELECT anno FROM archivi WHERE nome = 'costi' UNION SELECT DISTINCT registro FROM costi ORDER BY 1");
    QList<int> years;
    for (int i = 0; i < result.rows(); ++i)
        years.append(static_cast<int>(result.number(i, 0)));
    return years;
}

// Later record files live in a table named after the file, with no year.
std::unique_ptr<RecordStore> PgStorage::records(const QString& fileName, const RecordLayout& layout, Open open) {
    return openStore(pg_schema::tableForFile(fileName), layout, std::nullopt, open);
}
