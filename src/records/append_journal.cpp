/*
 * Keeps a small note beside a record file while many records are appended, so that an interrupted
 * append can be cut back. begin writes the old record count, the count being added, the record
 * size and the file's identity, then syncs the folder. finish removes the note. repairLocked, run
 * under the exclusive lock, truncates the file to its old records when its length still fits the
 * append, then removes the note. repairFolder applies this to every note in a data folder.
 */
#include "records/append_journal.h"

#include "records/file_lock.h"
#include "records/whole_file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace append_journal {
namespace {

// repairFolder finds the notes by this prefix and suffix and takes the record file's name from
// between them.
const QString kPrefix = QStringLiteral(".vestrano-import-");
const QString kSuffix = QStringLiteral(".journal");

// Syncing the folder makes a note's creation or removal last through a crash. Outside Unix nothing
// is done.
void syncFolder(const QString& dir) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        throw RecordFileError("cannot open folder");
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced)
        throw RecordFileError("folder sync failed");
#else
    Q_UNUSED(dir);
#endif
}

std::optional<Entry> read(const QString& journal) {
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One line of five space-separated words as begin writes them: the tag, old count, added,
    // record size and file id. Trimming drops the newline.
    const QList<QByteArray> parts = file.readAll().trimmed().split(' ');
    if (parts.size() != 5 || parts[0] != "vestrano-append-1")
        return std::nullopt;
    bool ok[4];
    Entry e{parts[1].toLongLong(&ok[0]), parts[2].toLongLong(&ok[1]), parts[3].toInt(&ok[2]),
            parts[4].toULongLong(&ok[3])};
    // Negative counts or a record size of zero or less make the note unreadable, so repairLocked
    // removes it without cutting.
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || e.oldCount < 0 || e.added < 0 || e.recordSize <= 0)
        return std::nullopt;
    return e;
}

} // namespace

QString pathFor(const QString& recordFile) {
    const QFileInfo info(recordFile);
    return info.dir().filePath(kPrefix + info.fileName() + kSuffix);
}

bool exists(const QString& recordFile) {
    return QFileInfo::exists(pathFor(recordFile));
}

quint64 fileIdOf(const QFile& open) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::fstat(open.handle(), &st) != 0)
        return 0;
    // The device and the inode are folded into one number. It is zero when fstat fails, and always
    // zero outside Unix.
    return (static_cast<quint64>(st.st_dev) << 40) ^ static_cast<quint64>(st.st_ino);
#else
    Q_UNUSED(open);
    return 0;
#endif
}

std::optional<qint64> cutBackTo(qint64 bytes, const Entry& entry) {
    // Example: oldCount 10, added 5, recordSize 100 give old 1000 and whole 1500. A file of 1200
    // bytes is cut to 1000; one of 1000 or 1600 bytes is left alone.
    const qint64 old = entry.oldCount * entry.recordSize;
    const qint64 whole = (entry.oldCount + entry.added) * entry.recordSize;
    if (bytes <= old || bytes > whole)
        return std::nullopt;
    return old;
}

void begin(const QString& recordFile, const QFile& open, const Entry& entry) {
    const QByteArray note = QStringLiteral("vestrano-append-1 %1 %2 %3 %4\n")
                                .arg(entry.oldCount)
                                .arg(entry.added)
                                .arg(entry.recordSize)
                                .arg(fileIdOf(open))
                                .toLatin1();
    // The save routine syncs the note before putting it in place; the folder makes the name last.
    if (!saveWholeFile(pathFor(recordFile), note))
        throw RecordFileError("cannot write journal");
    syncFolder(QFileInfo(recordFile).absolutePath());
}

void finish(const QString& recordFile) {
    if (!QFile::remove(pathFor(recordFile)))
        throw RecordFileError("cannot remove journal");
    syncFolder(QFileInfo(recordFile).absolutePath());
}

bool repairLocked(const QString& recordFile, QFile& open) {
    const QString journal = pathFor(recordFile);
    if (!QFileInfo::exists(journal))
        return false;
    const std::optional<Entry> entry = read(journal);
    // A note that cannot be read (or names a file since replaced) cuts nothing.
    if (entry && entry->fileId == fileIdOf(open)) {
        if (const auto length = cutBackTo(open.size(), *entry)) {
            if (!open.resize(*length))
                throw RecordFileError("cannot cut back");
#ifdef Q_OS_UNIX
            // The cut is made lasting before the note is removed; otherwise a power loss could
            // bring back the added records with no note left to cut them.
            if (::fdatasync(open.handle()) != 0)
                throw RecordFileError("sync failed");
#endif
        }
    }
    if (!QFile::remove(journal))
        throw RecordFileError("cannot remove journal");
    syncFolder(QFileInfo(recordFile).absolutePath());
    return true;
}

void repairFolder(const QString& dataDir) {
    const QDir dir(dataDir);
    const QStringList notes = dir.entryList({kPrefix + u'*' + kSuffix}, QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name);
    for (const QString& note : notes) {
        const QString recordFile = dir.filePath(
            note.mid(kPrefix.size(), note.size() - kPrefix.size() - kSuffix.size()));
        QFile file(recordFile);
        // ExistingOnly keeps a leftover note from creating an empty record file.
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered | QIODevice::ExistingOnly)) {
            QFile::remove(dir.filePath(note)); // the record file is gone: nothing to cut
            continue;
        }
        try {
            // A zero wait tries the lock once. FileBusyError is a RecordFileError, so a busy file
            // falls into the catch below and keeps its note.
            FileLock lock(file.handle(), FileLock::Mode::Exclusive, std::chrono::milliseconds(0));
            repairLocked(recordFile, file);
        } catch (const RecordFileError&) {
            // Busy (another copy is importing) or not repairable now: its next writer repairs it.
        }
    }
}

} // namespace append_journal
