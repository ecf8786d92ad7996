#include "storage/pg_record_cache.h"

std::shared_ptr<PgRecordCache> PgRecordCaches::forStore(const QByteArray& key) {
    std::shared_ptr<PgRecordCache>& cache = m_caches[key];
    if (!cache)
        cache = std::make_shared<PgRecordCache>();
    cache->lastUse = ++m_clock;
    return cache;
}

void PgRecordCaches::trim(const PgRecordCache& used) {
    for (;;) {
        qint64 total = 0;
        PgRecordCache* oldest = nullptr;
        for (const auto& [key, cache] : m_caches) {
            total += cache->records.size();
            if (cache.get() != &used && cache->warm() && (!oldest || cache->lastUse < oldest->lastUse))
                oldest = cache.get();
        }
        if (total <= m_budget || !oldest)
            return;
        oldest->drop();
    }
}
