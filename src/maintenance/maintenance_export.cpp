/*
 * Defines the two spreadsheet exports, odometer readings and maintenance plan items, as
 * ExportSetup values. Each holds its texts, a help topic, the record layout its rows are read
 * with, and one entry per column.
 */
#include "maintenance/maintenance_export.h"

#include "maintenance/maintenance_item.h"
#include "maintenance/odometer_reading.h"

namespace maintenance_export {

// Built once on the first call as a function-local static and returned by reference, so every
// caller shares the same setup.
const ExportSetup& readingsSetup() {
    using F = OdometerReading;
    constexpr auto Date = spreadsheet::CellKind::Date;
    // Each column entry follows the field order in the comment below, with an optional cell kind
    // last. Date marks the date columns. The "colNum" entry has field -1, no file caption and file
    // width 0, so it is tied to no record field. No column is editable.
    static const ExportSetup s{
        QStringLiteral("frmExpLetture"),
        QStringLiteral(" Esporta letture del contachilometri in Excel"),
        QStringLiteral("Letture km"),
        QStringLiteral("Letture_Km.xls"),
        help::Topic::Deadlines,
        &F::layout(),
        {
            // name, grid header, grid width, editable, field, file caption, file width
            {"colNum", "N.", 60, false, -1, nullptr, 0},
            {"colTarga", "Targa", 120, false, F::Targa, "Targa", 120},
            {"colData", "Data", 110, false, F::Data, "Data", 110, Date},
            {"colKm", "Km", 100, false, F::Km, "Km", 100},
            {"colOrigine", "Origine", 120, false, F::Origine, "Origine", 120},
            {"colScheda", "N. scheda", 80, false, F::Scheda, "N. scheda", 80},
            {"colAnnullata", "Annullata", 80, false, F::Annullata, "Annullata", 80},
        },
    };
    return s;
}

// Same shape as readingsSetup over the plan item layout. Each column after the leading number
// names one plan record field, under the same caption in grid and file.
const ExportSetup& planSetup() {
    using F = MaintenanceItem;
    constexpr auto Date = spreadsheet::CellKind::Date;
    static const ExportSetup s{
        QStringLiteral("frmExpManutenzioni"),
        QStringLiteral(" Esporta piani di manutenzione in Excel"),
        QStringLiteral("Piani di manutenzione"),
        QStringLiteral("Piano_Manutenzione.xls"),
        help::Topic::Deadlines,
        &F::layout(),
        {
            {"colNum", "N.", 60, false, -1, nullptr, 0},
            {"colTarga", "Targa", 120, false, F::Targa, "Targa", 120},
            {"colVoce", "Voce", 250, false, F::Voce, "Voce", 250},
            {"colOgniKm", "Ogni km", 90, false, F::OgniKm, "Ogni km", 90},
            {"colOgniMesi", "Ogni mesi", 90, false, F::OgniMesi, "Ogni mesi", 90},
            {"colUltimaData", "Ultima data", 110, false, F::UltimaData, "Ultima data", 110, Date},
            {"colUltimiKm", "Ultimi km", 100, false, F::UltimiKm, "Ultimi km", 100},
            {"colPrimaMesi", "Prima volta dopo mesi", 150, false, F::PrimaMesi, "Prima volta dopo mesi", 150},
            {"colAnticipoKm", "Preavviso km", 100, false, F::AnticipoKm, "Preavviso km", 100},
            {"colAnticipoGiorni", "Preavviso giorni", 110, false, F::AnticipoGiorni, "Preavviso giorni", 110},
            {"colScadenza", "Scadenza della scheda", 150, false, F::Scadenza, "Scadenza della scheda", 150},
            {"colScheda", "N. scheda", 80, false, F::Scheda, "N. scheda", 80},
            {"colRimossa", "Rimossa", 80, false, F::Rimossa, "Rimossa", 80},
        },
    };
    return s;
}

} // namespace maintenance_export
