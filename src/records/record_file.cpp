#include "records/record_file.h"

#include "records/append_journal.h"
#include "records/file_lock.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 kScanBlockBytes = 4 * 1024 * 1024;

int handleOf(QIODevice* device) {
    auto* file = qobject_cast<QFile*>(device);
    return file ? file->handle() : -1;
}

// With the file's lock held: an append of many records that a kill cut short is cut back.
void repairUnderLock(QIODevice* device) {
    if (auto* file = qobject_cast<QFile*>(device); file && !file->fileName().isEmpty())
        append_journal::repairLocked(file->fileName(), *file);
}

} // namespace

RecordFile::RecordFile(const QString& path, int recordSize, Sync sync)
    : m_path(path), m_recordSize(recordSize), m_sync(sync) {
    auto file = std::make_unique<QFile>(path);
    if (QFileInfo(path).isDir())
        throw RecordFileError("path is a folder");
    // Unbuffered: a write must reach the file before its lock is released.
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw RecordFileError("cannot open or create");
    m_device = std::move(file);
    // An import cut short is undone before anyone reads it. While another copy holds the lock its
    // import may be running: the next write here, under the lock, repairs it if need be.
    if (append_journal::exists(path)) {
        try {
            FileLock lock(handleOf(m_device.get()), FileLock::Mode::Exclusive, std::chrono::milliseconds(0));
            repairUnderLock(m_device.get());
        } catch (const RecordFileError&) {
            // Busy, or not repairable now: reading goes on, and the next write tries again.
        }
    }
}

RecordFile::RecordFile(std::unique_ptr<QIODevice> device, int recordSize)
    : m_device(std::move(device)), m_recordSize(recordSize) {
    if (!m_device || (!m_device->isOpen() && !m_device->open(QIODevice::ReadWrite)))
        throw RecordFileError("cannot open device");
}

RecordFile::~RecordFile() {
    if (m_device && m_device->isOpen())
        m_device->close();
}

qint64 RecordFile::count() const {
    if (!m_device)
        throw RecordFileError("file is closed");
    return countOf(m_device->size(), m_recordSize);
}

void RecordFile::seekTo(qint64 position) {
    if (!m_device->seek((position - 1) * m_recordSize))
        throw RecordFileError("seek failed");
}

void RecordFile::checkStored(qint64 position) const {
    if (position < 1 || position > count())
        throw RecordFileError("position out of range");
}

QByteArray RecordFile::readAt(qint64 position) {
    checkStored(position);
    seekTo(position);
    QByteArray record = m_device->read(m_recordSize);
    if (record.size() != m_recordSize)
        throw RecordFileError("short read");
    return record;
}

void RecordFile::writeRecord(QByteArrayView record) {
    if (record.size() != m_recordSize)
        throw RecordFileError("wrong record size");
    errno = 0;
    if (m_device->write(record.data(), record.size()) != record.size())
        throw RecordFileError("write failed", errno);
    syncToDisk();
}

void RecordFile::syncToDisk() {
    if (m_sync == Sync::None)
        return;
#ifdef Q_OS_UNIX
    // The file is unbuffered, so the record is already with the kernel; only the data needs
    // to reach the disk, not the times.
    const int handle = handleOf(m_device.get());
    if (handle >= 0 && ::fdatasync(handle) != 0)
        throw RecordFileError("sync failed", errno);
#endif
}

// A restore swaps the files of the data folder while it holds their locks: a write that got the
// lock afterwards holds it on the file that went aside, and must not say "saved" for it.
void RecordFile::checkStillInPlace() const {
#ifdef Q_OS_UNIX
    if (m_path.isEmpty())
        return;
    struct stat open, named;
    const int handle = handleOf(m_device.get());
    if (handle < 0 || ::fstat(handle, &open) != 0)
        return;
    if (::stat(QFile::encodeName(m_path).constData(), &named) != 0 || named.st_ino != open.st_ino ||
        named.st_dev != open.st_dev)
        throw FileBusyError();
#endif
}

void RecordFile::updateAt(qint64 position, QByteArrayView record) {
    updateIfUnchanged(position, record, [](QByteArrayView) { return true; });
}

bool RecordFile::updateIfUnchanged(qint64 position, QByteArrayView record,
                                   const std::function<bool(QByteArrayView)>& unchanged) {
    if (record.size() != m_recordSize)
        throw RecordFileError("wrong record size");
    FileLock lock(m_device.get());
    checkStillInPlace();
    repairUnderLock(m_device.get());
    if (!unchanged(readAt(position)))
        return false;
    seekTo(position);
    writeRecord(record);
    return true;
}

qint64 RecordFile::append(QByteArrayView record) {
    FileLock lock(m_device.get());
    checkStillInPlace();
    repairUnderLock(m_device.get());
    const qint64 position = count() + 1;
    seekTo(position);
    writeRecord(record);
    return position;
}

qint64 RecordFile::appendAll(int count, const std::function<QByteArray(int)>& record) {
    FileLock lock(m_device.get());
    checkStillInPlace();
    repairUnderLock(m_device.get());
    const qint64 first = RecordFile::count() + 1;
    // A journal of the append lets the next open cut back one that a kill cuts short.
    auto* file = qobject_cast<QFile*>(m_device.get());
    const QString path = file ? file->fileName() : QString();
    const bool journaled = !path.isEmpty() && count > 0;
    if (journaled)
        append_journal::begin(path, *file, {first - 1, count, m_recordSize, append_journal::fileIdOf(*file)});
    seekTo(first);
    constexpr qsizetype kBlockBytes = 1 << 20;
    QByteArray block;
    try {
        for (int i = 0; i < count; ++i) {
            const QByteArray r = record(i);
            if (r.size() != m_recordSize)
                throw RecordFileError("wrong record size");
            block += r;
            if (block.size() >= kBlockBytes || i + 1 == count) {
                errno = 0;
                if (m_device->write(block) != block.size())
                    throw RecordFileError("write failed", errno);
                block.clear();
            }
        }
        syncToDisk();
        // Removed before the lock goes: no other copy can append while the note still stands.
        if (journaled)
            append_journal::finish(path);
    } catch (const RecordFileError&) {
        // The records already written must not stay: other copies would see half an import. When
        // the cut fails the note stays, and the next open cuts.
        if (file && file->resize(static_cast<qint64>(first - 1) * m_recordSize) && journaled) {
            syncToDisk();
            QFile::remove(append_journal::pathFor(path));
        }
        throw;
    }
    return first;
}

qint64 RecordFile::wholeRecordBytes(const QString& path, int recordSize) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw RecordFileError("cannot open");
    FileLock lock(&file, FileLock::Mode::Shared);
    const qint64 size = file.size();
    return size - size % recordSize;
}

int RecordFile::scanBlockRecords() const {
    return std::max<int>(1, static_cast<int>(kScanBlockBytes / m_recordSize));
}

void RecordFile::readRecords(qint64 first, int n, QByteArray& block) {
    seekTo(first);
    const qint64 want = static_cast<qint64>(n) * m_recordSize;
    block.resize(want);
    qint64 got = 0;
    while (got < want) {
        const qint64 r = m_device->read(block.data() + got, want - got);
        if (r <= 0)
            throw RecordFileError("short read");
        got += r;
    }
}

void RecordFile::scan(const std::function<bool(qint64, QByteArrayView)>& visit) {
    const qint64 total = count();
    const int perBlock = scanBlockRecords();
    QByteArray block;
    for (qint64 first = 1; first <= total; first += perBlock) {
        const int n = static_cast<int>(std::min<qint64>(perBlock, total - first + 1));
        readRecords(first, n, block);
        for (int i = 0; i < n; ++i) {
            const QByteArrayView record(block.constData() + static_cast<qsizetype>(i) * m_recordSize, m_recordSize);
            if (!visit(first + i, record))
                return;
        }
    }
}

void RecordFile::close() {
    if (!m_device)
        return;
    if (auto* file = qobject_cast<QFile*>(m_device.get()); file && file->error() != QFileDevice::NoError) {
        m_device.reset();
        throw RecordFileError("file error");
    }
    m_device->close();
    m_device.reset();
}
