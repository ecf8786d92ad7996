/*
 * Gives each store key one shared cache, stamped with a rising use counter, and trims warm caches
 * least recently used first until their in-memory records fit the budget. Copies for disk are
 * queued by storeLater in m_pending, keyed by path so a newer copy replaces one not yet taken, and
 * written one at a time by a single thread started on the first request. The mutex guards the
 * queue and the m_writing and m_stopping flags, and m_changed wakes both the writer and anyone in
 * waitForStored or the destructor.
 */
#include "storage/pg_record_cache.h"

std::shared_ptr<PgRecordCache> PgRecordCaches::forStore(const QByteArray& key) {
    // operator[] inserts an empty pointer for a key not seen before, which is filled just below.
    std::shared_ptr<PgRecordCache>& cache = m_caches[key];
    if (!cache)
        cache = std::make_shared<PgRecordCache>();
    // The counter rises on each call, so a larger lastUse means a more recent forStore.
    cache->lastUse = ++m_clock;
    return cache;
}

void PgRecordCaches::trim(const PgRecordCache& used) {
    for (;;) {
        qint64 total = 0;
        PgRecordCache* oldest = nullptr;
        for (const auto& [key, cache] : m_caches) {
            total += cache->records.size();
            // Only the in-memory `records` bytes count toward the total; `used` and caches that
            // are not warm are never chosen.
            if (cache.get() != &used && cache->warm() && (!oldest || cache->lastUse < oldest->lastUse))
                oldest = cache.get();
        }
        // With nothing left to drop, the total may stay above the budget, for instance when `used`
        // alone exceeds it.
        if (total <= m_budget || !oldest)
            return;
        // drop clears the snapshot, so this cache is no longer warm and the next pass cannot pick
        // it again; each pass drops one cache, which ends the loop.
        oldest->drop();
    }
}

PgRecordCaches::~PgRecordCaches() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so the writer's wait predicate sees it; the writer still empties the
        // queue before returning.
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

void PgRecordCaches::storeLater(const QString& path, pg_scan_cache_file::Stored stored) {
    {
        std::lock_guard lock(m_mutex);
        m_pending[path] = std::move(stored);
        // The writer thread is started only once, on the first copy handed over.
        if (!m_writer.joinable())
            m_writer = std::thread([this] { writeStored(); });
    }
    m_changed.notify_all();
}

void PgRecordCaches::waitForStored() {
    std::unique_lock lock(m_mutex);
    // m_writing covers the copy already taken out of m_pending and still being saved.
    m_changed.wait(lock, [&] { return m_pending.empty() && !m_writing; });
}

void PgRecordCaches::writeStored() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_pending.empty(); });
        // Returns only when stopping with nothing queued, so the destructor's join waits for every
        // copy handed over.
        if (m_pending.empty())
            return; // stopping, and everything written
        // Taking the entry out of the map lets a storeLater for the same path during the save
        // queue a fresh copy rather than change this one.
        auto next = m_pending.extract(m_pending.begin());
        m_writing = true;
        lock.unlock();
        // A copy that cannot be written costs the next run a full read, nothing more.
        pg_scan_cache_file::save(next.key(), next.mapped(), 2 * m_budget);
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
