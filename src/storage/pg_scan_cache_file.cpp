#include "storage/pg_scan_cache_file.h"

#include "records/whole_file_save.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <xxhash.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace pg_scan_cache_file {

namespace {

constexpr char kMagic[] = "VESTRANO-SCAN-2\n";
constexpr int kMagicSize = 16;
constexpr qint64 kLargestHeader = 64 * 1024;
constexpr int kHashSize = 8;
// The records are checked in chunks of this size, by several threads at once: a new run's
// first scan reads the whole copy, so its reading is what that scan costs.
constexpr qint64 kChunkBytes = qint64(4) << 20;
const QString kSuffix = QStringLiteral(".scan");

struct HashState {
    HashState() : state(XXH3_createState()) { XXH3_64bits_reset(state); }
    ~HashState() { XXH3_freeState(state); }
    HashState(const HashState&) = delete;
    HashState& operator=(const HashState&) = delete;
    void add(QByteArrayView bytes) { XXH3_64bits_update(state, bytes.data(), std::size_t(bytes.size())); }
    QByteArray digest() const {
        QByteArray out(kHashSize, '\0');
        qToLittleEndian<quint64>(XXH3_64bits_digest(state), out.data());
        return out;
    }
    XXH3_state_t* state;
};

void putText(QByteArray& out, const QByteArray& text) {
    char size[4];
    qToLittleEndian<quint32>(quint32(text.size()), size);
    out.append(size, 4);
    out += text;
}

void putNumber(QByteArray& out, qint64 n) {
    char bytes[8];
    qToLittleEndian<qint64>(n, bytes);
    out.append(bytes, 8);
}

class HeaderReader {
public:
    explicit HeaderReader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool text(QByteArray& out) {
        if (m_bytes.size() - m_at < 4)
            return false;
        const quint32 size = qFromLittleEndian<quint32>(m_bytes.data() + m_at);
        m_at += 4;
        if (m_bytes.size() - m_at < qint64(size))
            return false;
        out = m_bytes.sliced(m_at, size).toByteArray();
        m_at += size;
        return true;
    }
    bool number(qint64& out) {
        if (m_bytes.size() - m_at < 8)
            return false;
        out = qFromLittleEndian<qint64>(m_bytes.data() + m_at);
        m_at += 8;
        return true;
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

bool readExactly(int fd, char* into, qint64 size, qint64 at) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, into, std::size_t(size), at);
        if (n <= 0)
            return false;
        into += n;
        size -= n;
        at += n;
    }
    return true;
}

QByteArray chunkHashes(QByteArrayView records) {
    QByteArray out;
    for (qint64 at = 0; at < records.size(); at += kChunkBytes) {
        char h[kHashSize];
        qToLittleEndian<quint64>(
            XXH3_64bits(records.data() + at, std::size_t(std::min(kChunkBytes, records.size() - at))), h);
        out.append(h, kHashSize);
    }
    return out;
}

// Reads the records' chunks straight into `records`, each checked against its hash.
bool readChecked(int fd, qint64 from, QByteArray& records, QByteArrayView hashes) {
    const qint64 chunks = hashes.size() / kHashSize;
    const int workers = int(std::clamp<qint64>(QThread::idealThreadCount(), 1, std::min<qint64>(4, chunks)));
    std::atomic<qint64> next{0};
    std::atomic<bool> good{true};
    char* const base = records.data();
    const auto work = [&] {
        for (qint64 c = next++; c < chunks && good; c = next++) {
            const qint64 at = c * kChunkBytes;
            const qint64 size = std::min(kChunkBytes, records.size() - at);
            char* into = base + at;
            if (!readExactly(fd, into, size, from + at) ||
                XXH3_64bits(into, std::size_t(size)) != qFromLittleEndian<quint64>(hashes.data() + c * kHashSize))
                good = false;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    return good;
}

// The least recently written files other than `kept` go while the folder holds too much.
void trimFolder(const QString& kept, qint64 budget) {
    const QFileInfo keptInfo(kept);
    QFileInfoList files = keptInfo.dir().entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo& f : files)
        total += f.size();
    while (total > budget && !files.isEmpty()) {
        const QFileInfo oldest = files.takeLast();
        if (oldest.absoluteFilePath() == keptInfo.absoluteFilePath())
            continue;
        if (QFile::remove(oldest.absoluteFilePath()))
            total -= oldest.size();
    }
}

} // namespace

QString defaultFolder() {
    QString home = qEnvironmentVariable("XDG_CACHE_HOME");
    if (home.isEmpty() || QDir::isRelativePath(home))
        home = QDir::homePath() + QStringLiteral("/.cache");
    return home + QStringLiteral("/vestrano/scans/");
}

QString fileFor(const QString& folder, const QString& database, const QByteArray& store) {
    const QByteArray key = database.toUtf8() + '\n' + store;
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
    return QDir(folder).filePath(tag + kSuffix);
}

bool parseSnapshot(QByteArrayView text, qint64* xmin, qint64* xmax) {
    const QList<QByteArrayView> parts = [&] {
        QList<QByteArrayView> out;
        qsizetype from = 0;
        for (qsizetype i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == ':') {
                out.append(text.sliced(from, i - from));
                from = i + 1;
            }
        return out;
    }();
    if (parts.size() != 3 || text.size() > kLargestHeader)
        return false;
    const auto digits = [](QByteArrayView n) {
        if (n.isEmpty() || n.size() > 19)
            return false;
        for (char c : n)
            if (c < '0' || c > '9')
                return false;
        return true;
    };
    if (!digits(parts[0]) || !digits(parts[1]))
        return false;
    const qint64 low = parts[0].toLongLong();
    const qint64 high = parts[1].toLongLong();
    if (low <= 0 || low > high)
        return false;
    if (!parts[2].isEmpty()) {
        qsizetype from = 0;
        const QByteArrayView list = parts[2];
        for (qsizetype i = 0; i <= list.size(); ++i)
            if (i == list.size() || list[i] == ',') {
                const QByteArrayView xid = list.sliced(from, i - from);
                if (!digits(xid) || xid.toLongLong() < low || xid.toLongLong() >= high)
                    return false;
                from = i + 1;
            }
    }
    if (xmin)
        *xmin = low;
    if (xmax)
        *xmax = high;
    return true;
}

bool save(const QString& path, const Stored& stored, qint64 folderBudget, QString* error) {
    if (stored.recordSize <= 0 || stored.records.size() % stored.recordSize != 0) {
        if (error)
            *error = QStringLiteral("records of the wrong size");
        return false;
    }
    QByteArray header;
    putText(header, stored.identity);
    putText(header, stored.store);
    putText(header, stored.layout);
    putText(header, stored.snapshot);
    putNumber(header, stored.snapshotXmin);
    putNumber(header, stored.removals);
    putNumber(header, stored.recordSize);
    putNumber(header, stored.records.size() / stored.recordSize);
    QByteArray start(kMagic, kMagicSize);
    char size[4];
    qToLittleEndian<quint32>(quint32(header.size()), size);
    start.append(size, 4);
    start += header;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(folder);
        return false;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QByteArray hashes = chunkHashes(stored.records);
    HashState hash;
    hash.add(start);
    hash.add(hashes);
    const bool saved = saveWholeFile(
        path,
        [&](QIODevice& device, QString& why) {
            // Records of the user's fleet: nobody else on the workstation reads them.
            if (auto* file = qobject_cast<QFileDevice*>(&device); file && ::fchmod(file->handle(), 0600) != 0)
                return false;
            return writeAll(device, start, why) && writeAll(device, stored.records, why) &&
                   writeAll(device, hashes, why) && writeAll(device, hash.digest(), why);
        },
        error);
    if (saved)
        trimFolder(path, folderBudget);
    return saved;
}

std::optional<Stored> load(const QString& path, qint64 largestRecords) {
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    const int fd = file.handle();
    QByteArray start(kMagicSize + 4, '\0');
    if (!readExactly(fd, start.data(), start.size(), 0) || QByteArrayView(start).first(kMagicSize) != kMagic)
        return std::nullopt;
    const quint32 headerSize = qFromLittleEndian<quint32>(start.constData() + kMagicSize);
    if (headerSize > kLargestHeader)
        return std::nullopt;
    QByteArray header(headerSize, '\0');
    if (!readExactly(fd, header.data(), header.size(), start.size()))
        return std::nullopt;
    Stored stored;
    qint64 recordSize = 0;
    qint64 count = 0;
    HeaderReader reader(header);
    if (!reader.text(stored.identity) || !reader.text(stored.store) || !reader.text(stored.layout) ||
        !reader.text(stored.snapshot) || !reader.number(stored.snapshotXmin) || !reader.number(stored.removals) ||
        !reader.number(recordSize) || !reader.number(count) || !reader.atEnd())
        return std::nullopt;
    if (recordSize <= 0 || recordSize > (1 << 20) || count < 0 || count > largestRecords / recordSize)
        return std::nullopt;
    const qint64 recordBytes = count * recordSize;
    const qint64 recordsAt = start.size() + header.size();
    const qint64 chunks = (recordBytes + kChunkBytes - 1) / kChunkBytes;
    if (info.size() != recordsAt + recordBytes + (chunks + 1) * kHashSize)
        return std::nullopt;
    // The hashes first, checked by the last one, which covers the header as well.
    QByteArray hashes((chunks + 1) * kHashSize, '\0');
    if (!readExactly(fd, hashes.data(), hashes.size(), recordsAt + recordBytes))
        return std::nullopt;
    const QByteArray digest = hashes.last(kHashSize);
    hashes.chop(kHashSize);
    HashState hash;
    hash.add(start);
    hash.add(header);
    hash.add(hashes);
    qint64 xmin = 0;
    if (digest != hash.digest() || !parseSnapshot(stored.snapshot, &xmin) || xmin != stored.snapshotXmin)
        return std::nullopt;
    stored.recordSize = int(recordSize);
    stored.records = recordBuffer(recordBytes);
    if (!readChecked(fd, recordsAt, stored.records, hashes))
        return std::nullopt;
    return stored;
}

QByteArray recordBuffer(qint64 bytes) {
    QByteArray buffer(bytes, Qt::Uninitialized);
    // Large pages where the system gives them on request: a new buffer of a year's records
    // otherwise costs tens of thousands of page faults, more than reading the records into it.
    constexpr quintptr kLarge = quintptr(2) << 20;
    const quintptr begin = (quintptr(buffer.constData()) + kLarge - 1) & ~(kLarge - 1);
    const quintptr end = (quintptr(buffer.constData()) + quintptr(bytes)) & ~(kLarge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    return buffer;
}

} // namespace pg_scan_cache_file
