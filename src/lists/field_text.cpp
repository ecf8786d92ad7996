/*
 * Decodes one length-prefixed text field of a record, byte by byte with cp1252::decodeChar, into
 * FieldText's own buffer.
 */
#include "lists/field_text.h"

#include "records/cp1252.h"

#include <algorithm>

FieldText::FieldText(QByteArrayView record, const RecordLayout& layout, int field) {
    const RecordLayout::Field& f = layout.field(field);
    // If the field starts at or past the record's end, the field stays empty.
    if (f.offset >= record.size())
        return;
    // The length byte is capped by the field's capacity and by the bytes left after the length
    // byte. For example, a length of 40 in a 30-byte field at offset 10 of a 25-byte record gives
    // min(40, 30, 14) = 14.
    const qsizetype length = std::min<qsizetype>(
        {static_cast<unsigned char>(record[f.offset]), f.capacity, record.size() - f.offset - 1});
    const char* bytes = record.data() + f.offset + 1;
    for (qsizetype i = 0; i < length; ++i)
        m_chars[i] = cp1252::decodeChar(bytes[i]).unicode();
    m_size = length;
}
