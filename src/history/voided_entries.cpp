/*
 * Gives a default-constructed vehicle_costs::IsVoided, whatever the storage holds.
 */
#include "history/voided_entries.h"

namespace voided_entries {

vehicle_costs::IsVoided isVoidedIn(Storage&) {
    return {};
}

} // namespace voided_entries
