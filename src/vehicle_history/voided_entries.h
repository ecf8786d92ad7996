#pragma once

#include "vehicle_history/vehicle_costs.h"

class Storage;

namespace voided_entries {

// The voided cost entries of the fleet, read once, as the cost totals ask for them. Throws
// RecordFileError when the file of voided entries cannot be read.
vehicle_costs::IsVoided isVoidedIn(Storage& storage);

} // namespace voided_entries
