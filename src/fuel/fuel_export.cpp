/*
 * Writes a vehicle's fill-ups to a single-sheet .xlsx workbook through xlsx::save, one row per
 * entry in the order given. The cell callback fills each column from the entry, or from the
 * parallel figures list.
 */
#include "fuel/fuel_export.h"

#include "costs/cost_rules.h"
#include "vehicle_output/xlsx_file.h"

namespace fuel_export {

// Keeps only ASCII letters and digits. "AB 123-CD" gives "Rifornimenti_AB123CD.xlsx", and a plate
// with none of them gives "Rifornimenti_veicolo.xlsx".
QString fileNameFor(const QString& plate) {
    QString bare;
    for (const QChar c : plate)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            bare.append(c);
    return QStringLiteral("Rifornimenti_%1.xlsx").arg(bare.isEmpty() ? QStringLiteral("veicolo") : bare);
}

bool save(const QString& path, const QList<FuelEntry>& ordered, const QList<std::optional<double>>& figures) {
    using spreadsheet::CellKind;
    const spreadsheet::Sheet sheet{QStringLiteral("Rifornimenti"),
                                   {{QStringLiteral("Targa"), 90, CellKind::Text},
                                    {QStringLiteral("Data"), 90, CellKind::Date},
                                    {QStringLiteral("Km"), 80, CellKind::Text},
                                    {QStringLiteral("Litri"), 70, CellKind::Text},
                                    {QStringLiteral("Importo"), 90, CellKind::Amount},
                                    {QStringLiteral("Pieno"), 50, CellKind::Text},
                                    {QStringLiteral("Consumo (l/100 km)"), 130, CellKind::Text}}};
    // The column numbers follow the order of the sheet's column list above, so the two must change
    // together.
    const auto cell = [&](int row, int column) -> QString {
        const FuelEntry& e = ordered[row];
        switch (column) {
        case 0:
            return e.plate;
        case 1:
            return fuel_text::dateText(e.date);
        case 2:
            // Km are written as plain digits, without the dots the screen shows.
            return QString::number(e.km);
        case 3:
            return fuel_text::litresText(e.litres);
        case 4:
            return e.amount;
        case 5:
            return e.full ? QStringLiteral("Sì") : QStringLiteral("No");
        case 6: {
            // value() gives an empty optional for a row past the end of figures, so a shorter list
            // leaves those cells blank.
            const auto figure = figures.value(row);
            return figure ? cost_rules::shortestText(cost_rules::roundHalfUp(*figure, 1)) : QString();
        }
        default:
            return {};
        }
    };
    return xlsx::save(path, sheet, static_cast<int>(ordered.size()), cell);
}

} // namespace fuel_export
