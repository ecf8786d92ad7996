/*
 * Turns a vehicle card's free-text km and its reading date into an odometer reading, but only when
 * they form a new reading.
 */
#include "maintenance/card_reading.h"

#include "maintenance/record_text.h"

#include <QRegularExpression>

namespace card_reading {

qint64 kmFromText(const QString& text) {
    // Accepts either digit groups of exactly three joined by dots or spaces, or a plain run of
    // digits; a comma decimal part and "km" are dropped. "45.000,5 Km" captures "45.000", which
    // becomes 45000, while "1.2345" fails.
    static const QRegularExpression figure(
        QStringLiteral("^\\s*(\\d{1,3}(?:[. ]\\d{3})+|\\d+)(?:,\\d+)?\\s*(?:km)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = figure.match(text);
    if (!m.hasMatch())
        return -1;
    QString digits = m.captured(1);
    digits.remove(u'.').remove(u' ');
    // More than nine digits is refused, so "1234567890" gives -1.
    return digits.size() > 9 ? -1 : digits.toLongLong();
}

std::optional<OdometerReading> readingFromCard(qint64 cardId, const TSchedaVeicolo& saved, const TSchedaVeicolo* before,
                                               const QDate& today) {
    using V = TSchedaVeicolo;
    const qint64 km = kmFromText(saved[V::Chilometri]);
    if (km < 0)
        return std::nullopt;
    // Equal km and equal trimmed date text mean the card was saved without a new reading; the date
    // is compared as text, not as a parsed date.
    if (before && kmFromText((*before)[V::Chilometri]) == km &&
        (*before)[V::Lettura].trimmed() == saved[V::Lettura].trimmed())
        return std::nullopt;
    OdometerReading r;
    r.cardId = cardId;
    r.plate = saved[V::Targa].trimmed();
    const QDate read = record_text::dateOf(saved[V::Lettura]);
    r.date = read.isValid() ? read : today;
    r.km = km;
    r.source = OdometerReading::Source::Card;
    return r;
}

} // namespace card_reading
