/*
 * Records a plan item as done by writing several stores in a fixed order. The plan item is updated
 * first, then the card's date moves, a cost entry is appended, the service is logged and an
 * odometer reading is added. Every check that can refuse the request (amount, card, item) runs
 * before the first write. A card that changes after the item is saved only clears cardMoved.
 * costEntry fills the cost record from the request and the card read up front.
 */
#include "maintenance/maintenance_done.h"

#include "costs/cost_record.h"
#include "costs/cost_rules.h"
#include "maintenance/km_projection.h"
#include "maintenance/maintenance_file.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_log.h"
#include "maintenance/ready_items.h"
#include "maintenance/record_text.h"
#include "maintenance/service_log.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

namespace maintenance_done {
namespace {

std::optional<TSchedaVeicolo> cardAt(Storage& storage, qint64 cardId) {
    const std::unique_ptr<RecordStore> file = storage.vehicles();
    // Card ids are 1-based positions in the vehicle store; an id outside 1..count gives no card.
    if (cardId < 1 || cardId > file->count())
        return std::nullopt;
    return TSchedaVeicolo::decode(file->read(cardId));
}

TSchedaCosto costEntry(const Request& r, const std::optional<TSchedaVeicolo>& card, const QString& amount) {
    using C = TSchedaCosto;
    TSchedaCosto entry;
    entry[C::Giorno] = QStringLiteral("%1").arg(r.date.day(), 2, 10, QLatin1Char('0'));
    entry[C::Mese] = cost_rules::months().at(r.date.month() - 1);
    entry[C::Anno] = QString::number(r.date.year());
    entry[C::Data] = record_text::dateText(r.date);
    // With the card read, the vehicle's description and plate are copied from it; without it, only
    // the item's own plate is filled.
    if (card) {
        entry[C::Veicolo] = (*card)[TSchedaVeicolo::Tipo];
        entry[C::Marca] = (*card)[TSchedaVeicolo::Marca];
        entry[C::Modello] = (*card)[TSchedaVeicolo::Modello];
        entry[C::Colore] = (*card)[TSchedaVeicolo::Colore];
        entry[C::Alimentazione] = (*card)[TSchedaVeicolo::Alimentazione];
        entry[C::Targa] = (*card)[TSchedaVeicolo::Targa];
    } else {
        entry[C::Targa] = r.item.plate;
    }
    entry[C::Causale] = ready_items::costReasonFor(r.item);
    entry[C::Descrizione] = r.item.name;
    entry[C::Importo] = amount;
    entry[C::Saldato] = r.paid ? TSchedaCosto::paid() : TSchedaCosto::unpaid();
    entry[C::Note] = r.note;
    return entry;
}

} // namespace

Outcome recordDone(const QString& dataDir, const Request& request) {
    FileStorage storage(maintenance_file::withSeparator(dataDir));
    return recordDone(storage, request);
}

Outcome recordDone(Storage& storage, const Request& request) {
    Outcome out;
    // An amount of only blanks means no cost. Any other text must read as an amount, or the
    // request stops before anything is written.
    const bool withCost = !request.amount.trimmed().isEmpty();
    if (withCost && !cost_rules::isAmountOrBlank(request.amount, cost_rules::AmountForm::Save)) {
        out.result = Result::AmountUnreadable;
        return out;
    }
    const QString amount = withCost ? cost_rules::normaliseAmount(request.amount.left(cost_rules::kAmountLength),
                                                                  cost_rules::AmountForm::Save)
                                    : QString();

    // The card is checked before anything is written, so a card changed elsewhere leaves all as it was.
    const auto cardField = card_deadline::field(request.item.cardDeadline);
    // The card moves only for a card-deadline item that has a valid next date and the card as
    // loaded. Comparing encoded records catches any field changed since loading, and a card gone
    // from the store also counts as changed.
    const bool movesCard = cardField && request.nextCardDate.isValid() && request.cardAsLoaded;
    std::optional<TSchedaVeicolo> card = cardAt(storage, request.item.cardId);
    if (movesCard && (!card || card->encode() != request.cardAsLoaded->encode())) {
        out.result = Result::CardChangedElsewhere;
        return out;
    }

    OdometerLog readings(storage);
    qint64 lastKm = request.km;
    // With no km given, the item's last km becomes the projection of the vehicle's readings on the
    // done day, or -1 when there are none. The service record and reading below still take
    // request.km as given.
    if (lastKm < 0) {
        const km_projection::Trend trend = km_projection::trendOf(readings.readingsOf(request.item.cardId));
        lastKm = trend.known() ? km_projection::projectedKm(trend, request.date) : -1;
    }
    MaintenanceItem item = request.item;
    item.lastDate = request.date;
    item.lastKm = lastKm;
    item.sinceStart = false;
    MaintenancePlan plan(storage);
    if (!plan.update(item, request.item)) {
        out.result = Result::ItemChangedElsewhere;
        return out;
    }
    out.item = item;

    out.cardMoved = movesCard;
    if (movesCard) {
        TSchedaVeicolo moved = *request.cardAsLoaded;
        moved[*cardField] = record_text::dateText(request.nextCardDate);
        const QByteArray expected = request.cardAsLoaded->encode();
        const std::unique_ptr<RecordStore> file = storage.vehicles();
        // The write goes through only if the stored card still matches the loaded one byte for
        // byte. This covers the gap since the earlier check.
        if (!file->updateIfUnchanged(request.item.cardId, moved.encode(),
                                     [&](QByteArrayView stored) { return stored == QByteArrayView(expected); }))
            out.cardMoved = false; // changed in the instant since the check: the service is still recorded
    }

    if (withCost) {
        out.costYear = request.date.year();
        const std::unique_ptr<RecordStore> costs = storage.costYear(out.costYear);
        out.costPosition = costs->append(costEntry(request, card, amount).encode());
        costs->close();
    }

    ServiceRecord service;
    service.itemId = item.id;
    service.cardId = item.cardId;
    // The card read at the start still carries the right plate, because moving the card changes
    // only its deadline field.
    service.plate = card ? (*card)[TSchedaVeicolo::Targa] : item.plate;
    service.itemName = item.name;
    service.date = request.date;
    service.km = request.km;
    service.amount = amount;
    service.note = request.note;
    service.costYear = out.costYear;
    service.costPosition = out.costPosition;
    out.serviceId = ServiceLog(storage).add(service);

    // Only a km actually given becomes a reading. A projected km is never stored as one, so
    // readingId then stays 0.
    if (request.km >= 0) {
        OdometerReading reading;
        reading.cardId = item.cardId;
        reading.plate = service.plate;
        reading.date = request.date;
        reading.km = request.km;
        reading.source = OdometerReading::Source::Service;
        out.readingId = readings.add(reading);
    }
    return out;
}

} // namespace maintenance_done
