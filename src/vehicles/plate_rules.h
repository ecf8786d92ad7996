#pragma once

#include <QChar>
#include <QString>

// A plate has one spelling however it arrives (typed, imported, looked for): capitals A-Z and
// no blanks anywhere, so "gk 112 lm" and "GK112LM" are one vehicle. The card's plate field also
// takes no characters that break exports or file names (& / < >) and no accented capitals of
// the Italian keyboard.
namespace plate {

bool isRefused(QChar c);
// The one spelling: blanks dropped, a-z turned into A-Z, every other character kept. When
// `cursor` is given it is moved so that it stays after the same kept character.
QString spelled(const QString& text, int* cursor = nullptr);
// The card's field: the one spelling without the refused characters.
QString normalised(const QString& text, int* cursor = nullptr);

} // namespace plate
