/*
 * Keeps the stored texts of the paid flag and the record layout that encodes and decodes cost
 * entries.
 */
#include "costs/cost_record.h"

#include "storage/record_layouts.h"

const QString& TSchedaCosto::paid() {
    static const QString kPaid = QStringLiteral("Sì");
    return kPaid;
}

const QString& TSchedaCosto::unpaid() {
    static const QString kUnpaid = QStringLiteral("No");
    return kUnpaid;
}

const RecordLayout& TSchedaCosto::layout() {
    return record_layouts::cost();
}
