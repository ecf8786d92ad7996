/*
 * Writes a zip archive from a list of items through libzip source callbacks, and reads one back.
 * writeArchive hands libzip one Source per item, either a file of the data folder or a content
 * object, plus an optional closing entry added last. libzip pulls the bytes from them during
 * zip_close. Each source fixes its length on first use, reads exactly that many bytes, hashes them
 * with SHA-256 and stores the size and hash through pointers into writeArchive's lists, which the
 * closing source then turns into its content. All sources share one reason string holding the
 * first failure in words. ArchiveReader opens with consistency checks, bounds the declared sizes,
 * keeps the manifest apart from the other entries, and streams any entry into a sink in 1 MiB
 * blocks.
 */
#include "backup/zip_archive.h"

#include "backup/backup_errors.h"
#include "records/file_lock.h"
#include "records/record_file.h"
#include "storage/record_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace backup {

namespace {

// The size of the single read buffer that readIndex allocates for each entry it reads.
constexpr qint64 kBlockBytes = 1 << 20;

// No data folder comes near this: a directory that claims more is damaged. It keeps every sum
// of sizes, and the progress counts that pass each byte several times, within a qint64.
constexpr zip_uint64_t kMostDeclaredBytes = std::numeric_limits<qint64>::max() / 4;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Pictures and documents that are compressed already are stored as they are: deflating them
// again costs time and gains nothing.
bool isCompressedAlready(const QString& name) {
    static const QStringList suffixes = {QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("zip"),  QStringLiteral("pdf"),  QStringLiteral("docx"),
                                         QStringLiteral("xlsx"), QStringLiteral("gif"),  QStringLiteral("7z")};
    // The suffix is what follows the last dot, lowercased, so "FOTO.JPG" and "a.tar.7z" are stored
    // as they are, while a name with no dot gets an empty suffix and is deflated.
    return suffixes.contains(QFileInfo(name).suffix().toLower());
}

// What every libzip source function of ours shares: its error, told in words at the first
// failure, and the commands besides reading.
struct Source {
    // One string shared by every source of an archive, so fail keeps only the earliest failure of
    // any of them.
    QString* reason = nullptr; // the first failure, in words the user can read
    bool* busy = nullptr;      // set when another copy held a record file for the whole wait
    // libzip reads this back through ZIP_SOURCE_ERROR; it is initialised and freed with the
    // object, and copying is deleted because libzip holds a pointer to the object.
    zip_error_t error{};

    Source() { zip_error_init(&error); }
    virtual ~Source() { zip_error_fini(&error); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Sets libzip's code with no system error and returns -1, so a handler can return its result
    // directly.
    zip_int64_t fail(int zipCode, const QString& why) {
        if (reason && reason->isEmpty())
            *reason = why;
        zip_error_set(&error, zipCode, 0);
        return -1;
    }

    virtual zip_int64_t handleData(void* data, zip_uint64_t len, zip_source_cmd_t cmd) = 0;

    zip_int64_t handle(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, len);
        // libzip owns the object once zip_source_function has succeeded, and this command is where
        // it is destroyed.
        case ZIP_SOURCE_FREE:
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The commands handled, ended by -1; every other command is refused in the default
            // branch.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_STAT:
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_READ:
        case ZIP_SOURCE_CLOSE:
            return handleData(data, len, cmd);
        default:
            zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    zip_int64_t stat(void* data, zip_uint64_t len, qint64 size, qint64 mtime) {
        // Yields null and sets the error when libzip's buffer is too small for a zip_stat_t.
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(size);
        st->mtime = mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }

    // The trampoline given to zip_source_function; `self` is the Source pointer passed with it.
    static zip_int64_t callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        return static_cast<Source*>(self)->handle(data, len, cmd);
    }
};

// One file of the data folder as a libzip source. Its length is fixed when libzip first asks
// (for record files, under the append lock) and exactly that many bytes are read; their
// SHA-256 is taken on the way.
struct FileSource : Source {
    Item item;
    Progress* progress = nullptr;
    // writtenSize and writtenHash point into writeArchive's lists; the hash stays empty unless
    // every measured byte was read.
    qint64* writtenSize = nullptr;
    QByteArray* writtenHash = nullptr;
    qint64 length = -1;
    QFile file;
    qint64 done = 0;
    QCryptographicHash hash{QCryptographicHash::Sha256};

    // Runs once, so STAT and OPEN see the same length, and a record file that grows afterwards is
    // read only up to it.
    bool measure() {
        if (length >= 0)
            return true;
        const QFileInfo info(item.path);
        if (!info.isFile()) {
            fail(ZIP_ER_OPEN, QStringLiteral("%1 non è un file leggibile").arg(shown(item.path)));
            return false;
        }
        if (item.recordSize > 0) {
            try {
                length = RecordFile::wholeRecordBytes(item.path, item.recordSize);
            } catch (const FileBusyError&) {
                // Kept apart from other failures so the caller can tell a file held by another
                // copy from a damaged one.
                if (busy)
                    *busy = true;
                fail(ZIP_ER_OPEN, QStringLiteral("un'altra copia del programma sta scrivendo in %1; riprovare tra poco")
                                      .arg(shown(item.path)));
                return false;
            } catch (const RecordFileError&) {
                fail(ZIP_ER_OPEN, QStringLiteral("impossibile leggere %1").arg(shown(item.path)));
                return false;
            }
        } else {
            length = info.size();
        }
        *writtenSize = length;
        if (length == 0) // libzip may never read an empty file
            *writtenHash = QCryptographicHash::hash({}, QCryptographicHash::Sha256);
        return true;
    }

    zip_int64_t handleData(void* data, zip_uint64_t len, zip_source_cmd_t cmd) override {
        switch (cmd) {
        case ZIP_SOURCE_STAT:
            if (!measure())
                return -1;
            // The entry's time is the file's last modification.
            return stat(data, len, length, QFileInfo(item.path).lastModified().toSecsSinceEpoch());
        case ZIP_SOURCE_OPEN:
            if (!measure())
                return -1;
            file.setFileName(item.path);
            if (!file.open(QIODevice::ReadOnly))
                return fail(ZIP_ER_OPEN,
                            QStringLiteral("impossibile leggere %1: %2").arg(shown(item.path), systemReason(errno)));
            // A record file only grows; any other file replaced meanwhile would come out mixed.
            if (item.recordSize == 0 ? file.size() != length : file.size() < length)
                return fail(ZIP_ER_READ, QStringLiteral("%1 è cambiato durante il backup").arg(shown(item.path)));
            // Resetting here means a second OPEN starts the count and the hash afresh instead of
            // adding to them.
            done = 0;
            hash.reset();
            return 0;
        case ZIP_SOURCE_READ: {
            // Checked before every block, so a closing program stops the archive within one read.
            if (progress && progress->abandoned)
                return fail(ZIP_ER_READ, QStringLiteral("backup interrotto alla chiusura del programma"));
            // Never more than is left of the measured length. Example: length 10, done 8, len
            // 65536 gives want 2; the next call gives 0, which ends the entry.
            const qint64 want = std::min<qint64>(static_cast<qint64>(len), length - done);
            qint64 got = 0;
            // QFile::read may return fewer bytes than asked; zero or less means the file ended
            // early or could not be read.
            while (got < want) {
                const qint64 n = file.read(static_cast<char*>(data) + got, want - got);
                if (n <= 0)
                    return fail(ZIP_ER_READ, QStringLiteral("lettura non riuscita di %1").arg(shown(item.path)));
                got += n;
            }
            hash.addData(QByteArrayView(static_cast<const char*>(data), got));
            done += got;
            if (progress)
                progress->done += got;
            return got;
        }
        default: // ZIP_SOURCE_CLOSE
            // An entry read only in part leaves its hash empty, which ClosingSource reports as not
            // written whole.
            if (done == length)
                *writtenHash = hash.result();
            file.close();
            return 0;
        }
    }
};

// An entry whose bytes come from elsewhere than a file (a database's stores), handled as a file is.
struct ContentSource : Source {
    Item item;
    Progress* progress = nullptr;
    qint64* writtenSize = nullptr;
    QByteArray* writtenHash = nullptr;
    qint64 length = -1;
    qint64 done = 0;
    QCryptographicHash hash{QCryptographicHash::Sha256};

    // Runs `step`, telling its failure in words; false when it failed.
    bool guarded(const std::function<void()>& step, int zipCode) {
        try {
            step();
            return true;
        } catch (const StorageError& e) {
            // A StorageError carries its own wording; a RecordFileError gets a generic one naming
            // the entry.
            fail(zipCode, e.reason());
        } catch (const RecordFileError&) {
            fail(zipCode, QStringLiteral("impossibile leggere %1").arg(item.entryName));
        }
        return false;
    }

    bool measure() {
        if (length >= 0)
            return true;
        if (!guarded([this] { length = item.content->size(); }, ZIP_ER_OPEN))
            return false;
        *writtenSize = length;
        if (length == 0)
            *writtenHash = QCryptographicHash::hash({}, QCryptographicHash::Sha256);
        return true;
    }

    zip_int64_t handleData(void* data, zip_uint64_t len, zip_source_cmd_t cmd) override {
        switch (cmd) {
        case ZIP_SOURCE_STAT:
            if (!measure())
                return -1;
            // Content has no modification time of its own, so the entry takes the current time.
            return stat(data, len, length, QDateTime::currentSecsSinceEpoch());
        case ZIP_SOURCE_OPEN:
            // Restarting on each OPEN makes a reopened content read again from its beginning.
            if (!measure() || !guarded([this] { item.content->restart(); }, ZIP_ER_OPEN))
                return -1;
            done = 0;
            hash.reset();
            return 0;
        case ZIP_SOURCE_READ: {
            if (progress && progress->abandoned)
                return fail(ZIP_ER_READ, QStringLiteral("backup interrotto alla chiusura del programma"));
            const qint64 want = std::min<qint64>(static_cast<qint64>(len), length - done);
            // The whole `want` is counted and hashed, so item.content->read must fill it
            // completely.
            if (!guarded([&] { item.content->read(static_cast<char*>(data), want); }, ZIP_ER_READ))
                return -1;
            hash.addData(QByteArrayView(static_cast<const char*>(data), want));
            done += want;
            if (progress)
                progress->done += want;
            return want;
        }
        default: // ZIP_SOURCE_CLOSE
            if (done == length)
                *writtenHash = hash.result();
            // Called on every CLOSE, whether the content was read to its end or not.
            item.content->release();
            return 0;
        }
    }
};

// The closing entry, made when libzip comes to it: by then every file before it has gone in,
// with its length and SHA-256 known.
struct ClosingSource : Source {
    const ClosingEntry* closing = nullptr;
    // These point at writeArchive's locals, which live until its zip_close returns.
    const QList<Item>* items = nullptr;
    const QList<qint64>* sizes = nullptr;
    const QList<QByteArray>* hashes = nullptr;
    QByteArray content;
    bool made = false;
    qint64 done = 0;

    // Built once. Every earlier item must have a non-empty hash, that is, it must have been read
    // to its end; otherwise the archive fails.
    bool make() {
        if (made)
            return true;
        QList<Entry> written;
        for (qsizetype i = 0; i < items->size(); ++i) {
            if ((*hashes)[i].isEmpty()) {
                fail(ZIP_ER_INTERNAL, QStringLiteral("%1 non è stato scritto per intero").arg((*items)[i].entryName));
                return false;
            }
            written.append({(*items)[i].entryName, (*sizes)[i], (*hashes)[i]});
        }
        content = closing->content(written);
        made = true;
        return true;
    }

    zip_int64_t handleData(void* data, zip_uint64_t len, zip_source_cmd_t cmd) override {
        switch (cmd) {
        case ZIP_SOURCE_STAT:
            if (!make())
                return -1;
            return stat(data, len, content.size(), QDateTime::currentSecsSinceEpoch());
        case ZIP_SOURCE_OPEN:
            done = 0;
            return make() ? 0 : -1;
        case ZIP_SOURCE_READ: {
            // Example: content of 300 bytes, done 256, len 256 gives n 44; the next call gives 0
            // and ends the entry.
            const qint64 n = std::min<qint64>(static_cast<qint64>(len), content.size() - done);
            std::memcpy(data, content.constData() + done, static_cast<size_t>(n));
            done += n;
            return n;
        }
        default: // ZIP_SOURCE_CLOSE
            return 0;
        }
    }
};

// Hands `source` to libzip as the archive's next entry; false (the archive discarded) when
// libzip refuses it.
bool addSource(zip_t* zip, Source* source, const QString& name, zip_int64_t& index, QString& error) {
    // When zip_source_function fails, libzip never took the object, so it is deleted here; once it
    // has succeeded, zip_source_free below reaches the FREE command instead.
    zip_source_t* zs = zip_source_function(zip, &Source::callback, source);
    if (!zs) {
        delete source;
        error = zipReason(zip_get_error(zip));
        // Discarding closes the archive without writing it, releasing the sources already added.
        zip_discard(zip);
        return false;
    }
    index = zip_file_add(zip, name.toUtf8().constData(), zs, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(zs);
        error = zipReason(zip_get_error(zip));
        zip_discard(zip);
        return false;
    }
    return true;
}

} // namespace

// Nothing is read when the sources are added; every item is read inside zip_close, and `written`
// is filled only after that succeeds.
bool writeArchive(const QString& path, const QList<Item>& items, Progress* progress, QList<Entry>* written,
                  QString& error, const ClosingEntry* closing, bool* busy) {
    int code = 0;
    // ZIP_TRUNCATE makes the archive replace whatever file is already at `path`.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        error = zipReason(code, errno);
        return false;
    }
    QString reason;
    // Both lists are sized before any source takes pointers into them, and they never grow
    // afterwards, so those pointers stay valid.
    QList<qint64> sizes(items.size(), 0);
    QList<QByteArray> hashes(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        Source* source = nullptr;
        if (items[i].content) {
            auto* content = new ContentSource;
            content->item = items[i];
            content->progress = progress;
            content->writtenSize = &sizes[i];
            content->writtenHash = &hashes[i];
            source = content;
        } else {
            auto* file = new FileSource;
            file->item = items[i];
            file->progress = progress;
            // Only file sources report a busy record file; content sources leave `busy` alone.
            file->busy = busy;
            file->writtenSize = &sizes[i];
            file->writtenHash = &hashes[i];
            source = file;
        }
        source->reason = &reason;
        zip_int64_t index = 0;
        if (!addSource(zip, source, items[i].entryName, index, error))
            return false;
        // The compression method is set by the index libzip has just assigned to the entry.
        if (isCompressedAlready(items[i].entryName))
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // Added after all the items, so libzip comes to it only once they have all been read.
    if (closing) {
        auto* source = new ClosingSource;
        source->closing = closing;
        source->items = &items;
        source->sizes = &sizes;
        source->hashes = &hashes;
        source->reason = &reason;
        zip_int64_t index = 0;
        if (!addSource(zip, source, closing->name, index, error))
            return false;
    }
    if (zip_close(zip) != 0) {
        // The first failure in words, when a source gave one, is told in place of libzip's generic
        // code.
        error = reason.isEmpty() ? zipReason(zip_get_error(zip)) : reason;
        zip_discard(zip);
        return false;
    }
    if (written) {
        written->clear();
        for (qsizetype i = 0; i < items.size(); ++i)
            written->append({items[i].entryName, sizes[i], hashes[i]});
    }
    return true;
}

ArchiveReader::ArchiveReader(const QString& path) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's structure while opening it. On failure the
    // reader stays without a zip handle and m_error says why.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip) {
        m_error = zipReason(code, errno);
        return;
    }
    // Leaves the reader as if opening had failed: no handle, no entries, no manifest.
    const auto refuse = [this](const QString& why) {
        m_error = why;
        zip_discard(m_zip);
        m_zip = nullptr;
        m_entries.clear();
        m_zipIndexes.clear();
        m_manifestIndex = -1;
    };
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    zip_uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            refuse(zipReason(zip_get_error(m_zip)));
            return;
        }
        // Compared as limit minus sum, so the running sum can never overflow; declared stays at or
        // below the limit, so the subtraction never wraps either. Example: declared at limit−10
        // refuses an entry of 11 bytes.
        if (st.size > kMostDeclaredBytes - declared) {
            refuse(QStringLiteral("dati danneggiati (dimensioni impossibili)"));
            return;
        }
        declared += st.size;
        const QString name = QString::fromUtf8(st.name);
        // Only the first entry with the manifest's name is set apart; any later one is listed as
        // an ordinary entry.
        if (name == QLatin1String(kManifestName) && m_manifestIndex < 0) {
            m_manifestIndex = i;
            m_manifestSize = static_cast<qint64>(st.size);
            continue;
        }
        // The CRC is 0 when libzip does not report one; m_zipIndexes runs parallel to m_entries
        // and skips the manifest.
        m_entries.append(
            {name, static_cast<qint64>(st.size), {}, (st.valid & ZIP_STAT_CRC) ? static_cast<quint32>(st.crc) : 0});
        m_zipIndexes.append(i);
    }
}

ArchiveReader::~ArchiveReader() {
    if (m_zip)
        zip_discard(m_zip);
}

bool ArchiveReader::read(int index, const std::function<bool(QByteArrayView, QString&)>& sink, QString& error,
                         Progress* progress) {
    // `index` is a position in m_entries, mapped here to libzip's own index.
    return readIndex(m_zipIndexes[index], m_entries[index].size, sink, error, progress);
}

bool ArchiveReader::readManifest(QByteArray& text, QString& error) {
    // A manifest lists a few hundred bytes per file: anything longer is not one of ours.
    constexpr qint64 kLongest = 64 << 20;
    text.clear();
    // A missing manifest and an oversized one (over 64 MiB) fail with the same message.
    if (m_manifestIndex < 0 || m_manifestSize > kLongest) {
        error = QStringLiteral("l'elenco di controllo dei file non si legge");
        return false;
    }
    return readIndex(
        m_manifestIndex, m_manifestSize,
        [&text](QByteArrayView block, QString&) {
            text.append(block);
            return true;
        },
        error, nullptr);
}

bool ArchiveReader::readIndex(qint64 zipIndex, qint64 size, const std::function<bool(QByteArrayView, QString&)>& sink,
                              QString& error, Progress* progress) {
    zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(zipIndex), 0);
    if (!file) {
        error = zipReason(zip_get_error(m_zip));
        return false;
    }
    QByteArray block(kBlockBytes, Qt::Uninitialized);
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        // libzip checks the CRC when the end of the entry is read.
        const zip_int64_t n = zip_fread(file, block.data(), static_cast<zip_uint64_t>(block.size()));
        if (n < 0) {
            error = zipReason(zip_file_get_error(file));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += n;
        // Bytes are counted before the abandon check, so progress includes the block that
        // triggered the stop.
        if (progress)
            progress->done += n;
        if (progress && progress->abandoned) {
            error = QStringLiteral("backup interrotto alla chiusura del programma");
            ok = false;
            break;
        }
        if (!sink(QByteArrayView(block.constData(), n), error)) {
            ok = false;
            break;
        }
    }
    zip_fclose(file);
    // Checked only when nothing else failed: an entry shorter or longer than its declared size
    // counts as damaged.
    if (ok && total != size) {
        error = QStringLiteral("dati danneggiati (lunghezza diversa)");
        ok = false;
    }
    return ok;
}

// Reads every entry into a sink that keeps nothing, so that libzip's CRC check runs at each
// entry's end. It stops at the first failure, prefixing the error with the entry's name.
bool ArchiveReader::verifyAll(QString& error, Progress* progress) {
    const auto discard = [](QByteArrayView, QString&) { return true; };
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (!read(static_cast<int>(i), discard, error, progress)) {
            error = QStringLiteral("%1: %2").arg(m_entries[i].name, error);
            return false;
        }
    return true;
}

} // namespace backup
