/*
 * Converts a record's fixed-size text fields (a length byte followed by `capacity` bytes of
 * Windows-1252) to and from UTF-8. fromRecord trusts the length byte only as far as the capacity
 * and the record's end allow, returns pure 7-bit bytes as they are and decodes the rest through
 * cp1252, turning NULs into "?". toRecord decodes UTF-8 by hand and encodes each character to one
 * byte. canonical runs every field through both, giving the bytes a record has after a round trip
 * through the database.
 */
#include "storage/pg_field_text.h"

#include "records/cp1252.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace pg_field_text {

QByteArray fromRecord(const RecordLayout& layout, QByteArrayView record, int index) {
    const RecordLayout::Field& f = layout.field(index);
    if (f.offset >= record.size())
        return QByteArray("");
    // The length byte is capped at the field's capacity: a length byte of 200 in a field of
    // capacity 30 gives 30.
    const int stored = std::min<int>(static_cast<unsigned char>(record[f.offset]), f.capacity);
    // Also capped at the bytes actually present after the length byte: with a 40-byte record and a
    // field at offset 35, at most 4 characters are read.
    const int length = std::min<int>(stored, static_cast<int>(record.size()) - f.offset - 1);
    QByteArrayView bytes = record.sliced(f.offset + 1, length);
    bool plain = true;
    // A zero byte always makes the field not plain, so it goes through the decoder and becomes "?"
    // below.
    for (char c : bytes)
        plain = plain && c > 0;
    if (plain)
        return bytes.toByteArray();
    QString text = cp1252::decode(bytes);
    // The database's text cannot hold a NUL, so one decoded from the record is stored as "?".
    text.replace(QChar(0), QLatin1Char('?'));
    return text.toUtf8();
}

void toRecord(const char* text, int size, char* field, int capacity) {
    // Clears the length byte and all `capacity` bytes, so whatever the text leaves unused is zero;
    // `field` must have room for capacity + 1 bytes.
    std::memset(field, 0, static_cast<std::size_t>(capacity) + 1);
    char* out = field + 1;
    int length = 0;
    for (int i = 0; i < size && length < capacity;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out[length++] = static_cast<char>(lead);
            ++i;
            continue;
        }
        // The server sends valid UTF-8; a code point outside the first plane cannot be held.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        // The mask keeps the lead byte's payload bits (0x1F, 0x0F or 0x07 for two-, three- or
        // four-byte sequences). For "é" (C3 A9): code = 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 =
        // 0xE9.
        char32_t code = lead & (0x3F >> extra);
        // A sequence cut short by the end of the text takes only the continuation bytes that are
        // there.
        for (int k = 1; k <= extra && i + k < size; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        // Every non-ASCII character takes exactly one output byte, so `length` counts characters.
        out[length++] = code > 0xFFFF ? '?' : cp1252::encodeChar(QChar(static_cast<char16_t>(code)));
    }
    // The length byte is written last, once the number of stored bytes is known.
    field[0] = static_cast<char>(length);
}

QByteArray canonical(const RecordLayout& layout, QByteArrayView record) {
    // Starts zero-filled, so bytes of the record outside every field stay zero whatever the input
    // holds there.
    QByteArray out(layout.recordSize(), '\0');
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const QByteArray text = fromRecord(layout, record, i);
        const RecordLayout::Field& f = layout.field(i);
        toRecord(text.constData(), static_cast<int>(text.size()), out.data() + f.offset, f.capacity);
    }
    return out;
}

} // namespace pg_field_text
