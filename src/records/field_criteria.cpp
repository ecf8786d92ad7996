/*
 * Builds search criteria over record fields from typed texts and tests fixed-size records straight
 * from their bytes. Each text is lowered for A-Z only, encoded to Windows-1252 once, and kept with
 * its field's offset and capacity. matches reads each field's length byte, lowers the stored bytes
 * into a stack buffer and looks for the encoded text as a substring.
 */
#include "records/field_criteria.h"

#include "records/cp1252.h"
#include "records/text_rules.h"

#include <algorithm>
#include <string_view>

namespace {

inline char lowerByte(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

} // namespace

FieldCriteria::FieldCriteria(const RecordLayout& layout, const std::vector<std::pair<int, QString>>& texts,
                             const std::vector<int>& blankFree) {
    for (const auto& [field, typed] : texts) {
        if (text::isBlank(typed))
            continue;
        const RecordLayout::Field& f = layout.field(field);
        Criterion c;
        c.offset = f.offset;
        c.capacity = f.capacity;
        // In blank-free fields every character up to code 32 is dropped: from the typed text here,
        // and from the stored bytes in matches.
        c.blankFree = std::find(blankFree.begin(), blankFree.end(), field) != blankFree.end();
        const QString lowered = text::lowerAZ(typed);
        c.lowered.reserve(lowered.size());
        for (QChar ch : lowered) {
            if (c.blankFree && ch.unicode() <= 32)
                continue;
            const char b = cp1252::encodeChar(ch);
            // A character the code page cannot hold would encode to '?'. Marking the criterion
            // unmatchable makes it fail every record rather than match a stored '?'.
            if (b == '?' && ch != u'?')
                c.matchable = false;
            c.lowered.append(b);
        }
        m_set.push_back(std::move(c));
    }
}

bool FieldCriteria::matches(QByteArrayView record) const {
    // The length byte caps a field at 255 bytes, so the kept bytes always fit this buffer.
    char lowered[256];
    for (const Criterion& c : m_set) {
        if (!c.matchable || c.offset >= record.size())
            return false;
        // The count compared is the smallest of the length byte, the capacity and the bytes left
        // in the record. Example: length byte 40 with capacity 30 gives 30, so a bad length byte
        // cannot read past the field or the record.
        const int stored = std::min({static_cast<int>(static_cast<unsigned char>(record[c.offset])), c.capacity,
                                     static_cast<int>(record.size()) - c.offset - 1});
        const char* bytes = record.data() + c.offset + 1;
        int kept = 0;
        for (int i = 0; i < stored; ++i)
            if (!c.blankFree || static_cast<unsigned char>(bytes[i]) > 32)
                lowered[kept++] = lowerByte(bytes[i]);
        const std::string_view haystack(lowered, static_cast<std::size_t>(kept));
        if (haystack.find(std::string_view(c.lowered.constData(), static_cast<std::size_t>(c.lowered.size()))) ==
            std::string_view::npos)
            return false;
    }
    return true;
}
