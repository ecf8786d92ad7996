#pragma once

// Voided cost entries belong to a vehicle's history, but the cost screens, lists and summaries
// leave them out of their sums too, and those sit below this folder: the rules live with them.
#include "costs/voided_costs.h"
