/*
 * Describes how the vehicle archive is exported to a spreadsheet, and opens the export screen with
 * that description. setup() builds a single static ExportSetup holding the screen name and
 * caption, the sheet name and default file name, the help topic, the record layout, one entry per
 * grid column, and a hook that runs on the loaded grid. open() passes this setup to ExportScreen
 * together with a function that opens the vehicle store.
 */
#include "vehicle_output/vehicle_export.h"

#include "app/app_context.h"
#include "history/full_vin.h"
#include "storage/storage.h"
#include "vehicle_output/export_screen.h"
#include "vehicles/vehicle_record.h"

#include <algorithm>

namespace vehicle_export {

// Built on the first call and returned by reference afterwards; the hook reads the column list
// back through setup() when it runs.
const ExportSetup& setup() {
    using F = TSchedaVeicolo;
    constexpr auto Date = spreadsheet::CellKind::Date;
    // Columns that end with Date are typed as dates in formats that know cell types; the rest stay
    // text. The N. column has no field (-1) and no file caption.
    static const ExportSetup s{
        QStringLiteral("frmExpAutoparco"),
        QStringLiteral(" Esportazione archivio veicoli in Excel"),
        QStringLiteral("Parco Automezzi"),
        QStringLiteral("Parco_Automezzi.xls"),
        help::Topic::VehicleExport,
        &F::layout(),
        {
            // name, grid header, grid width, editable, field, file caption, file width
            {"colNum", "N.", 60, false, -1, nullptr, 0},
            {"colTipo", "Tipo veicolo", 200, false, F::Tipo, "Tipo veicolo", 250},
            {"colDestinazione", "Destinazione ed uso", 200, false, F::Destinazione, "Destinazione ed uso", 300},
            {"colMarca", "Marca", 200, false, F::Marca, "Marca", 250},
            {"colModello", "Modello", 200, true, F::Modello, "Modello", 250},
            {"colTarga", "Targa", 160, true, F::Targa, "Targa", 200},
            {"colAnno", "Immatricolazione", 160, true, F::Anno, "Immatricolazione", 200},
            {"colColore", "Colore", 200, true, F::Colore, "Colore", 250},
            {"colTelaio", "Telaio", 200, false, F::Telaio, "Telaio", 250},
            {"colPneumatici", "Pneumatici", 250, false, F::Pneumatici, "Pneumatici", 300},
            {"colStato", "Stato veicolo", 200, true, F::Stato, "Stato veicolo", 250},
            {"colKm", "Km percorsi", 180, false, F::Chilometri, "Km percorsi", 250},
            {"colAlimentazione", "Alimentazione", 180, false, F::Alimentazione, "Alimentazione", 250},
            {"colCilindrata", "Cilindrata", 180, false, F::Cilindrata, "Cilindrata", 250},
            {"colKW", "kW", 160, true, F::KW, "kW", 250},
            {"colAmbiente", "Compatibilità ambientale", 200, false, F::Ambiente, "Compatibilità ambientale", 250},
            {"coProprietario", "Proprietario", 250, true, F::Proprietario, "Proprietario", 300},
            {"colAutista", "Autista", 200, false, F::Autista, "Autista", 250},
            {"colTelAutista", "Tel. autista", 160, true, F::TelAutista, "Tel. autista", 200},
            {"colMeccanico", "Meccanico", 200, true, F::Meccanico, "Meccanico", 250},
            {"coTelMeccanico", "Tel. meccanico", 160, true, F::TelMeccanico, "Tel. meccanico", 200},
            {"colScadRevisione", "Scad. revisione", 160, true, F::ScadRevisione, "Scad. revisione", 200, Date},
            {"colScadTagliando", "Scad. tagliando", 160, true, F::ScadTagliando, "Scad. tagliando", 200, Date},
            {"coScadAssicurazione", "Scad. assicurazione", 160, true, F::ScadAssicurazione, "Scad. assicurazione", 200,
             Date},
            {"colScadBollo", "Scad. bollo", 160, true, F::ScadBollo, "Scad. bollo", 200, Date},
            {"colNote", "Note", 350, true, F::Note, "Note", 400},
        },
        // The card keeps 10 characters of the chassis number; the export writes the whole.
        [](Storage& storage, ExportGridModel& grid) {
            const std::vector<ExportSetup::Column>& columns = setup().columns;
            // Position of the chassis column, found by its field rather than fixed, so reordering
            // the list above keeps the hook correct; if no column had that field, the result would
            // equal columns.size().
            const int chassis = int(std::find_if(columns.begin(), columns.end(),
                                                 [](const ExportSetup::Column& c) { return c.field == F::Telaio; }) -
                                    columns.begin());
            // The full chassis numbers kept beside the cards.
            const FullVins vins = FullVins::load(storage);
            for (const RecordId card : vins.cards()) {
                // Card ids count from 1 and grid rows from 0, so card 5 is row 4; cards past the
                // grid's last record are skipped.
                const int row = int(card - 1);
                if (row >= grid.recordCount())
                    continue;
                const QString stored = grid.cell(row, chassis);
                // A cell changes only when the full number differs from what the card stores, and
                // showInstead changes what the grid shows in that cell.
                if (const QString full = vins.fullOf(card, stored); full != stored)
                    grid.showInstead(row, chassis, full);
            }
        },
    };
    return s;
}

void open(AppContext& ctx, QWidget* opener) {
    // The store opener captures ctx by reference, so the context has to outlive the screen.
    ExportScreen::open(ctx, opener, setup(), [&ctx] { return ctx.stores().vehicles(); });
}

} // namespace vehicle_export
