#include "program/stored_record_kinds.h"

#include "fuel/fuel_entry.h"
#include "fuel/fuel_log.h"
#include "maintenance/maintenance_item.h"
#include "maintenance/odometer_reading.h"
#include "maintenance/service_log.h"
#include "storage/record_kinds.h"

void declareStoredRecordKinds() {
    record_kinds::declare(QLatin1String(OdometerReading::kFileName), OdometerReading::layout());
    record_kinds::declare(QLatin1String(MaintenanceItem::kFileName), MaintenanceItem::layout());
    record_kinds::declare(QLatin1String(ServiceRecord::kFileName), ServiceRecord::layout());
    record_kinds::declare(QLatin1String(FuelLog::kFileName), FuelEntry::layout());
}
