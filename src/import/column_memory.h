#pragma once

#include "import/import_rules.h"

#include <QList>
#include <QString>
#include <QStringList>

// The column choices made for a file, remembered per user (in the user's settings file, not in the
// shared data folder) for the next file with the same header: a monthly export from the same
// program needs choosing once.
namespace column_memory {

// The remembered choice for `header` (indices into target.fields, kNotImported), or an empty list.
// `kind` keeps the choices for cards and for costs apart.
QList<int> recall(const QString& settingsFile, const QString& kind, const import_rules::Target& target,
                  const QStringList& header);
void remember(const QString& settingsFile, const QString& kind, const import_rules::Target& target,
              const QStringList& header, const QList<int>& mapping);

} // namespace column_memory
