/*
 * Restores a data folder from a backup archive or from a safety folder left by an earlier restore.
 * restoreBackup first deals with any interrupted restore, then checks the source and hands it to
 * restoreFrom as a RestoreSource. restoreFrom locks the folder's record files, then stages each
 * entry that differs into the staging folder. Unchanged files are linked or copied into the safety
 * work folder. All these steps form a SwapPlan, with files absent from the backup added as
 * removals. The RestoreJournal commits the plan, carries it out, and undoes it on failure or
 * leaves it for the next start. Older safety folders are then rotated.
 */
#include "backup/restore_job.h"

#include "backup/backup_manifest.h"

#include "backup/backup_errors.h"
#include "backup/backup_folder.h"
#include "backup/restore_journal.h"
#include "records/file_lock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <memory>
#include <vector>

namespace backup {

namespace {

QString shown(const QString& path) {
    // Paths in messages use the platform's separators.
    return QDir::toNativeSeparators(path);
}

// The record files held locked for the whole restore: another copy's save waits, then is told
// the folder is busy; it is never told "saved" for a file about to be replaced.
class RecordLocks {
public:
    // The file is opened read-write, unbuffered, and kept open: the FileLock points at the QFile,
    // which must live as long as the lock.
    void take(const QString& path) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            throw RecordFileError("cannot open");
        m_locks.push_back(std::make_unique<FileLock>(file.get()));
        m_files.push_back(std::move(file));
    }
    // Locks are released before the files they were taken on close.
    ~RecordLocks() { m_locks.clear(); }

private:
    std::vector<std::unique_ptr<QFile>> m_files;
    std::vector<std::unique_ptr<FileLock>> m_locks;
};

// Whether the file at `path` holds exactly the entry's bytes, without extracting it.
bool sameAsEntry(const QString& path, const Entry& entry, Progress* progress) {
    // Symlinks and files of another length never match, and the length is checked before any byte
    // is read.
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() != entry.size)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A CRC-32 over the whole file, read in 1 MiB blocks, is compared with the CRC stored in the
    // archive; a matching CRC and length count as the same bytes.
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.constData()), static_cast<uInt>(n));
        total += n;
        if (progress)
            progress->done += n;
    }
    // The running total also catches a file whose length changed after it was checked.
    return total == entry.size && static_cast<quint32>(crc) == entry.crc;
}

// Extracts one entry under our short name; synced later with everything else at once.
bool extract(ArchiveReader& archive, int index, const QString& to, Progress* progress, QString& error) {
    // O_TRUNC overwrites a staged file left from an earlier attempt. Mode 0666 is still reduced by
    // the umask, and nothing is synced here.
    const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = systemReason(errno);
        return false;
    }
    bool ok = archive.read(
        index,
        [fd](QByteArrayView block, QString& e) {
            const char* data = block.data();
            qsizetype left = block.size();
            while (left > 0) {
                const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
                // An interrupted write is retried. A write returning 0 is reported as a full disk,
                // and a short write carries on with what is left.
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    e = systemReason(n < 0 ? errno : ENOSPC);
                    return false;
                }
                data += n;
                left -= n;
            }
            return true;
        },
        error, progress);
    // A failing close is reported only when the read succeeded, so the first error is the one
    // kept.
    if (::close(fd) != 0 && ok) {
        error = systemReason(errno);
        ok = false;
    }
    return ok;
}

// Appends _2, _3 and so on to the name built from now until nothing in the Backup folder has it:
// if base and base_2 both exist, base_3 is used.
QString freeSafetyName(const QString& programDir, const QDateTime& now) {
    const QString base = safetyFolderNameFor(now);
    QString name = base;
    for (int n = 2; QFileInfo::exists(QDir(folderIn(programDir)).filePath(name)); ++n)
        name = base + u'_' + QString::number(n);
    return name;
}

// An unchanged file still belongs in the safety folder. A second name costs nothing, but only a
// whole-file write always makes a new file: a record file is written in place, so the safety
// folder gets its own copy of it.
bool keepAlso(const QString& file, const QString& aside, bool writtenInPlace) {
    // Parent folders are made first, for entries under a subfolder. A hard link is tried only for
    // files not written in place; otherwise, or when linking fails, the file is copied.
    QDir().mkpath(QFileInfo(aside).absolutePath());
    return (!writtenInPlace &&
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) == 0) ||
           QFile::copy(file, aside);
}

// Where the restored files come from: a backup archive, or a safety folder an earlier restore
// left in Backup. Either way the source itself is only read.
class RestoreSource {
public:
    virtual ~RestoreSource() = default;
    virtual const QList<Entry>& entries() const = 0;
    // Whether the file at `path` already holds the bytes of entry `index`.
    virtual bool sameAs(const QString& path, int index, Progress* progress) = 0;
    // Writes entry `index` to `to`, a new file of ours.
    virtual bool stage(int index, const QString& to, Progress* progress, QString& error) = 0;
};

class ArchiveSource : public RestoreSource {
public:
    explicit ArchiveSource(const QString& path) : m_archive(path) {}
    ArchiveReader& archive() { return m_archive; }
    const QList<Entry>& entries() const override { return m_archive.entries(); }
    bool sameAs(const QString& path, int index, Progress* progress) override {
        return sameAsEntry(path, m_archive.entries()[index], progress);
    }
    bool stage(int index, const QString& to, Progress* progress, QString& error) override {
        return extract(m_archive, index, to, progress, error);
    }

private:
    ArchiveReader m_archive; // kept open to the end, whatever happens to the file meanwhile
};

// Only a regular, non-symlink `a` of the same size as `b` can match. Blocks of 1 MiB are compared
// until both ends are reached, and a read error counts as a mismatch.
bool sameBytes(const QString& a, const QString& b, Progress* progress) {
    const QFileInfo infoA(a);
    const QFileInfo infoB(b);
    if (!infoA.isFile() || infoA.isSymLink() || infoA.size() != infoB.size())
        return false;
    QFile fileA(a);
    QFile fileB(b);
    if (!fileA.open(QIODevice::ReadOnly) || !fileB.open(QIODevice::ReadOnly))
        return false;
    for (;;) {
        const QByteArray blockA = fileA.read(1 << 20);
        const QByteArray blockB = fileB.read(1 << 20);
        if (blockA != blockB)
            return false;
        if (blockA.isEmpty())
            return fileA.error() == QFileDevice::NoError && fileB.error() == QFileDevice::NoError;
        if (progress)
            progress->done += blockA.size();
    }
}

class FolderSource : public RestoreSource {
public:
    // The entries come from readSafetyFolder and carry names relative to `folder`.
    FolderSource(const QString& folder, const QList<Entry>& entries) : m_folder(folder), m_entries(entries) {}
    const QList<Entry>& entries() const override { return m_entries; }
    bool sameAs(const QString& path, int index, Progress* progress) override {
        return sameBytes(path, fileOf(index), progress);
    }
    // A copy, never a second name: the swap moves the staged file into the data folder, whose
    // record files are written in place, and the folder restored from must stay as it is.
    bool stage(int index, const QString& to, Progress* progress, QString& error) override {
        // QFile::copy does not overwrite an existing file, so a leftover staged file is removed
        // first.
        QFile::remove(to);
        if (!QFile::copy(fileOf(index), to)) {
            error = QStringLiteral("impossibile copiare %1").arg(shown(fileOf(index)));
            return false;
        }
        // The copy reports no progress of its own, so the whole entry size is counted at once.
        if (progress)
            progress->done += m_entries[index].size;
        return true;
    }

private:
    QString fileOf(int index) const { return m_folder + u'/' + m_entries[index].name; }
    QString m_folder;
    QList<Entry> m_entries;
};

// Refuses an empty source, names that cannot be restored, repeated names, and record files that do
// not hold whole records. For example, a 130-byte file of 64-byte records leaves 2 over and is
// refused, while names with no record size are not size-checked.
bool checkEntries(const QList<Entry>& entries, const QString& emptyText, const QString& source, QString& error) {
    if (entries.isEmpty()) {
        error = emptyText;
        return false;
    }
    QSet<QString> seen;
    for (const Entry& entry : entries) {
        if (!isRestorableName(entry.name) || seen.contains(entry.name)) {
            error = QStringLiteral("%1 contiene un file non previsto: %2").arg(source, entry.name);
            return false;
        }
        seen.insert(entry.name);
        const int recordSize = recordSizeOf(entry.name);
        if (recordSize > 0 && entry.size % recordSize != 0) {
            error = QStringLiteral("%1 non contiene un numero intero di schede").arg(entry.name);
            return false;
        }
    }
    return true;
}

Outcome restoreFrom(const QString& programDir, RestoreSource& source, const QString& sourcePath, const QDateTime& now,
                    Progress* progress);

} // namespace

bool isSafetyFolder(const QString& path) {
    // cleanPath drops a trailing slash, so "Backup/x/" still gives "x" as the name to check.
    const QFileInfo info(QDir::cleanPath(path));
    return info.isDir() && takenAtOfSafetyFolder(info.fileName()).has_value();
}

bool readSafetyFolder(const QString& folder, QList<Entry>& entries, QString& error) {
    entries.clear();
    const QDir root(folder);
    // Hidden and system files and subfolders are included, so nothing the folder holds escapes the
    // checks below.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = root.relativeFilePath(path);
        // Symlinks and anything that is not a regular file make the whole folder unusable.
        if (info.isSymLink() || !info.isFile()) {
            error = QStringLiteral("la cartella contiene un file non previsto: %1").arg(name);
            return false;
        }
        // Only the name relative to the folder and the size are known here.
        entries.append({name, info.size(), {}, 0});
    }
    return checkEntries(entries, QStringLiteral("la cartella è vuota"), QStringLiteral("la cartella"), error);
}

QString safetyFolderVerdict(const QString& folder, bool& sound) {
    QList<Entry> entries;
    QString problem;
    // sound reports the result; the returned text is the message for the user in either case.
    sound = readSafetyFolder(folder, entries, problem);
    const QString name = QFileInfo(folder).fileName();
    if (!sound)
        return QStringLiteral("La cartella %1 è danneggiata: %2.").arg(name, problem);
    return QStringLiteral("La cartella %1 è integra: %2 e ogni file di schede contiene schede intere.")
        .arg(name, entries.size() == 1 ? QStringLiteral("1 file controllato")
                                       : QStringLiteral("%1 file controllati").arg(entries.size()));
}

bool checkRestorable(const ArchiveReader& archive, QString& error) {
    // An archive that failed to open reports the reader's own error.
    if (!archive.isOpen()) {
        error = archive.error();
        return false;
    }
    return checkEntries(archive.entries(), QStringLiteral("l'archivio è vuoto"), QStringLiteral("l'archivio"), error);
}

Outcome restoreBackup(const QString& programDir, const QString& archivePath, const QDateTime& now, Progress* progress) {
    Outcome out;
    // Any leftover from an interrupted restore is dealt with first; if that reports a problem,
    // nothing else runs.
    if (const std::optional<QString> why = repairInterruptedRestore(programDir)) {
        out.error = *why;
        return out;
    }
    if (isSafetyFolder(archivePath)) {
        QList<Entry> entries;
        if (!readSafetyFolder(archivePath, entries, out.error))
            return out;
        // The absolute path is used, so the rotation at the end can recognise the source folder
        // and spare it.
        const QString path = QFileInfo(QDir::cleanPath(archivePath)).absoluteFilePath();
        FolderSource folder(path, entries);
        return restoreFrom(programDir, folder, path, now, progress);
    }
    ArchiveSource source(archivePath);
    if (!checkRestorable(source.archive(), out.error))
        return out;
    // Read through and compared with its manifest before anything is touched.
    if (const std::optional<QString> why = verifyArchive(archivePath, progress)) {
        out.error = *why;
        return out;
    }
    return restoreFrom(programDir, source, archivePath, now, progress);
}

namespace {

// The journal and the record-file locks are taken before anything is compared. The locks are held
// until return, so no other copy's save lands between the comparison and the swap.
Outcome restoreFrom(const QString& programDir, RestoreSource& source, const QString& sourcePath, const QDateTime& now,
                    Progress* progress) {
    Outcome out;

    std::unique_ptr<RestoreJournal> journal;
    RecordLocks locks;
    QString problem;
    QList<Item> current;
    try {
        journal = std::make_unique<RestoreJournal>(programDir);
        current = itemsIn(programDir, &problem);
        for (const Item& item : current)
            if (item.recordSize > 0)
                locks.take(item.path);
    } catch (const FileBusyError&) {
        out.error = QStringLiteral("un'altra copia del programma sta scrivendo nella cartella dei dati; riprovare "
                                   "tra poco");
        return out;
    } catch (const RecordFileError&) {
        out.error = QStringLiteral("impossibile accedere ai file della cartella dei dati");
        return out;
    }
    // itemsIn reports a problem without throwing, and it stops the restore before any file is
    // touched.
    if (!problem.isEmpty()) {
        out.error = problem;
        return out;
    }

    // Every failure before the plan is carried out clears the journal, so nothing is replayed at
    // the next start.
    const auto fail = [&](const QString& why) {
        journal->clear();
        out.ok = false;
        out.error = why;
        return out;
    };
    const QString staging = stagingFolderIn(programDir);
    const QString work = safetyWorkFolderIn(programDir);
    // Leftovers of an earlier attempt are cleared before the folders are made anew.
    QDir(staging).removeRecursively();
    QDir(work).removeRecursively();
    if (!QDir().mkpath(staging) || !QDir().mkpath(work))
        return fail(QStringLiteral("impossibile creare i file temporanei del ripristino"));

    if (progress) {
        // The total is every entry's size. Comparing an entry or staging it adds its bytes to
        // done.
        qint64 total = 0;
        for (const Entry& entry : source.entries())
            total += entry.size;
        progress->done = 0;
        progress->total = total;
    }

    SwapPlan plan;
    // The safety folder's name is chosen before staging, since it goes into the plan the journal
    // commits.
    plan.safetyName = freeSafetyName(programDir, now);
    QHash<QString, const Item*> byName;
    for (const Item& item : current)
        byName.insert(item.entryName, &item);
    for (qsizetype i = 0; i < source.entries().size(); ++i) {
        const Entry& entry = source.entries()[i];
        const QString target = pathOf(programDir, entry.name);
        const QFileInfo info(target);
        if (info.isDir() && !info.isSymLink())
            return fail(QStringLiteral("impossibile sostituire %1: %2").arg(shown(target), systemReason(EISDIR)));
        // Taking the entry out of byName leaves in the map only current files that the source
        // lacks.
        const Item* kept = byName.take(entry.name);
        // Unchanged since the backup: stays where it is.
        if (kept && source.sameAs(target, static_cast<int>(i), progress)) {
            if (!keepAlso(target, work + u'/' + entry.name, kept->recordSize > 0))
                return fail(QStringLiteral("impossibile preparare la copia di sicurezza di %1").arg(shown(target)));
            continue;
        }
        QString why;
        // Staged under a name built from the entry's index, which the plan step records.
        if (!source.stage(static_cast<int>(i), stagedFile(programDir, static_cast<int>(i)), progress, why))
            return fail(QStringLiteral("%1: %2").arg(entry.name, why));
        // The third field is true when the target exists; isSymLink covers a link whose target is
        // gone.
        plan.steps.append({entry.name, static_cast<int>(i), info.exists() || info.isSymLink()});
    }
    // Files that came after the backup: the restored folder does not hold them, the safety folder does.
    for (const Item& item : current)
        if (byName.contains(item.entryName))
            plan.steps.append({item.entryName, -1, true});

    QString why;
    // A failed commit changes nothing in the data folder.
    if (!journal->commit(plan, why))
        return fail(why);
    if (!journal->finish(plan, why)) {
        // When carrying out the plan fails, it is undone. If undoing fails too, the journal stays
        // for the next start, dataChanged is set and the safety folder's path is given.
        const bool undone = journal->undo(plan);
        out.error = why;
        out.dataChanged = !undone;
        if (undone) {
            journal->clear();
        } else {
            out.error += QStringLiteral("; il ripristino verrà completato al prossimo avvio del programma");
            out.path = QDir(folderIn(programDir)).filePath(plan.safetyName);
        }
        return out;
    }
    journal->clear();
    out.ok = true;
    out.path = QDir(folderIn(programDir)).filePath(plan.safetyName);
    // Rotation spares the new safety folder and the source restored from.
    rotateSafetyFolders(programDir, {out.path, sourcePath});
    return out;
}

} // namespace

} // namespace backup
