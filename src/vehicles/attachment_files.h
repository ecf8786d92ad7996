#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>

class BlobStore;

// The attached documents of all cards share one flat folder, Documenti_Allegati; a card
// keeps only their names.
namespace attachment_files {

inline constexpr const char* kFolder = "Documenti_Allegati";

QString folderIn(const QString& programDir);
// The stored name as a bare file name: blanks around it and any folders in front of it are
// dropped, so that no stored name reaches outside the folder. Empty when nothing usable is
// left ("", ".", "..").
QString bareName(const QString& stored);
// The document's path inside the folder; empty when the name has no bare file name.
QString pathFor(const QString& programDir, const QString& stored);
// A fleet in a database takes and hands a document whole: a bound keeps one from exhausting memory.
inline constexpr qint64 kMaxHeldBytes = qint64(256) << 20;

// Whether a chosen file's name can be kept on the card as it is. A name the card would store
// altered ("?" for a character outside its code page, cut at the field's length, a backslash
// read back as a folder) would later open nothing, or another card's document.
enum class NameFit { Fits, Characters, TooLong };
NameFit nameFit(const QString& fileName);
// The most characters a card keeps of a name.
int nameCapacity();
// `fileName` as the card can hold it: characters outside the code page and folder separators
// become "_", and a name too long loses the end of its stem, keeping its extension. A name that
// fits comes back as it is.
QString fittingName(const QString& fileName);

// Where a chosen document goes among the fleet's documents, all cards' side by side.
struct Placement {
    enum class Action {
        Copy,         // no file of that name yet
        Reuse,        // a file of that name holds the same bytes already
        AskOverwrite, // a different file of that name that no other card names
    };
    QString name; // the name the card keeps: the chosen one, or one derived from it
    Action action = Action::Copy;
    bool apartFromOtherCard = false; // renamed because another card's document has the name
};
// `namedElsewhere`: the names other cards keep, lower-cased (a shared folder may ignore case).
// A different document that another card names is never replaced: the copy takes the first free
// "stem (2).ext", "stem (3).ext"... the card can hold, or reuses one holding the same bytes.
Placement placementFor(BlobStore& documents, const QString& source, const QString& chosenName,
                       const QSet<QString>& namedElsewhere);
// Whether the file `source` and the stored document `name` hold the same bytes (read in blocks).
bool sameContent(const QString& source, BlobStore& documents, const QString& name);

} // namespace attachment_files
