#pragma once

#include "vehicle_output/export_screen.h"

// The odometer readings and the maintenance plans as spreadsheets, like the cards and costs: the
// columns the CSV imports read back carry the names those imports look for.
namespace maintenance_export {

const ExportSetup& readingsSetup();
const ExportSetup& planSetup();

} // namespace maintenance_export
