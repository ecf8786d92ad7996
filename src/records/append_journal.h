#pragma once

#include <QString>

#include <optional>

class QFile;

// A note, next to a record file, of an append of many records under way: which records were
// there before and how many are being added. Written and synced before the first added byte and
// removed, still under the file's lock, once the added records are synced. A note that is still
// there means the append was cut short (the program was killed, the machine lost power): the
// next writer, or the next start, cuts the file back to its old records, so an import is never
// half in the file and importing again never gives two copies.
namespace append_journal {

struct Entry {
    qint64 oldCount = 0; // records before the append
    qint64 added = 0;    // records the append was writing
    int recordSize = 0;
    quint64 fileId = 0; // the file's identity (device and inode): a file swapped in since is not ours
};

QString pathFor(const QString& recordFile);
bool exists(const QString& recordFile);

// The length the file of `bytes` must be cut back to, if any. Only a file between its old
// records and the whole append can hold a cut-short append: a shorter one was replaced, a longer
// one holds records another copy added after the append, and neither is cut.
std::optional<qint64> cutBackTo(qint64 bytes, const Entry& entry);

// Both throw RecordFileError when the note cannot be written or removed (and synced).
void begin(const QString& recordFile, const QFile& open, const Entry& entry);
void finish(const QString& recordFile);

// With the caller holding the exclusive lock on `open` (the record file at `recordFile`): cuts a
// cut-short append back and removes its note. Returns whether a note was there.
bool repairLocked(const QString& recordFile, QFile& open);

// Every record file of `dataDir` that has a note, repaired (at start-up). A file another copy is
// writing is left to that copy's next write.
void repairFolder(const QString& dataDir);

quint64 fileIdOf(const QFile& open);

} // namespace append_journal
