#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// A store's kept records on the workstation between runs, so that a new process's first scan asks
// the server only for what changed since, as a running one does. Nothing in such a file is
// trusted: one whose bytes do not add up, or that came from another database, table or record
// layout, is not used (the caller compares `identity`, `store` and `layout`).
namespace pg_scan_cache_file {

struct Stored {
    QByteArray identity; // of the database and the table the records were read from
    QByteArray store;    // table and year
    QByteArray layout;   // the fields' names, offsets and capacities
    QByteArray snapshot; // the server's snapshot the records reflect (pg_snapshot text)
    qint64 snapshotXmin = 0;
    qint64 removals = 0;
    int recordSize = 0;
    QByteArray records;
};

// $XDG_CACHE_HOME/vestrano/scans/, else ~/.cache/vestrano/scans/
QString defaultFolder();
// The file of one store of one database (as described to the user: no password) in `folder`.
QString fileFor(const QString& folder, const QString& database, const QByteArray& store);
// The layout as `Stored::layout` holds it.
template <typename Layout> QByteArray layoutSignature(const Layout& layout) {
    QByteArray text = QByteArray::number(layout.recordSize());
    for (int i = 0; i < layout.fieldCount(); ++i)
        text += ' ' + QByteArray(layout.field(i).name) + ':' + QByteArray::number(layout.field(i).offset) + ':' +
                QByteArray::number(layout.field(i).capacity);
    return text;
}

// A pg_snapshot's text as the server writes it ("xmin:xmax:xip,..."), nothing else: such a text
// is put into a query. Gives xmin and xmax.
bool parseSnapshot(QByteArrayView text, qint64* xmin = nullptr, qint64* xmax = nullptr);

// Written whole or not at all (temporary file, synced, renamed), readable by the user alone; then
// the oldest other files of the folder go while the folder holds more than `folderBudget` bytes.
bool save(const QString& path, const Stored& stored, qint64 folderBudget, QString* error = nullptr);

// A copy opened for reading: its header and its table of hashes are checked at once, its records
// chunk by chunk as they are read, so a scan can go through them straight from the file. The
// file stays open: a newer copy that takes its name does not change what this one reads.
class Reader {
public:
    // Nothing when the file is missing, not a regular file, larger than `largestRecords` bytes of
    // records, short, damaged in its header, or not one of ours.
    static std::unique_ptr<Reader> open(const QString& path, qint64 largestRecords);
    ~Reader();

    const Stored& header() const { return m_header; } // without the records
    qint64 count() const { return m_count; }
    // Records first .. first+n-1 (from 1) into `into`; false when their bytes are not those written.
    bool read(qint64 first, qint64 n, char* into) const;
    // All of them, read by several threads at once.
    bool readAll(char* into) const;

private:
    Reader() = default;
    bool readChunk(qint64 chunk, qint64 fromRecord, qint64 n, char* into) const;

    Stored m_header;
    int m_fd = -1;
    qint64 m_count = 0;
    qint64 m_chunkRecords = 0;
    qint64 m_recordsAt = 0;
    QByteArray m_hashes;
};

// The whole copy in memory; nothing when it cannot be read whole as it was written.
std::optional<Stored> load(const QString& path, qint64 largestRecords);

// An uninitialised buffer for a store's records, quick to fill however large.
QByteArray recordBuffer(qint64 bytes);

} // namespace pg_scan_cache_file
