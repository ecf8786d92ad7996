/*
 * Gives BlobStore default open() and writeFrom() built on the store's own read() and write(). Both
 * hold the whole content in memory, so they are bounded by `maxBytes`.
 */
#include "storage/blob_store.h"

#include "storage/regular_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<QIODevice> BlobStore::open(const QString& name, qint64 maxBytes) {
    std::optional<QByteArray> bytes = read(name, maxBytes);
    if (!bytes)
        return nullptr;
    // The bytes are wrapped in a read-only buffer; the caller owns the device.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(*bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

bool BlobStore::writeFrom(const QString& name, const QString& sourcePath, qint64 maxBytes, QString* reason) {
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    QFile source;
    if (!openRegularFile(sourcePath, maxBytes, source))
        return fail(QFileInfo(sourcePath).isFile() ? QStringLiteral("il file è troppo grande o non si può leggere")
                                                   : QStringLiteral("non è un file che si possa leggere"));
    // Reading one byte past the limit makes an oversized file show up as too large instead of
    // being cut short without notice.
    const QByteArray content = source.read(maxBytes + 1);
    // Comparing with the file size also catches a short read, for instance a file that shrank
    // after it was opened.
    if (source.error() != QFileDevice::NoError || content.size() != source.size() || content.size() > maxBytes)
        return fail(QStringLiteral("il file non si può leggere per intero"));
    return write(name, content, reason);
}
