/*
 * Loads the voided cost entries once into a shared set and returns a lookup; every copy of that
 * lookup answers from the same loaded set.
 */
#include "vehicle_history/voided_entries.h"

#include "costs/voided_costs.h"

#include <memory>

namespace voided_entries {

vehicle_costs::IsVoided isVoidedIn(Storage& storage) {
    auto voids = std::make_shared<const VoidedCosts>(VoidedCosts::load(storage));
    return [voids](int year, RecordId id) { return voids->isVoided(year, id); };
}

} // namespace voided_entries
