/*
 * Appends a checked file's records to the record store in one call. It then keeps the whole
 * chassis numbers that each card's own field cuts short, keyed by the new record ids. The Italian
 * messages give the caller something to show when either step fails.
 */
#include "import/import_writer.h"

#include "history/full_vin.h"
#include "storage/record_store.h"
#include "storage/storage.h"
#include "vehicles/vehicle_record.h"

namespace import_writer {

qint64 append(RecordStore& store, const QList<QByteArray>& records) {
    // appendAll asks the lambda for record i, for each i below the count. keepFullChassis later
    // adds each card's index to the id returned here.
    const RecordId first = store.appendAll(static_cast<int>(records.size()), [&](int i) { return records[i]; });
    store.close();
    return first;
}

void keepFullChassis(Storage& storage, qint64 first, const QList<QByteArray>& cards, const QStringList& fullChassis) {
    // Stops at the shorter of the two lists, so extra cards or extra numbers are skipped. The
    // plate passed along is read from the card's own decoded Targa field.
    for (qsizetype i = 0; i < fullChassis.size() && i < cards.size(); ++i)
        if (!fullChassis[i].isEmpty())
            FullVins::record(storage, first + i, TSchedaVeicolo::decode(cards[i])[TSchedaVeicolo::Targa],
                             fullChassis[i]);
}

QString busyReason() {
    return QStringLiteral("Un'altra copia del programma sta scrivendo nell'archivio: riprovare tra qualche istante.");
}

QString chassisNotKept() {
    return QStringLiteral("I numeri di telaio completi non si sono potuti salvare: le schede importate ne "
                          "conservano i primi %1 caratteri.")
        .arg(FullVins::kCardFieldLength);
}

QString failureReason() {
    return QStringLiteral("L'archivio non si può scrivere.");
}

} // namespace import_writer
