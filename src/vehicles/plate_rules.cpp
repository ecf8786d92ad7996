/*
 * Gives plate text one spelling: every code unit up to 32 is dropped and the rest is upper-cased
 * by text::upperAZ, while normalised also drops what isRefused names. Both run one loop that can
 * carry a caller's cursor across the dropped characters.
 */
#include "vehicles/plate_rules.h"

#include "records/text_rules.h"

#include <algorithm>

namespace plate {

bool isRefused(QChar c) {
    const char16_t u = c.unicode();
    switch (u) {
    case u'&':
    case u'/':
    case u'<':
    case u'>':
    case 0x80:
    case 0xA3: // £
    case 0xB0: // °
        return true;
    default:
        break;
    }
    // The same accented letters in both cases: lower case is upper case + 0x20.
    const char16_t upper = (u >= 0xE0 && u <= 0xFC) ? char16_t(u - 0x20) : u;
    // A lower-case code unit is folded first: 0xE9 becomes 0xC9, which falls in 0xC7-0xCF and is
    // refused.
    return (upper >= 0xC0 && upper <= 0xC2) || upper == 0xC4 || (upper >= 0xC7 && upper <= 0xCF) ||
           (upper >= 0xD1 && upper <= 0xD4) || upper == 0xD6 || (upper >= 0xD9 && upper <= 0xDC);
}

namespace {

bool isBlank(QChar c) {
    return c.unicode() <= 32;
}

// The cursor moves back once for each character dropped before it: "gk 112" with cursor 4 loses
// the blank at 2, giving "GK112" with cursor 3, still after the first 1. The clamp pulls a cursor
// past the end back into the result.
QString kept(const QString& text, bool dropRefused, int* cursor) {
    QString result;
    result.reserve(text.size());
    int newCursor = cursor ? *cursor : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isBlank(text[i]) || (dropRefused && isRefused(text[i]))) {
            if (cursor && i < *cursor)
                --newCursor;
            continue;
        }
        result.append(text[i]);
    }
    if (cursor)
        *cursor = std::clamp<int>(newCursor, 0, int(result.size()));
    return text::upperAZ(result);
}

} // namespace

QString spelled(const QString& text, int* cursor) {
    return kept(text, false, cursor);
}

QString normalised(const QString& text, int* cursor) {
    return kept(text, true, cursor);
}

} // namespace plate
