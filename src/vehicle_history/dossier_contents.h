#pragma once

#include "maintenance/plan_rows.h"
#include "maintenance/service_log.h"
#include "vehicle_history/attachment_pages.h"
#include "vehicle_history/vehicle_costs.h"
#include "vehicles/vehicle_record.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class Storage;

// Everything the vehicle dossier prints, gathered in one go from the register, the logs and the
// fleet's photos and documents.
namespace dossier_contents {

struct Attachment {
    QString name; // as the card keeps it
    QString description;
    attachment_pages::Pages pages; // no pages and a problem when it cannot be appended
};

struct Contents {
    RecordId cardId = 0;
    TSchedaVeicolo card;
    QString chassis;   // the chassis number in full where one is kept, else the card's field
    QString lifeState; // "Venduto il 03/02/2026: ..." for a vehicle out of service; empty in service
    QImage photo;      // the placeholder when the card has none
    QDate today;
    QList<PlanRow> plan;
    QList<ServiceRecord> services;
    vehicle_costs::Costs costs;
    std::optional<vehicle_costs::PerKm> perKm;
    std::optional<vehicle_costs::Consumption> consumption;
    QList<Attachment> attachments; // the card's three slots, the empty ones left out
    QStringList problems;          // what could not be read (a log, a year's register), in Italian
};

// The card stored with that plate (in its one spelling); the latest card when several share it.
// Throws RecordFileError when the register cannot be read.
std::optional<RecordId> findCard(Storage& storage, const QString& plate);

// Throws RecordFileError when the card cannot be read; the logs and registers that fail are
// named in `problems` instead, and the dossier is made from the rest.
Contents gather(Storage& storage, RecordId cardId, const QDate& today, const vehicle_costs::IsVoided& isVoided = {});

} // namespace dossier_contents
