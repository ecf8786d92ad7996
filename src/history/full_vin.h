#pragma once

#include "records/record_layout.h"
#include "storage/storage.h"

#include <QHash>
#include <QString>

// Telai_Completi.pro: Scheda 10, Targa 12, Telaio 40. Last record of a card wins.
// The card's own chassis field keeps 10 characters; a 17-character VIN lives here beside it.
class FullVins {
public:
    static constexpr const char* kFileName = "Telai_Completi.pro";
    enum Field { Scheda, Targa, Telaio, FieldCount };
    static const RecordLayout& layout();
    static constexpr int kCardFieldLength = 10; // what the card's own field keeps
    static constexpr int kFullLength = 40;

    static FullVins load(Storage& storage);
    // The full identifier when one is kept for the card and its first 10 characters still equal
    // what the card's own field holds (case-insensitive, trimmed); otherwise the card's field as is.
    QString fullOf(RecordId cardId, const QString& cardField) const;
    // Appends only when the full text differs from what is kept and is longer than the card's field.
    // A shorter text is also appended when a longer one is kept, so that shortening the number
    // to its own first characters is not undone by the longer one still matching.
    static void record(Storage& storage, RecordId cardId, const QString& plate, const QString& fullVin);

    // Whether some full identifier is kept for the card (whatever the card's field holds now).
    QString keptFor(RecordId cardId) const { return m_full.value(cardId); }

private:
    QHash<RecordId, QString> m_full;
};
