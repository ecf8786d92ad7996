#pragma once

#include "reports/report_design.h"
#include "vehicle_history/dossier_contents.h"

// "Fascicolo veicolo": the card printout with its photo as the first page, then the deadlines,
// the maintenance plan and what was done, every cost of the plate year by year with its totals,
// cost per km and consumption, the attached documents listed, and their pages appended.
namespace dossier_report {

report::Report design(const dossier_contents::Contents& contents);

} // namespace dossier_report
