#pragma once

#include "vehicle_output/export_grid_model.h"

struct AppContext;
class Storage;
struct ExportSetup;
class QString;
class QWidget;

// frmExpCosti: a year of entries in a grid (the one open on the cost screen), exported to
// "Costi_Sostenuti.xls".
namespace cost_export {

const ExportSetup& setup();
// The entries of the year an export takes: every one not voided. Throws RecordFileError.
ExportGridModel::Keep liveEntries(Storage& storage, int year);
void open(AppContext& ctx, QWidget* opener, int year);

} // namespace cost_export
