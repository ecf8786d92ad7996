/*
 * Keeps track of which vehicle cards are sold or scrapped, using one history file read and written
 * through history_records. load scans the records in file order into a hash of retired cards. A
 * later record of a card replaces an earlier one, and a back-in-service record removes the card.
 * isRetired and stateOf answer from that hash. record only appends, so a fresh load is needed to
 * see what it wrote.
 */
#include "history/vehicle_life.h"

#include "history/history_records.h"
#include "records/text_rules.h"

namespace {

// These are the stored state texts; storedKind writes them and kindOf reads them back, so both use
// one spelling.
constexpr auto kSold = "venduto";
constexpr auto kScrapped = "demolito";

// In service is stored as an empty state text, which kindOf reads back as InService.
QString storedKind(VehicleState::Kind kind) {
    switch (kind) {
    case VehicleState::Kind::Sold:
        return QLatin1String(kSold);
    case VehicleState::Kind::Scrapped:
        return QLatin1String(kScrapped);
    case VehicleState::Kind::InService:
        break;
    }
    return QString();
}

// An unknown state text (written by a later version, or damaged) is no decision at all.
std::optional<VehicleState::Kind> kindOf(const QString& stored) {
    // A text that is blank after trimming means the card was put back in service.
    const QString t = text::lowerAZ(text::trimmed(stored));
    if (t.isEmpty())
        return VehicleState::Kind::InService;
    if (t == QLatin1String(kSold))
        return VehicleState::Kind::Sold;
    if (t == QLatin1String(kScrapped))
        return VehicleState::Kind::Scrapped;
    return std::nullopt;
}

} // namespace

const RecordLayout& VehicleLife::layout() {
    static const RecordLayout kLayout{{"Scheda", 10}, {"Targa", 12}, {"Stato", 10}, {"Data", 10}, {"Nota", 250}};
    return kLayout;
}

VehicleLife VehicleLife::load(Storage& storage) {
    VehicleLife life;
    history_records::scan(storage, QLatin1String(kFileName), layout(), [&](const QStringList& v) {
        const RecordId card = history_records::idOf(v[Scheda]);
        const std::optional<VehicleState::Kind> kind = kindOf(v[Stato]);
        // A record with no usable card id or an unknown state is skipped whole: it neither retires
        // the card nor undoes an earlier retirement.
        if (card <= 0 || !kind)
            return;
        if (*kind == VehicleState::Kind::InService) {
            life.m_retired.remove(card);
            return;
        }
        life.m_retired.insert(card, VehicleState{card, v[Targa], *kind, history_records::dateOf(v[Data]), v[Nota]});
    });
    return life;
}

bool VehicleLife::isRetired(RecordId cardId) const {
    return m_retired.contains(cardId);
}

VehicleState VehicleLife::stateOf(RecordId cardId) const {
    // value gives a default VehicleState (InService, no date) for a card never retired; cardId is
    // set afterwards so the result always names the card asked for.
    VehicleState state = m_retired.value(cardId);
    state.cardId = cardId;
    return state;
}

void VehicleLife::record(Storage& storage, const VehicleState& state) {
    history_records::append(storage, QLatin1String(kFileName), layout(),
                            {QString::number(state.cardId), state.plate, storedKind(state.kind),
                             history_records::dateText(state.date), state.note});
}

QString VehicleLife::kindName(VehicleState::Kind kind) {
    switch (kind) {
    case VehicleState::Kind::Sold:
        return QStringLiteral("Venduto");
    case VehicleState::Kind::Scrapped:
        return QStringLiteral("Demolito");
    case VehicleState::Kind::InService:
        break;
    }
    return QStringLiteral("In servizio");
}

QString VehicleLife::describe(const VehicleState& state) {
    // A date is added only to a retired state with a valid date: Sold with a date becomes "Venduto
    // il " plus dateText, and without one just "Venduto".
    if (!state.retired() || !state.date.isValid())
        return kindName(state.kind);
    return kindName(state.kind) + QStringLiteral(" il ") + history_records::dateText(state.date);
}
