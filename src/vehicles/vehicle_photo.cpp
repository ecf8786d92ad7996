#include "vehicles/vehicle_photo.h"

#include "records/text_rules.h"
#include "records/whole_file_save.h"
#include "storage/file_storage.h"
#include "storage/regular_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <optional>

namespace vehicle_photo {

namespace {

// Qt's default refuses pictures above 128 MB decoded; the pixel cap needs 400.
constexpr int kAllocationLimitMB = 512;

bool startsAsJpeg(QIODevice& file) {
    const QByteArray head = file.peek(2);
    return head == QByteArrayLiteral("\xFF\xD8");
}

// libjpeg decodes a cut-off file into a half-grey picture without failing; a complete JPEG
// has its end marker after the last scan header. Looked for from the end, so a whole photo
// costs one small read.
bool jpegIsComplete(QIODevice& file) {
    constexpr qint64 kBlock = 64 * 1024;
    qint64 end = file.size();
    QByteArray carried; // the first byte of the block read before, for a marker split in two
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - kBlock);
        if (!file.seek(start))
            return false;
        QByteArray block = file.read(end - start);
        if (block.size() != end - start)
            return false;
        block += carried;
        for (qsizetype i = block.size() - 2; i >= 0; --i) {
            if (static_cast<uchar>(block[i]) != 0xFF)
                continue;
            const auto marker = static_cast<uchar>(block[i + 1]);
            if (marker == 0xD9)
                return true;
            if (marker == 0xDA)
                return false;
        }
        carried = block.left(1);
        end = start;
    }
    return false;
}

// Encoded in memory first: the encoders do not check every write they make, the save routine
// and the stores do.
std::optional<QByteArray> encode(const QImage& picture, const QByteArray& encoding, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::optional<QByteArray>();
    };
    if (picture.isNull())
        return fail(QStringLiteral("nessuna immagine da salvare"));
    if (!QImageWriter::supportedImageFormats().contains(encoding))
        return fail(QStringLiteral("formato di immagine \"%1\" non supportato").arg(QString::fromLatin1(encoding)));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, encoding);
    if (!writer.write(picture))
        return fail(QStringLiteral("impossibile codificare l'immagine"));
    return encoded;
}

QImage decode(QIODevice& file) {
    if (file.size() <= 0)
        return {};
    if (startsAsJpeg(file) && (!jpegIsComplete(file) || !file.seek(0)))
        return {};
    if (QImageReader::allocationLimit() < kAllocationLimitMB)
        QImageReader::setAllocationLimit(kAllocationLimitMB);
    QImageReader reader(&file);
    reader.setAutoTransform(true); // camera photos come out upright
    // A bitmap header can announce any size in a few bytes.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    return reader.read();
}

} // namespace

QString folderIn(const QString& programDir) {
    return programDir + QLatin1String(kFolder);
}

QString nameFor(const QString& position) {
    return QStringLiteral("Scheda_Veicolo_") + text::trimmed(position) + QStringLiteral(".jpg");
}

QString pathFor(const QString& programDir, const QString& position) {
    return folderIn(programDir) + u'/' + nameFor(position);
}

QImage read(const QString& path) {
    QFile file;
    if (!openRegularFile(path, kMaxFileBytes, file))
        return {};
    return decode(file);
}

bool write(const QImage& picture, const QString& path, const QByteArray& format, QString* error) {
    const std::optional<QByteArray> encoded = encode(
        picture, format.isEmpty() ? QFileInfo(path).suffix().toLower().toLatin1() : format, error);
    return encoded && saveWholeFile(path, *encoded, error);
}

QImage readCard(BlobStore& photos, const QString& position) {
    if (text::isBlank(position))
        return {};
    try {
        const std::unique_ptr<QIODevice> file = photos.open(nameFor(position), kMaxFileBytes);
        return file ? decode(*file) : QImage();
    } catch (const StorageError&) {
        return {};
    }
}

QImage loadCard(BlobStore& photos, const QString& position) {
    if (text::isBlank(position) || !photos.prepare())
        return {};
    return readCard(photos, position);
}

bool saveCard(BlobStore& photos, const QString& position, const QImage& picture, QString* error) {
    if (text::isBlank(position) || !photos.prepare(error))
        return false;
    const std::optional<QByteArray> encoded = encode(picture, "jpeg", error);
    return encoded && photos.write(nameFor(position), *encoded, error);
}

QImage loadCard(const QString& programDir, const QString& position) {
    FolderBlobStore photos(folderIn(programDir));
    return loadCard(photos, position);
}

bool saveCard(const QString& programDir, const QString& position, const QImage& picture, QString* error) {
    FolderBlobStore photos(folderIn(programDir));
    return saveCard(photos, position, picture, error);
}

} // namespace vehicle_photo
