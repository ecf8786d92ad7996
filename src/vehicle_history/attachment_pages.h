#pragma once

#include <QImage>
#include <QList>
#include <QString>

class BlobStore;

// An attached document as pages to print: a PDF page by page, a picture as one page. Anything
// that cannot be read (damaged, locked by a password, too large, not a regular file) comes back
// as a reason, never as a crash.
namespace attachment_pages {

// A document of more pages is cut here: a dossier is printed for people, not to archive a manual.
inline constexpr int kMaxPages = 50;
// PDFs are read from the file by the library; a bound keeps a bogus one from exhausting memory.
inline constexpr qint64 kMaxFileBytes = qint64(256) << 20;
// Pages are drawn at this resolution: sharp on paper, a few MB each.
inline constexpr double kDotsPerInch = 150;

struct Pages {
    QList<QImage> pages;
    int totalPages = 0; // of the document, when more than kMaxPages were drawn
    QString problem;    // Italian, why nothing could be drawn; empty when `pages` holds it
};

enum class Kind { Pdf, Picture, Other };
Kind kindOf(const QString& fileName);

// The pages of the document at `path`.
Pages read(const QString& path);
// The pages of the fleet's document the card names `storedName`: from its file when the fleet
// keeps files, else from the bytes the store hands.
Pages read(BlobStore& documents, const QString& storedName);

} // namespace attachment_pages
