#pragma once

#include <QByteArray>

#include <map>
#include <memory>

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

    bool warm() const { return !snapshot.isEmpty(); }
    void drop() {
        records = QByteArray();
        snapshot.clear();
        snapshotXmin = 0;
    }
};

// Every store's cache of one connection, within a memory budget: past it the least recently
// scanned stores are dropped (the next scan of one fetches it whole again).
class PgRecordCaches {
public:
    explicit PgRecordCaches(qint64 budgetBytes = qint64(768) << 20) : m_budget(budgetBytes) {}

    std::shared_ptr<PgRecordCache> forStore(const QByteArray& key);
    // After `used` grew: drops others, least recently used first, until all fit the budget.
    void trim(const PgRecordCache& used);

private:
    qint64 m_budget;
    quint64 m_clock = 0;
    std::map<QByteArray, std::shared_ptr<PgRecordCache>> m_caches;
};
