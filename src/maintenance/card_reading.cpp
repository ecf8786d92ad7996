#include "maintenance/card_reading.h"

#include "app/app_context.h"
#include "maintenance/odometer_check.h"
#include "maintenance/odometer_log.h"
#include "maintenance/record_text.h"
#include "records/record_file.h"
#include "records/text_rules.h"
#include "ui/shared_messages.h"

#include <QRegularExpression>

#include <algorithm>

namespace card_reading {

std::optional<OdometerReading> readingOf(qint64 cardId, const TSchedaVeicolo& card) {
    using F = TSchedaVeicolo;
    static const QRegularExpression kmPattern(QStringLiteral("^(\\d{1,3}(?:[. ]\\d{3})+|\\d+)(?:\\s*km)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch km = kmPattern.match(text::trimmed(card[F::Chilometri]));
    const QDate date = record_text::dateOf(card[F::Lettura]);
    if (!km.hasMatch() || !date.isValid())
        return std::nullopt;
    QString digits = km.captured(1);
    digits.remove(u'.').remove(u' ');
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    OdometerReading reading;
    reading.cardId = cardId;
    reading.plate = text::trimmed(card[F::Targa]);
    reading.date = date;
    reading.km = value;
    reading.source = OdometerReading::Source::Card;
    return reading;
}

void addAfterSave(AppContext& ctx, QWidget* cardScreen, qint64 cardId, const TSchedaVeicolo& card) {
    const std::optional<OdometerReading> reading = readingOf(cardId, card);
    if (!reading)
        return;
    try {
        OdometerLog log(ctx.programDir);
        const QList<OdometerReading> earlier = log.readingsOf(cardId);
        if (std::any_of(earlier.cbegin(), earlier.cend(),
                        [&](const OdometerReading& r) { return r.date == reading->date && r.km == reading->km; }))
            return;
        if (const std::optional<QString> doubt = odometerQuestion(earlier, *reading);
            doubt && !ctx.dialogs->questionDefaultNo(cardScreen, *doubt))
            return;
        log.add(*reading);
    } catch (const RecordFileError&) {
        ctx.dialogs->notice(cardScreen, NoticeKind::Warning,
                            QStringLiteral("La scheda è stata salvata, ma la lettura dei chilometri non è stata "
                                           "registrata.\n\r\n\r") +
                                shared_messages::accessFailureIn(ctx.programDir));
    }
}

} // namespace card_reading
