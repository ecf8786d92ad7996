#pragma once

#include "backup/backup_contents.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

typedef struct zip zip_t;

// Zip archives of the data folder, over libzip. Contents are streamed from and to files in
// blocks; no file is ever held whole in memory.
namespace backup {

// Bytes handled so far, read by the screen while a worker thread writes or reads.
struct Progress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    // Set from another thread when the program closes: the work stops at its next block and
    // fails, so that nobody waits for it.
    std::atomic<bool> abandoned{false};
};

struct Entry {
    QString name;
    qint64 size = 0;
    QByteArray sha256; // of the bytes that went in, when written; empty when read
    quint32 crc = 0;   // CRC-32 of the content, as the archive's directory gives it
};

// The archive's last entry, made from what went in before it (a backup's manifest).
struct ClosingEntry {
    QString name;
    std::function<QByteArray(const QList<Entry>& written)> content;
};

// Writes `items` into a new archive at `path`, then `closing` if given. Record files are read
// only up to the whole records measured under their append lock. `written` receives what went
// in (not the closing entry). `busy` (when given) is set when it failed because another copy of the
// program held a record file for the whole wait.
bool writeArchive(const QString& path, const QList<Item>& items, Progress* progress, QList<Entry>* written,
                  QString& error, const ClosingEntry* closing = nullptr, bool* busy = nullptr);

// An archive opened for reading, with its consistency checked. A backup's manifest is kept
// apart from the entries, which are the data folder's files only.
class ArchiveReader {
public:
    explicit ArchiveReader(const QString& path);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    QString error() const { return m_error; }
    const QList<Entry>& entries() const { return m_entries; }
    bool hasManifest() const { return m_manifestIndex >= 0; }
    // The manifest's bytes; false (with `error`) when it cannot be read or is implausibly long.
    bool readManifest(QByteArray& text, QString& error);

    // Streams entry `index` to `sink` in blocks. Fails on a read error, a CRC mismatch or a
    // size other than the directory says.
    bool read(int index, const std::function<bool(QByteArrayView block, QString& error)>& sink, QString& error,
              Progress* progress = nullptr);
    // Reads every entry through, checking each one's CRC.
    bool verifyAll(QString& error, Progress* progress = nullptr);

private:
    bool readIndex(qint64 zipIndex, qint64 size, const std::function<bool(QByteArrayView, QString&)>& sink,
                   QString& error, Progress* progress);

    zip_t* m_zip = nullptr;
    QString m_error;
    QList<Entry> m_entries;
    QList<qint64> m_zipIndexes; // of each entry, in the archive's own numbering
    qint64 m_manifestIndex = -1;
    qint64 m_manifestSize = 0;
};

} // namespace backup
