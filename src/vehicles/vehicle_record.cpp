/*
 * Ties the vehicle card to its shared record layout and names each field's control on screen.
 */
#include "vehicles/vehicle_record.h"

#include "storage/record_layouts.h"

const RecordLayout& TSchedaVeicolo::layout() {
    return record_layouts::vehicle();
}

QString TSchedaVeicolo::controlName(int field) {
    return (field < kDataFieldCount ? QStringLiteral("txt") : QStringLiteral("lbl")) + fieldName(field);
}
