/*
 * Writes whole files through QSaveFile, so the target is replaced only once the new content is
 * complete and on disk. The content goes to a temporary file, which is written by a callback,
 * checked, flushed, fsynced and then committed; finally the folder is synced so that the rename
 * lasts too. Every failure returns false with an Italian reason in the optional error
 * out-parameter and cancels the temporary, leaving the target as it was. The byte-array form and
 * the file copy both write through writeAll.
 */
#include "records/whole_file_save.h"

#include "records/system_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads errno at the moment it is called, so it must run straight after the failing system call,
// before anything else can overwrite errno.
QString systemError() {
    return system_errors::reason(errno);
}

// The rename is only durable once the folder entry is on disk too.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // A folder that cannot be opened or synced is passed over: the file is already committed, so
    // the save still reports success.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// Loops because a write may take fewer bytes than it was given. For example, with 10 bytes, a
// first write that takes 6 leaves the second write to send the last 4 from offset 6. A return of 0
// or -1 stops the loop and puts the device's reason into error.
bool writeAll(QIODevice& device, QByteArrayView data, QString& error) {
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = device.write(data.data() + done, data.size() - done);
        if (n <= 0) {
            error = system_errors::reason(device);
            return false;
        }
        done += n;
    }
    return true;
}

// The fail lambda leaves error untouched when it is null and turns an empty reason into the
// generic write-error phrase, so a failure always carries some text.
bool saveWholeFile(const QString& path, const std::function<bool(QIODevice&, QString& error)>& write, QString* error) {
    QString why;
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("errore di scrittura") : reason;
        return false;
    };
    const QFileInfo target(path);
    // A folder or other non-file at the target is refused before QSaveFile is tried. A target that
    // does not exist yet is fine.
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("%1 non è un file").arg(QDir::toNativeSeparators(path)));

    QSaveFile file(path);
    // Unbuffered, so a failing write is seen by the writer, not lost in a last flush that
    // commit() would not check.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(system_errors::reason(file));
    // The callback's own reason comes first, since it may name a failure in reading the source
    // rather than in the writing.
    if (!write(file, why)) {
        file.cancelWriting();
        return fail(why.isEmpty() ? system_errors::reason(file) : why);
    }
    // Catches an error that the device recorded but the callback ignored while still returning
    // true.
    if (file.error() != QFileDevice::NoError) {
        why = system_errors::reason(file);
        file.cancelWriting();
        return fail(why);
    }
    // The flush and the fsync both come before the commit, so the rename never points at data that
    // has not reached the disk. When Qt recorded no error, the failure came from fsync, so errno
    // gives the reason.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        why = file.error() != QFileDevice::NoError ? system_errors::reason(file) : systemError();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(system_errors::reason(file));
    syncFolderOf(path);
    return true;
}

bool saveWholeFile(const QString& path, const QByteArray& content, QString* error) {
    return saveWholeFile(
        path, [&content](QIODevice& out, QString& why) { return writeAll(out, content, why); }, error);
}

// Copies a file through saveWholeFile, so the target is either the full copy or left as it was. A
// source that is not a regular file is refused with its native path in the message.
bool copyWholeFile(const QString& source, const QString& target, QString* error) {
    const QFileInfo from(source);
    if (!from.isFile()) {
        if (error)
            *error = QStringLiteral("%1 non è un file leggibile").arg(QDir::toNativeSeparators(source));
        return false;
    }
    // Both paths are resolved through links, so a target that is a link to the source also counts
    // as the same file and is left alone.
    if (from.canonicalFilePath() == QFileInfo(target).canonicalFilePath() && from.exists())
        return true; // copying a file onto itself would truncate it first
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = system_errors::reason(in);
        return false;
    }
    return saveWholeFile(
        target,
        [&in](QIODevice& out, QString& why) {
            // One 1 MiB buffer is reused for the whole copy. A read of 0 ends the copy with
            // success, and a negative read fails with the source's reason.
            QByteArray block(1 << 20, Qt::Uninitialized);
            for (;;) {
                const qint64 n = in.read(block.data(), block.size());
                if (n < 0) {
                    why = system_errors::reason(in);
                    return false;
                }
                if (n == 0)
                    return true;
                if (!writeAll(out, QByteArrayView(block.constData(), n), why))
                    return false;
            }
        },
        error);
}
