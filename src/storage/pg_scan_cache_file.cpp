/*
 * Writes and reads a store's copy file: magic, a 4-byte header size, a header of length-prefixed
 * texts and 64-bit little-endian numbers, the records, one XXH3 hash per chunk of kChunkRecords
 * records, and a final hash over everything before the records plus the chunk hashes. save builds
 * that layout, writes it through saveWholeFile with owner-only permissions, then trims the folder.
 * Reader::open checks the magic, sizes, header fields and hash table before any record is touched;
 * read and readAll then check each chunk's hash as its bytes come in. load is open followed by
 * readAll into a buffer from recordBuffer.
 */
#include "storage/pg_scan_cache_file.h"

#include "records/whole_file_save.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <xxhash.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xxh_x86dispatch.h>
#endif

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace pg_scan_cache_file {

namespace {

// The widest vector instructions the processor has: checking a year's copy then costs a few
// milliseconds, less than reading it.
quint64 hashOf(const char* data, qint64 size) {
#if defined(__x86_64__) || defined(__i386__)
    // The dispatch variant chooses the instruction set at run time; both give the same hash value.
    return XXH3_64bits_dispatch(data, std::size_t(size));
#else
    return XXH3_64bits(data, std::size_t(size));
#endif
}

constexpr char kMagic[] = "VESTRANO-SCAN-3\n";
// Only the first kMagicSize bytes are written and compared, so the string's terminating NUL is
// never part of a file.
constexpr int kMagicSize = 16;
// Headers larger than this are refused before allocation; parseSnapshot also refuses longer texts.
constexpr qint64 kLargestHeader = 64 * 1024;
constexpr int kHashSize = 8;
// The records are checked in chunks of this many: a few megabytes, read and checked while they
// are in the processor's cache; a store's blocks of records hold whole chunks.
constexpr qint64 kChunkRecords = 1024;
const QString kSuffix = QStringLiteral(".scan");

// Owns a streaming XXH3 state; the digest is 8 little-endian bytes, the same form as the chunk
// hashes.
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

// A 4-byte little-endian length, then the bytes; HeaderReader::text reads the same form back.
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
    // Each read first checks that enough bytes remain, so a short or lying header gives false
    // instead of reading past its end.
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
    // open requires the whole header to be consumed, so trailing bytes make a file unusable.
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// pread takes the offset explicitly and does not move a shared file position, so the threads of
// readAll can read the one descriptor at once; it loops over short reads, and end of file or an
// error gives false.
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

QByteArray chunkHashes(QByteArrayView records, qint64 chunkBytes) {
    QByteArray out;
    // One hash per slice, the last possibly shorter: 2500 records of 100 bytes in chunks of 1024
    // records give slices of 102400, 102400 and 45200 bytes, so 3 hashes.
    for (qint64 at = 0; at < records.size(); at += chunkBytes) {
        char h[kHashSize];
        qToLittleEndian<quint64>(hashOf(records.data() + at, std::min(chunkBytes, records.size() - at)), h);
        out.append(h, kHashSize);
    }
    return out;
}

// The least recently written files other than `kept` go while the folder holds too much.
void trimFolder(const QString& kept, qint64 budget) {
    const QFileInfo keptInfo(kept);
    // QDir::Time sorts newest first, so takeLast below takes the oldest remaining file.
    QFileInfoList files = keptInfo.dir().entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo& f : files)
        total += f.size();
    while (total > budget && !files.isEmpty()) {
        const QFileInfo oldest = files.takeLast();
        // The kept file is skipped but its size stays in the total, so the loop can end with the
        // list empty and the total still over budget.
        if (oldest.absoluteFilePath() == keptInfo.absoluteFilePath())
            continue;
        // A file that cannot be removed leaves the total unchanged.
        if (QFile::remove(oldest.absoluteFilePath()))
            total -= oldest.size();
    }
}

} // namespace

QString defaultFolder() {
    QString home = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored, as the XDG base directory rules require.
    if (home.isEmpty() || QDir::isRelativePath(home))
        home = QDir::homePath() + QStringLiteral("/.cache");
    return home + QStringLiteral("/vestrano/scans/");
}

QString fileFor(const QString& folder, const QString& database, const QByteArray& store) {
    const QByteArray key = database.toUtf8() + '\n' + store;
    // The first 32 hex digits of the SHA-256 of database and store name the file, so the name
    // reveals neither.
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
    return QDir(folder).filePath(tag + kSuffix);
}

bool parseSnapshot(QByteArrayView text, qint64* xmin, qint64* xmax) {
    const QList<QByteArrayView> parts = [&] {
        QList<QByteArrayView> out;
        qsizetype from = 0;
        // Splits at every ':'; "100:105:101,103" gives "100", "105" and "101,103".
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
        // Nineteen digits may still exceed qint64; toLongLong then gives 0, which the range checks
        // below refuse.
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
    // xmin must be positive and no greater than xmax.
    if (low <= 0 || low > high)
        return false;
    if (!parts[2].isEmpty()) {
        qsizetype from = 0;
        const QByteArrayView list = parts[2];
        for (qsizetype i = 0; i <= list.size(); ++i)
            if (i == list.size() || list[i] == ',') {
                const QByteArrayView xid = list.sliced(from, i - from);
                // Every in-progress id must lie in [xmin, xmax): with "100:105:", 101 and 103
                // pass, 105 fails.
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
    // The records must be whole records of a positive size.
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
    // The chunk size goes into the header, so a reader checks chunks as they were hashed.
    putNumber(header, kChunkRecords);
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
    const QByteArray hashes = chunkHashes(stored.records, kChunkRecords * stored.recordSize);
    // The final digest covers the magic, header size, header and chunk hashes; the records are
    // covered only through their chunk hashes.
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

std::unique_ptr<Reader> Reader::open(const QString& path, qint64 largestRecords) {
    const QByteArray name = QFile::encodeName(path);
    std::unique_ptr<Reader> reader(new Reader);
    reader->m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Every early return below deletes the reader, whose destructor closes the descriptor.
    if (reader->m_fd < 0 || ::fstat(reader->m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    const int fd = reader->m_fd;
    QByteArray start(kMagicSize + 4, '\0');
    if (!readExactly(fd, start.data(), start.size(), 0) || QByteArrayView(start).first(kMagicSize) != kMagic)
        return nullptr;
    const quint32 headerSize = qFromLittleEndian<quint32>(start.constData() + kMagicSize);
    if (headerSize > kLargestHeader)
        return nullptr;
    QByteArray header(headerSize, '\0');
    if (!readExactly(fd, header.data(), header.size(), start.size()))
        return nullptr;
    Stored& stored = reader->m_header;
    qint64 recordSize = 0;
    qint64 count = 0;
    qint64 chunkRecords = 0;
    HeaderReader fields(header);
    // Fields must come in exactly the order save wrote them.
    if (!fields.text(stored.identity) || !fields.text(stored.store) || !fields.text(stored.layout) ||
        !fields.text(stored.snapshot) || !fields.number(stored.snapshotXmin) || !fields.number(stored.removals) ||
        !fields.number(recordSize) || !fields.number(count) || !fields.number(chunkRecords) || !fields.atEnd())
        return nullptr;
    // These bounds keep count * recordSize within largestRecords, so the products below cannot
    // overflow.
    if (recordSize <= 0 || recordSize > (1 << 20) || count < 0 || count > largestRecords / recordSize ||
        chunkRecords <= 0 || chunkRecords > (1 << 20))
        return nullptr;
    const qint64 recordBytes = count * recordSize;
    const qint64 recordsAt = start.size() + header.size();
    const qint64 chunks = (count + chunkRecords - 1) / chunkRecords;
    // The size must match exactly: with 2500 records of 100 bytes in chunks of 1024 there are 3
    // chunks, so 20 + header + 250000 + 4 * 8 bytes.
    if (info.st_size != recordsAt + recordBytes + (chunks + 1) * kHashSize)
        return nullptr;
    // The hashes first, checked by the last one, which covers the header as well.
    QByteArray hashes((chunks + 1) * kHashSize, '\0');
    if (!readExactly(fd, hashes.data(), hashes.size(), recordsAt + recordBytes))
        return nullptr;
    const QByteArray digest = hashes.last(kHashSize);
    // The last 8 bytes are the digest; the remaining hashes are kept for checking chunks as they
    // are read.
    hashes.chop(kHashSize);
    HashState hash;
    hash.add(start);
    hash.add(header);
    hash.add(hashes);
    qint64 xmin = 0;
    // The snapshot must also parse, and its xmin must match the stored one.
    if (digest != hash.digest() || !parseSnapshot(stored.snapshot, &xmin) || xmin != stored.snapshotXmin)
        return nullptr;
    // recordSize is at most 1 MiB here, so it fits an int.
    stored.recordSize = int(recordSize);
    reader->m_count = count;
    reader->m_chunkRecords = chunkRecords;
    reader->m_recordsAt = recordsAt;
    reader->m_hashes = hashes;
    return reader;
}

Reader::~Reader() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Reader::readChunk(qint64 chunk, qint64 fromRecord, qint64 n, char* into) const {
    const qint64 size = m_header.recordSize;
    const qint64 first = chunk * m_chunkRecords; // from 0
    // The last chunk may hold fewer records than m_chunkRecords.
    const qint64 records = std::min(m_chunkRecords, m_count - first);
    const quint64 expected = qFromLittleEndian<quint64>(m_hashes.constData() + chunk * kHashSize);
    // A whole chunk is read straight into the caller's buffer and hashed there; on a mismatch the
    // buffer holds those bytes and the result is false.
    if (fromRecord == first && n == records)
        return readExactly(m_fd, into, records * size, m_recordsAt + first * size) &&
               hashOf(into, records * size) == expected;
    // Part of a chunk: the whole of it is read to be checked.
    QByteArray whole(records * size, Qt::Uninitialized);
    if (!readExactly(m_fd, whole.data(), whole.size(), m_recordsAt + first * size) ||
        hashOf(whole.constData(), whole.size()) != expected)
        return false;
    // Only the requested records are copied out of the checked chunk.
    std::memcpy(into, whole.constData() + (fromRecord - first) * size, std::size_t(n * size));
    return true;
}

bool Reader::read(qint64 first, qint64 n, char* into) const {
    // Records are numbered from 1, and the range must lie within the file; n = 0 reads nothing and
    // gives true.
    if (first < 1 || n < 0 || first - 1 + n > m_count)
        return false;
    const qint64 size = m_header.recordSize;
    for (qint64 at = first - 1; at < first - 1 + n;) {
        const qint64 chunk = at / m_chunkRecords;
        // Each step stops at the chunk's end or the request's end: with chunks of 1024, first =
        // 1000 and n = 100, it takes 25 records from chunk 0, then 75 from chunk 1.
        const qint64 take = std::min((chunk + 1) * m_chunkRecords, first - 1 + n) - at;
        if (!readChunk(chunk, at, take, into))
            return false;
        into += take * size;
        at += take;
    }
    return true;
}

bool Reader::readAll(char* into) const {
    const qint64 chunks = m_hashes.size() / kHashSize;
    // At most four threads, and no more than there are chunks.
    const int workers = int(std::clamp<qint64>(QThread::idealThreadCount(), 1, std::min<qint64>(4, chunks)));
    std::atomic<qint64> next{0};
    std::atomic<bool> good{true};
    const auto work = [&] {
        // The shared counter hands each chunk to exactly one thread; after any failure the threads
        // stop taking chunks.
        for (qint64 c = next++; c < chunks && good; c = next++) {
            const qint64 first = c * m_chunkRecords;
            if (!readChunk(c, first, std::min(m_chunkRecords, m_count - first), into + first * m_header.recordSize))
                good = false;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i)
        threads.emplace_back(work);
    // The calling thread works too, so one worker means no extra thread.
    work();
    for (std::thread& t : threads)
        t.join();
    return good;
}

std::optional<Stored> load(const QString& path, qint64 largestRecords) {
    const std::unique_ptr<Reader> reader = Reader::open(path, largestRecords);
    if (!reader)
        return std::nullopt;
    Stored stored = reader->header();
    // Sized from the header's count, which open has already checked against the file's size.
    stored.records = recordBuffer(reader->count() * stored.recordSize);
    if (!reader->readAll(stored.records.data()))
        return std::nullopt;
    return stored;
}

QByteArray recordBuffer(qint64 bytes) {
    QByteArray buffer(bytes, Qt::Uninitialized);
    // Large pages where the system gives them on request: a new buffer of a year's records
    // otherwise costs tens of thousands of page faults, more than reading the records into it.
    constexpr quintptr kLarge = quintptr(2) << 20;
    const quintptr begin = (quintptr(buffer.constData()) + kLarge - 1) & ~(kLarge - 1);
    // begin rounds up and end rounds down to 2 MiB: a 5 MiB buffer at 0x1000100 gives 0x1200000 to
    // 0x1400000, one whole large page.
    const quintptr end = (quintptr(buffer.constData()) + quintptr(bytes)) & ~(kLarge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    return buffer;
}

} // namespace pg_scan_cache_file
