/*
 * Gives record_kinds the field layout of each record file the features keep, registered under that
 * file's name: seven kinds in all.
 */
#include "program/stored_record_kinds.h"

#include "costs/voided_costs.h"
#include "fuel/fuel_entry.h"
#include "fuel/fuel_log.h"
#include "history/full_vin.h"
#include "history/vehicle_life.h"
#include "maintenance/maintenance_item.h"
#include "maintenance/odometer_reading.h"
#include "maintenance/service_log.h"
#include "storage/record_kinds.h"

void declareStoredRecordKinds() {
    record_kinds::declare(QLatin1String(OdometerReading::kFileName), OdometerReading::layout());
    record_kinds::declare(QLatin1String(MaintenanceItem::kFileName), MaintenanceItem::layout());
    record_kinds::declare(QLatin1String(ServiceRecord::kFileName), ServiceRecord::layout());
    // The fuel log's file is declared with the layout of a single FuelEntry, not of the log.
    record_kinds::declare(QLatin1String(FuelLog::kFileName), FuelEntry::layout());
    record_kinds::declare(QLatin1String(VehicleLife::kFileName), VehicleLife::layout());
    record_kinds::declare(QLatin1String(FullVins::kFileName), FullVins::layout());
    record_kinds::declare(QLatin1String(VoidedCosts::kFileName), VoidedCosts::layout());
}
