#pragma once

#include "storage/pg_scan_cache_file.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// The records of one store as the last scan found them, kept encoded between events, so that
// the next scan asks the server only for the rows changed since: a scan of an unchanged year
// is a walk through memory, as a file's is through the page cache.
struct PgRecordCache {
    QByteArray records; // numbers 1.. back to back
    // The server's snapshot the records reflect (pg_snapshot text) and its oldest transaction;
    // empty when nothing is kept.
    QByteArray snapshot;
    qint64 snapshotXmin = 0;
    qint64 removals = 0; // the table's count of removing statements in that snapshot
    quint64 lastUse = 0;
    // The copy on the workstation: looked for once, at the first scan; rows fetched from the
    // server since it was last written (-1: it has never been written).
    bool storedLookedFor = false;
    qint64 fetchedSinceStored = -1;
    // Set: the records are not in `records` but in that copy, read from its file at each scan
    // (a year's worth of fresh memory costs more to fill than its file does to read), with the
    // rows fetched since its snapshot over it, up to `storedRows` in all.
    std::shared_ptr<const pg_scan_cache_file::Reader> stored;
    std::map<qint64, QByteArray> storedChanges;
    qint64 storedRows = 0;
    // The copy being read into memory meanwhile, by a thread of its own, for the scans after; a
    // null result when it could not be read.
    std::shared_future<QByteArray> storedLoading;

    bool warm() const { return !snapshot.isEmpty(); }
    qint64 rows(qint64 recordSize) const { return stored ? storedRows : records.size() / recordSize; }
    void drop() {
        records = QByteArray();
        snapshot.clear();
        snapshotXmin = 0;
        fetchedSinceStored = -1;
        if (storedLoading.valid())
            storedLoading.wait();
        storedLoading = {};
        stored.reset();
        storedChanges.clear();
        storedRows = 0;
    }
};

// Every store's cache of one connection, within a memory budget: past it the least recently
// scanned stores are dropped (the next scan of one fetches it whole again). With a folder, the
// caches are also kept there between runs, written by a thread of their own so that a scan
// never waits for the disk.
class PgRecordCaches {
public:
    static constexpr qint64 kDefaultBudget = qint64(768) << 20;

    explicit PgRecordCaches(qint64 budgetBytes = kDefaultBudget, QString storedFolder = {})
        : m_budget(budgetBytes), m_storedFolder(std::move(storedFolder)) {}
    // Waits for the copies still being written.
    ~PgRecordCaches();
    PgRecordCaches(const PgRecordCaches&) = delete;
    PgRecordCaches& operator=(const PgRecordCaches&) = delete;

    std::shared_ptr<PgRecordCache> forStore(const QByteArray& key);
    // After `used` grew: drops others, least recently used first, until all fit the budget.
    void trim(const PgRecordCache& used);

    qint64 budget() const { return m_budget; }
    // The server's cluster as the identity of the copies names it; empty until asked.
    QByteArray& cluster() { return m_cluster; }
    // Empty: nothing is kept between runs.
    const QString& storedFolder() const { return m_storedFolder; }
    // Writes `stored` to `path` soon; a later copy for the same path replaces one not yet written.
    void storeLater(const QString& path, pg_scan_cache_file::Stored stored);
    // Returns once every copy handed over so far is written (or failed).
    void waitForStored();

private:
    void writeStored();

    qint64 m_budget;
    QString m_storedFolder;
    QByteArray m_cluster;
    quint64 m_clock = 0;
    std::map<QByteArray, std::shared_ptr<PgRecordCache>> m_caches;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<QString, pg_scan_cache_file::Stored> m_pending;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_writer;
};
