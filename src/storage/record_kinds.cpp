/*
 * Keeps one list of declared record files for the whole process, guarded by a single mutex.
 * declare() adds to it, added() hands out a copy, and undeclared() checks that copy against the
 * record files data_files lists.
 */
#include "storage/record_kinds.h"

#include "storage/data_files.h"

#include <QMutex>

namespace record_kinds {

namespace {

// Function-local statics exist before their first use, whatever order other static objects start
// in.
QMutex& guard() {
    static QMutex mutex;
    return mutex;
}

QList<Added>& declared() {
    static QList<Added> kinds;
    return kinds;
}

} // namespace

void declare(const QString& fileName, const RecordLayout& layout) {
    const QMutexLocker lock(&guard());
    // The first declaration of a name wins, so a later layout for the same file is dropped.
    for (const Added& kind : declared())
        if (kind.fileName == fileName)
            return;
    // Only the layout's address is kept, so the layout must outlive every later call to added().
    declared().append({fileName, &layout});
}

QList<Added> added() {
    const QMutexLocker lock(&guard());
    // Returns a copy, so callers can walk it without holding the lock.
    return declared();
}

QStringList undeclared() {
    const QList<Added> known = added();
    QStringList missing;
    for (const data_files::FileKind& kind : data_files::all()) {
        // Kinds with no record size are not record files, and the cards and cost years have stores
        // of their own.
        if (kind.recordSize == 0 || kind.kind == data_files::Kind::Vehicles || kind.kind == data_files::Kind::CostYear)
            continue;
        const bool found = std::any_of(known.begin(), known.end(), [&](const Added& a) {
            const std::optional<data_files::FileKind> of = data_files::kindOf(a.fileName);
            // A declaration counts only when its name maps to the same kind with the same record
            // size; a name data_files does not recognise matches nothing.
            return of && of->kind == kind.kind && a.layout->recordSize() == kind.recordSize;
        });
        if (!found)
            missing.append(kind.pattern);
    }
    return missing;
}

} // namespace record_kinds
