#pragma once

#include <QString>

class BlobStore;

// The desktop's viewers open files by path. A document kept as a file is opened in place; one
// kept in a database is written to a folder only this user can enter, made for this run of the
// program and removed with it, under the document's own name so the viewer shows it.
namespace viewable_copy {

// The path to open for the stored document `name` (a bare name); false with `error` in Italian.
bool pathToOpen(BlobStore& documents, const QString& name, QString* path, QString* error);
// The private folder of this run; empty when none could be made.
QString folder();

} // namespace viewable_copy
