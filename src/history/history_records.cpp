/*
 * Helpers for history files built on Storage record stores: scan reads each record through a
 * layout, append adds one, and the text helpers turn ids and dates into field text and back.
 */
#include "history/history_records.h"

#include "records/text_rules.h"

namespace history_records {

void scan(Storage& storage, const QString& fileName, const RecordLayout& layout,
          const std::function<void(const QStringList& fields)>& visit) {
    std::unique_ptr<RecordStore> store;
    try {
        store = storage.records(fileName, layout, Storage::Open::ReadOnly);
    } catch (const MissingStoreError&) {
        return;
    }
    // Returning true keeps the scan going to the last record.
    store->scan([&](qint64, QByteArrayView record) {
        visit(layout.decode(record));
        return true;
    });
    store->close();
}

void append(Storage& storage, const QString& fileName, const RecordLayout& layout, const QStringList& fields) {
    // OrCreate makes the file on the first append.
    std::unique_ptr<RecordStore> store = storage.records(fileName, layout, Storage::Open::OrCreate);
    store->append(layout.encode(fields));
    store->close();
}

qint64 idOf(const QString& text) {
    const QString t = text::trimmed(text);
    // At most 18 digits, so toLongLong cannot overflow qint64; empty text, signs or any other
    // character give 0, which callers treat as no id.
    if (t.isEmpty() || t.size() > 18)
        return 0;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return 0;
    return t.toLongLong();
}

QString dateText(const QDate& date) {
    // An invalid date gives empty text, and dateOf reads empty or malformed text back as an
    // invalid date.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate dateOf(const QString& text) {
    return QDate::fromString(text::trimmed(text), QStringLiteral("dd/MM/yyyy"));
}

} // namespace history_records
