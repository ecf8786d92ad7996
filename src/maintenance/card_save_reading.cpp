/*
 * After a vehicle card is saved, adds the odometer reading it carries to the log, at most once.
 * The card's earlier readings are loaded first; an entry with the same date and km means nothing
 * is added. When odometerQuestion raises a doubt, the reading is added only if the user answers
 * yes.
 */
#include "maintenance/card_save_reading.h"

#include "app/app_context.h"
#include "maintenance/card_reading.h"
#include "maintenance/odometer_check.h"
#include "maintenance/odometer_log.h"
#include "ui/shared_messages.h"
#include "ui/storage_failure.h"

#include <algorithm>

namespace card_reading {

void addAfterSave(AppContext& ctx, QWidget* cardScreen, qint64 cardId, const TSchedaVeicolo& saved,
                  const TSchedaVeicolo* before) {
    const std::optional<OdometerReading> reading = readingFromCard(cardId, saved, before, ctx.clock->today());
    if (!reading)
        return;
    try {
        OdometerLog log(ctx.stores());
        const QList<OdometerReading> earlier = log.readingsOf(cardId);
        // Saving the same card twice without changes elsewhere would otherwise log the identical
        // reading again.
        if (std::any_of(earlier.cbegin(), earlier.cend(),
                        [&](const OdometerReading& r) { return r.date == reading->date && r.km == reading->km; }))
            return;
        // Declining the question leaves the reading out of the log; the card itself stays saved.
        if (const std::optional<QString> doubt = odometerQuestion(earlier, *reading);
            doubt && !ctx.dialogs->questionDefaultNo(cardScreen, *doubt))
            return;
        log.add(*reading);
    } catch (const RecordFileError& e) {
        // The card is already saved here, so a log failure is reported only as a warning and is
        // not thrown on.
        ctx.dialogs->notice(cardScreen, NoticeKind::Warning,
                            QStringLiteral("La scheda è stata salvata, ma la lettura dei chilometri non è stata "
                                           "registrata.\n\r\n\r") +
                                shared_messages::storageFailure(e, shared_messages::accessFailureIn(ctx.programDir)));
    }
}

} // namespace card_reading
