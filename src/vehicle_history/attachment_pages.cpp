/*
 * Turns an attached document into images to print: a PDF rendered page by page, a picture read as
 * one page. The file's kind is chosen by its suffix. Every failure comes back as a `Pages` with
 * empty `pages` and an Italian `problem`, built by `failure`. A document comes either from a path
 * or from a BlobStore. The store's local file is preferred when it has one; otherwise the bytes
 * are fetched and decoded from memory. Size bounds on the file, the page count and the pixels keep
 * a bogus document from exhausting memory.
 */
#include "vehicle_history/attachment_pages.h"

#include "storage/blob_store.h"
#include "storage/record_store.h"
#include "vehicles/attachment_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <poppler-qt6.h>

#include <memory>

namespace attachment_pages {

namespace {

// A ceiling on the pixels of one drawn page or picture: 100 million, e.g. a 10000 x 10000 image.
constexpr qint64 kMaxPixels = 100'000'000;

// The library reports a damaged file on standard error too; the reader hears it from us.
void quietLibrary() {
    // A static local initialised by a lambda runs only once, even with calls from several threads,
    // so the handler is installed a single time.
    static const bool once = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(once);
}

// Shared by both `read` overloads for any suffix that is neither PDF nor picture.
const QString kNotPages = QStringLiteral("solo i file PDF e le immagini si aggiungono come pagine");

// A failure carries no pages and a `totalPages` of 0.
Pages failure(const QString& problem) {
    Pages p;
    p.problem = problem;
    return p;
}

// Takes the result of a Poppler load. A null document means the load failed. The checks run in
// order: unreadable, locked, no pages. Then each page is rendered up to `kMaxPages`, and the first
// bad page stops the whole document.
Pages readPdf(const std::unique_ptr<Poppler::Document>& document) {
    if (!document)
        return failure(QStringLiteral("il file PDF è danneggiato o non si può leggere"));
    if (document->isLocked())
        return failure(QStringLiteral("il file PDF è protetto da password"));
    // The hints must be set before any page is rendered to apply to it.
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    Pages result;
    // Keeps the document's full count, so a caller can tell that, e.g., 80 pages were cut to 50
    // drawn.
    result.totalPages = document->numPages();
    if (result.totalPages <= 0)
        return failure(QStringLiteral("il file PDF non ha pagine"));
    for (int i = 0; i < std::min(result.totalPages, kMaxPages); ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        // Page size is in points, 72 per inch. At 150 dpi an A4 page of 595 x 842 points comes to
        // about 1240 x 1754, around 2.2 million pixels, far below the ceiling.
        const QSizeF points = page ? page->pageSizeF() : QSizeF();
        // A page of absurd size would be drawn as an absurd picture.
        if (!page || points.isEmpty() ||
            points.width() * points.height() * (kDotsPerInch / 72) * (kDotsPerInch / 72) > double(kMaxPixels))
            return failure(QStringLiteral("la pagina %1 del file PDF non si può leggere").arg(i + 1));
        QImage image = page->renderToImage(kDotsPerInch, kDotsPerInch);
        if (image.isNull())
            return failure(QStringLiteral("la pagina %1 del file PDF non si può leggere").arg(i + 1));
        // RGB888 keeps three bytes a pixel with no alpha channel.
        result.pages.append(image.convertToFormat(QImage::Format_RGB888));
    }
    return result;
}

Pages readPicture(QImageReader& reader) {
    // Applies the orientation stored in the picture's metadata, so a rotated photo prints upright.
    reader.setAutoTransform(true);
    // The size is taken from the header without decoding. When the format does not tell it, the
    // size is invalid, the check is skipped and the read goes ahead.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return failure(QStringLiteral("l'immagine è troppo grande"));
    const QImage image = reader.read();
    if (image.isNull())
        return failure(QStringLiteral("l'immagine è danneggiata o in un formato non letto"));
    Pages result;
    result.totalPages = 1;
    result.pages.append(image);
    return result;
}

} // namespace

// The kind depends on the suffix alone, in any case: "Scan.PDF" is a Pdf and "photo.JPEG" a
// Picture. A name with no suffix, or any other one, is Other.
Kind kindOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return Kind::Pdf;
    static const QStringList pictures{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("bmp"), QStringLiteral("gif"),  QStringLiteral("tif"),
                                      QStringLiteral("tiff")};
    return pictures.contains(suffix) ? Kind::Picture : Kind::Other;
}

// Checks run cheapest first: existence, a regular file, the size bound. Only then is the content
// opened by its kind.
Pages read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return failure(QStringLiteral("il file non si trova nella cartella dei documenti allegati"));
    // A pipe or a device is never waited on.
    if (!info.isFile())
        return failure(QStringLiteral("non è un file"));
    if (info.size() > kMaxFileBytes)
        return failure(QStringLiteral("il file è troppo grande"));
    switch (kindOf(path)) {
    case Kind::Pdf:
        quietLibrary();
        return readPdf(Poppler::Document::load(path));
    case Kind::Picture: {
        QImageReader reader(path);
        return readPicture(reader);
    }
    case Kind::Other:
        break;
    }
    return failure(kNotPages);
}

// The stored name is first reduced by `attachment_files::bareName`, and an empty result is
// refused. When the store has a local path, the file route is taken with all its checks.
Pages read(BlobStore& documents, const QString& storedName) {
    const QString name = attachment_files::bareName(storedName);
    if (name.isEmpty())
        return failure(QStringLiteral("il nome del file non è valido"));
    if (const QString path = documents.localPath(name); !path.isEmpty())
        return read(path);
    // An unsupported kind is refused before the store is touched, so nothing is fetched that could
    // not be shown.
    const Kind kind = kindOf(name);
    if (kind == Kind::Other)
        return failure(kNotPages);
    std::optional<QByteArray> bytes;
    try {
        if (!documents.exists(name))
            return failure(QStringLiteral("il file non si trova tra i documenti allegati"));
        // The store is asked for at most `kMaxFileBytes`. A missing value is reported as a file
        // too large.
        bytes = documents.read(name, kMaxFileBytes);
    } catch (const StorageError& e) {
        return failure(e.reason());
    }
    if (!bytes)
        return failure(QStringLiteral("il file è troppo grande"));
    if (kind == Kind::Pdf) {
        quietLibrary();
        return readPdf(Poppler::Document::loadFromData(*bytes));
    }
    // The buffer reads the local `bytes`, which outlive both it and the reader within this scope.
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readPicture(reader);
}

} // namespace attachment_pages
