/*
 * Gives the desktop a path for a stored document. It uses the store's own local path when there is
 * one. Otherwise it writes a copy into a temporary folder made once per run.
 */
#include "vehicles/viewable_copy.h"

#include "records/whole_file_save.h"
#include "storage/blob_store.h"
#include "storage/record_store.h"
#include "vehicles/attachment_files.h"

#include <QDir>
#include <QTemporaryDir>

namespace viewable_copy {

QString folder() {
    // Made with mode 0700 on first use and removed, with what it holds, when the program ends.
    static QTemporaryDir run(QDir::tempPath() + QStringLiteral("/vestrano-documenti-XXXXXX"));
    // Empty when the temporary directory could not be made, which pathToOpen() reports as an
    // error.
    return run.isValid() ? run.path() : QString();
}

// Returns false with `error` set when the document is missing, when the store throws, when the
// content exceeds kMaxHeldBytes (read() gives no value), when there is no folder, or when the copy
// cannot be written.
bool pathToOpen(BlobStore& documents, const QString& name, QString* path, QString* error) {
    if (const QString local = documents.localPath(name); !local.isEmpty()) {
        *path = local;
        return true;
    }
    std::optional<QByteArray> content;
    try {
        if (!documents.exists(name)) {
            *error = QStringLiteral("il documento non si trova tra i documenti allegati");
            return false;
        }
        content = documents.read(name, attachment_files::kMaxHeldBytes);
    } catch (const StorageError& e) {
        *error = e.reason();
        return false;
    }
    if (!content) {
        *error = QStringLiteral("il documento è troppo grande per essere aperto");
        return false;
    }
    const QString dir = folder();
    if (dir.isEmpty()) {
        *error = QStringLiteral("impossibile creare una cartella temporanea");
        return false;
    }
    // The copy keeps the document's own name, so the viewer shows it.
    const QString copy = dir + u'/' + name;
    if (!saveWholeFile(copy, *content, error))
        return false;
    *path = copy;
    return true;
}

} // namespace viewable_copy
