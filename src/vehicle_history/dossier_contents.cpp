/*
 * Gathers everything a vehicle dossier shows for one stored card: the card's fields trimmed, full
 * chassis, retirement state, photo, maintenance plan, services, fuel consumption, costs of all
 * years and attached documents rendered as pages. Each side register is read in its own try. One
 * that fails adds a line to `problems`, and the dossier is made without that part. The card itself
 * and the cost collection are read outside these tries. `findCard` finds the card id for a plate.
 */
#include "vehicle_history/dossier_contents.h"

#include "fuel/fuel_log.h"
#include "history/full_vin.h"
#include "history/vehicle_life.h"
#include "maintenance/km_projection.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_log.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "ui/artwork.h"
#include "vehicles/attachment_files.h"
#include "vehicles/plate_rules.h"
#include "vehicles/vehicle_photo.h"

namespace dossier_contents {

namespace {

using F = TSchedaVeicolo;

// `%1` takes the register's name, which begins the sentence.
const QString kLogFailed = QStringLiteral("%1 non si può leggere: il fascicolo è fatto senza.");

} // namespace

// Plates are compared in their `plate::spelled` form. An empty spelled plate returns nothing
// without opening the store. The scan visits every record, and the callback returning true keeps
// it going. With duplicates the last match wins, because `found` is overwritten.
std::optional<RecordId> findCard(Storage& storage, const QString& plate) {
    const QString wanted = plate::spelled(plate);
    if (wanted.isEmpty())
        return std::nullopt;
    std::optional<RecordId> found;
    const std::unique_ptr<RecordStore> vehicles = storage.vehicles(Storage::Open::ReadOnly);
    vehicles->scan([&](qint64 position, QByteArrayView record) {
        if (plate::spelled(F::layout().decodeField(record, F::Targa)) == wanted)
            found = position;
        return true;
    });
    vehicles->close();
    return found;
}

Contents gather(Storage& storage, RecordId cardId, const QDate& today, const vehicle_costs::IsVoided& isVoided) {
    Contents c;
    c.cardId = cardId;
    c.today = today;
    {
        const std::unique_ptr<RecordStore> vehicles = storage.vehicles(Storage::Open::ReadOnly);
        c.card = F::decode(vehicles->read(cardId));
        vehicles->close();
    }
    for (QString& value : c.card.values)
        value = text::trimmed(value);
    // The card's own chassis stays as the value when the full-chassis register cannot be read.
    c.chassis = c.card[F::Telaio];
    try {
        c.chassis = FullVins::load(storage).fullOf(cardId, c.card[F::Telaio]);
        const VehicleState state = VehicleLife::load(storage).stateOf(cardId);
        // The life state is set only for a retired vehicle, e.g. "<state>: <note>." or "<state>."
        // when there is no note.
        if (state.retired())
            c.lifeState = VehicleLife::describe(state) +
                          (state.note.isEmpty() ? QString() : QStringLiteral(": ") + state.note) + u'.';
    } catch (const RecordFileError&) {
        c.problems << kLogFailed.arg(QStringLiteral("Il registro dei telai completi e dei veicoli dismessi"));
    }
    c.photo = vehicle_photo::readCard(storage.photos(), QString::number(cardId));
    // A card with no photo gets a drawn placeholder of 616 x 346.
    if (c.photo.isNull())
        c.photo = art::carPlaceholder(QSize(616, 346)).toImage();

    // The readings stay empty when their log fails. The plan's trend and the per-km cost still use
    // them.
    QList<OdometerReading> readings;
    try {
        readings = OdometerLog(storage).readingsOf(cardId);
    } catch (const RecordFileError&) {
        c.problems << kLogFailed.arg(QStringLiteral("Il registro delle letture del contachilometri"));
    }
    try {
        c.plan = planRowsOf(MaintenancePlan(storage).itemsOf(cardId), cardId, &c.card, km_projection::trendOf(readings),
                            today);
    } catch (const RecordFileError&) {
        c.problems << kLogFailed.arg(QStringLiteral("Il piano di manutenzione"));
    }
    try {
        c.services = ServiceLog(storage).servicesOf(cardId);
    } catch (const RecordFileError&) {
        c.problems << kLogFailed.arg(QStringLiteral("Il registro degli interventi"));
    }
    try {
        c.consumption = vehicle_costs::consumption(FuelLog(storage).entriesOf(cardId));
    } catch (const RecordFileError&) {
        c.problems << kLogFailed.arg(QStringLiteral("Il registro dei rifornimenti"));
    }

    // Not in a try: a cost register error that `collect` raises reaches the caller. Years it could
    // only partly read are listed as problems instead.
    c.costs = vehicle_costs::collect(storage, c.card[F::Targa], today.year(), isVoided);
    for (const int year : c.costs.failedYears)
        c.problems << QStringLiteral("Il registro dei costi del %1 non si può leggere per intero: i totali non "
                                     "comprendono le voci che non si sono potute leggere.")
                          .arg(year);
    c.perKm = vehicle_costs::perKm(c.costs, readings);

    // The card has three attachment slots. An empty name skips its slot. Each read reports its own
    // failure inside its `Pages`, so one bad document does not stop the dossier.
    for (int i = 0; i < 3; ++i) {
        Attachment a;
        a.name = c.card.values[F::File01 + i];
        a.description = c.card.values[F::Desc01 + i];
        if (a.name.isEmpty())
            continue;
        a.pages = attachment_pages::read(storage.documents(), a.name);
        c.attachments.append(a);
    }
    return c;
}

} // namespace dossier_contents
