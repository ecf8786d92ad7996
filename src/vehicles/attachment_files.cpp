/*
 * Turns the names a vehicle card keeps for its attached documents into files in one shared folder,
 * and decides where a newly chosen document goes. bareName strips any folder part from a stored
 * name, so pathFor never leaves the folder. nameFit and fittingName check and adapt a name to what
 * the card's field can hold: characters of the cp1252 code page, up to nameCapacity. placementFor
 * combines these with a case-blind listing of the store and sameContent. It then chooses between
 * copying, reusing an identical file, asking before an overwrite, or numbering the name apart from
 * another card's document.
 */
#include "vehicles/attachment_files.h"

#include "records/cp1252.h"
#include "records/text_rules.h"
#include "storage/blob_store.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace attachment_files {

QString folderIn(const QString& programDir) {
    return programDir + QLatin1String(kFolder);
}

QString bareName(const QString& stored) {
    const QString name = text::trimmed(stored);
    // lastIndexOf gives -1 when there is no separator, so cut + 1 is 0 and the whole name stays;
    // "C:\doc\libretto.pdf" is cut after the last backslash to "libretto.pdf".
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString bare = text::trimmed(name.mid(cut + 1));
    // A name that is only "." or ".." would point at the folder itself or its parent, so it counts
    // as nothing usable.
    if (bare == QLatin1String(".") || bare == QLatin1String(".."))
        return {};
    return bare;
}

QString pathFor(const QString& programDir, const QString& stored) {
    const QString bare = bareName(stored);
    if (bare.isEmpty())
        return {};
    return folderIn(programDir) + u'/' + bare;
}

int nameCapacity() {
    // The File01 field's capacity is the one bound used for every name here.
    return TSchedaVeicolo::layout().field(TSchedaVeicolo::File01).capacity;
}

NameFit nameFit(const QString& fileName) {
    const QString name = text::trimmed(fileName);
    // A round trip through the code page changes any character it cannot hold, and bareName
    // differs when the name carries a separator or is "." or ".."; either way the card would not
    // read back the same name, so characters are judged before length.
    if (cp1252::decode(cp1252::encode(name)) != name || bareName(name) != name)
        return NameFit::Characters;
    if (name.size() > nameCapacity())
        return NameFit::TooLong;
    return NameFit::Fits;
}

QString fittingName(const QString& fileName) {
    const QString name = text::trimmed(fileName);
    if (nameFit(name) == NameFit::Fits)
        return name;
    QString held;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Skipping the low half keeps a pair from adding a second "_"; the high half fails the
        // round trip below.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i; // one character outside the code page, one "_"
        const bool keeps = c != u'/' && c != u'\\' && cp1252::decodeChar(cp1252::encodeChar(c)) == c;
        held += keeps ? c : QChar(u'_');
    }
    const QFileInfo info(held);
    QString stem = info.completeBaseName();
    QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // "relazione.tecnica del veicolo" gives the suffix ".tecnica del veicolo", twenty characters,
    // so the whole held text becomes the stem.
    if (suffix.size() > 16) { // not an extension but part of the name
        stem = held;
        suffix.clear();
    }
    // A stem left with only "_", dots or blanks, as from a name written wholly outside the code
    // page, falls back to "allegato" so the file keeps a readable name.
    if (std::none_of(stem.cbegin(), stem.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        stem = QStringLiteral("allegato");
    // The stem yields the room the extension needs: with a capacity of 50 and ".pdf", at most 46
    // characters of stem remain.
    stem = text::trimmed(stem.left(nameCapacity() - suffix.size()));
    return stem + suffix;
}

bool sameContent(const QString& source, BlobStore& documents, const QString& name) {
    QFile first(source);
    if (!first.open(QIODevice::ReadOnly))
        return false;
    const std::unique_ptr<QIODevice> second = documents.open(name, first.size());
    // Different sizes settle it without reading; a name the store cannot open also counts as
    // different content.
    if (!second || first.size() != second->size())
        return false;
    constexpr qint64 kBlock = 1 << 20;
    // 1 MiB blocks are compared in step until the first difference, or until both reads come back
    // empty, where both files must also be at their end to count as equal.
    for (;;) {
        const QByteArray x = first.read(kBlock);
        const QByteArray y = second->read(kBlock);
        if (x != y)
            return false;
        if (x.isEmpty())
            return first.atEnd() && second->atEnd();
    }
}

namespace {

// "libretto.pdf", 2 -> "libretto (2).pdf", shortened at the stem when the card could not hold it.
QString numbered(const QString& name, int n) {
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString mark = QStringLiteral(" (%1)").arg(n);
    const QString stem = name.left(name.size() - suffix.size());
    // The stem gives up as many characters as the mark and extension need, so at n = 10 the mark "
    // (10)" takes five.
    return text::trimmed(stem.left(nameCapacity() - suffix.size() - mark.size())) + mark + suffix;
}

} // namespace

Placement placementFor(BlobStore& documents, const QString& source, const QString& chosenName,
                       const QSet<QString>& namedElsewhere) {
    // The names by their lower case: a shared folder may not tell "Libretto" from "libretto", so
    // neither does this, whichever store holds them.
    QHash<QString, QString> existing;
    // Of two stored names differing only in case, the later one in the listing is the one kept.
    for (const QString& name : documents.list())
        existing.insert(name.toLower(), name);
    const auto same = [&](const QString& stored) { return sameContent(source, documents, stored); };

    const QString name = fittingName(chosenName);
    const QString present = existing.value(name.toLower());
    // No file of that name in any case: a plain copy under the fitted name.
    if (present.isEmpty())
        return {name, Placement::Action::Copy, false};
    // Reuse keeps the stored spelling `present`, so the card names the file as it exists in the
    // store.
    if (same(present))
        return {present, Placement::Action::Reuse, false};
    // A different file that no other card names may be replaced, but only after the caller asks
    // the user.
    if (!namedElsewhere.contains(name.toLower()))
        return {present, Placement::Action::AskOverwrite, false};
    // Numbering starts at 2 and passes over any name that exists with other bytes or that another
    // card names without a file; as the store and the set are finite, a free name is always
    // reached.
    for (int n = 2;; ++n) {
        const QString candidate = numbered(name, n);
        const QString taken = existing.value(candidate.toLower());
        if (taken.isEmpty() && !namedElsewhere.contains(candidate.toLower()))
            return {candidate, Placement::Action::Copy, true};
        if (!taken.isEmpty() && same(taken))
            return {taken, Placement::Action::Reuse, true};
    }
}

} // namespace attachment_files
