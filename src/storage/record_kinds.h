#pragma once

#include "records/record_layout.h"

#include <QList>
#include <QString>

// The fields of the record files later features add to a data folder (readings, plans, fuel ...).
// Their layouts belong to those features, above this floor; the program declares them here once
// at start, so that moving a fleet and its backups carry every kind the data folder keeps.
namespace record_kinds {

struct Added {
    QString fileName;
    const RecordLayout* layout = nullptr;
};

// Declares the records kept in `fileName`; a second declaration of the same file is ignored.
void declare(const QString& fileName, const RecordLayout& layout);
QList<Added> added();
// The record files data_files lists (beside the cards and the cost years) that nobody declared:
// a fleet cannot be moved whole without their fields. Empty when every kind is known.
QStringList undeclared();

} // namespace record_kinds
