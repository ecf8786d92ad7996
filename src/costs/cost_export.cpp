/*
 * Describes the cost register's export screen and opens it for one year. setup builds, once, the
 * column table that ties each grid column to a cost record field and to its spreadsheet caption
 * and width. liveEntries gives the filter that drops voided entries. open hands both to
 * ExportScreen, together with a factory for the year's store. The store and the filter are built
 * only when ExportScreen calls these lambdas.
 */
#include "costs/cost_export.h"

#include "app/app_context.h"
#include "costs/cost_record.h"
#include "costs/voided_costs.h"
#include "records/text_rules.h"
#include "storage/storage.h"
#include "vehicle_output/export_screen.h"

namespace cost_export {

const ExportSetup& setup() {
    using F = TSchedaCosto;
    constexpr auto Date = spreadsheet::CellKind::Date;
    constexpr auto Amount = spreadsheet::CellKind::Amount;
    // Built on the first call and kept static, so the returned reference stays valid. The first
    // column has no field (-1) and no file caption. Rows marked true in the editable slot
    // (receipt, amount, payer, beneficiary and their phones, paid) are the grid's editable
    // columns, and Date and Amount give those two cells their spreadsheet kind.
    static const ExportSetup s{
        QStringLiteral("frmExpCosti"),
        QStringLiteral(" Esporta archivio costi sostenuti in Excel"),
        QStringLiteral("Costi Sostenuti"),
        QStringLiteral("Costi_Sostenuti.xls"),
        help::Topic::CostExport,
        &F::layout(),
        {
            // name, grid header, grid width, editable, field, file caption, file width
            {"colNum", "N.", 60, false, -1, nullptr, 0},
            {"colData", "Data saldo", 150, false, F::Data, "Data saldo", 150, Date},
            {"colLuogo", "Luogo", 250, false, F::Luogo, "Luogo", 250},
            {"colVeicolo", "Tipo veicolo", 250, false, F::Veicolo, "Tipo veicolo", 250},
            {"colMarca", "Marca", 250, false, F::Marca, "Marca", 250},
            {"colModello", "Modello", 250, false, F::Modello, "Modello", 250},
            {"colColore", "Colore", 200, false, F::Colore, "Colore", 200},
            {"colAlimentazione", "Alimentazione", 200, false, F::Alimentazione, "Alimentazione", 200},
            {"colTarga", "Targa", 200, false, F::Targa, "Targa", 200},
            {"colCausale", "Causale pagamento", 250, false, F::Causale, "Causale pagamento", 250},
            {"colDescrizione", "Descrizione costi", 300, false, F::Descrizione, "Descrizione costi", 300},
            {"colModalita", "Modalità di pagamento", 250, false, F::Modalita, "Modalità di pagamento", 250},
            {"colEstremi", "Estremi ricevuta", 250, true, F::Estremi, "Estremi ricevuta", 250},
            {"colImporto", "Importo in euro", 180, true, F::Importo, "Importo in euro", 200, Amount},
            {"colPagatore", "Pagatore", 250, true, F::Pagatore, "Pagatore", 250},
            {"colRecPagatore", "Tel. pagatore", 200, true, F::RecPagatore, "Tel. pagatore", 250},
            {"colBeneficiario", "Beneficiario", 250, true, F::Beneficiario, "Beneficiario", 250},
            {"colRecBeneficiario", "Tel. beneficiario", 200, true, F::RecBeneficiario, "Tel. beneficiario", 250},
            {"colConducente", "Conduttore o responsabile", 250, false, F::Conducente, "Conduttore o responsabile", 250},
            {"colRecapito", "Tel. conduttore", 200, false, F::Recapito, "Tel. conduttore", 250},
            {"colNote", "Note", 300, false, F::Note, "Note", 300},
            {"colSaldato", "Saldato", 120, true, F::Saldato, "Saldato", 200},
        },
    };
    return s;
}

ExportGridModel::Keep liveEntries(Storage& storage, int year) {
    // The year's voided positions are read once when the filter is made; each call keeps a
    // position only if it is not among them.
    return [voided = VoidedCosts::load(storage).voidedIn(year)](qint64 position) { return !voided.contains(position); };
}

void open(AppContext& ctx, QWidget* opener, int year) {
    // ctx is captured by reference, so it must outlive every call ExportScreen makes to these
    // lambdas.
    ExportScreen::open(
        ctx, opener, setup(), [&ctx, year] { return ctx.stores().costYear(year); },
        [&ctx, year] { return liveEntries(ctx.stores(), year); });
}

} // namespace cost_export
