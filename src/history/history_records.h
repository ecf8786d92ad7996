#pragma once

#include "records/record_layout.h"
#include "storage/storage.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <functional>

// What the history files share: keyed by a card's or entry's id, appended, never rewritten, the
// last record of a key wins. Numbers are plain digits, dates dd/MM/yyyy.
namespace history_records {

// Every record of `fileName` in file order; a store that does not exist yet is read as empty
// and is not created. Other failures throw RecordFileError.
void scan(Storage& storage, const QString& fileName, const RecordLayout& layout,
          const std::function<void(const QStringList& fields)>& visit);
// Appends one record under the store's lock, creating the store when it is missing.
void append(Storage& storage, const QString& fileName, const RecordLayout& layout, const QStringList& fields);

// A positive id, or 0 for anything else (blank, garbage, a number too long).
qint64 idOf(const QString& text);
QString dateText(const QDate& date);
QDate dateOf(const QString& text);

} // namespace history_records
