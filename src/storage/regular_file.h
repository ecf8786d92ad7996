#pragma once

#include <QString>
#include <QtGlobal>

class QFile;

// Opens `path` for reading only when it is a regular file of at most `maxBytes`. Opened without
// waiting (a pipe or device under the name would block the open) and checked on the opened
// file, so a file swapped in after a look at the name cannot slip through.
bool openRegularFile(const QString& path, qint64 maxBytes, QFile& file);
