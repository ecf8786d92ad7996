/*
 * Works out a vehicle's fuel use from its fill-ups and judges whether a newly typed fill-up looks
 * likely. inTravelOrder sorts the entries so that litresPer100Km can walk them once, adding up
 * litres between full tanks. usual takes the median of the figures that came out. check puts the
 * typed fill-up among the stored ones to get its own figure, then tests its km against its dated
 * neighbours and its figure against the usual one. warningText and figureText turn the resulting
 * Doubt into the line the screen shows.
 */
#include "fuel/fuel_consumption.h"

#include "costs/cost_rules.h"

#include <algorithm>

namespace fuel_consumption {

QList<FuelEntry> inTravelOrder(QList<FuelEntry> entries) {
    // std::stable_sort is what keeps two fill-ups with the same date and the same km in the order
    // they came in.
    std::stable_sort(entries.begin(), entries.end(), [](const FuelEntry& a, const FuelEntry& b) {
        return a.date != b.date ? a.date < b.date : a.km < b.km;
    });
    return entries;
}

// Works out each figure with one pass and a running total. Example: a full tank at 10000 km, then
// 20 l partial at 10300, then 30 l full at 10700 km. The first full tank only sets lastFullKm. The
// partial adds 20 to burnt. The last one brings burnt to 50 and gives 50*100/700 ≈ 7.14 at its own
// index.
QList<std::optional<double>> litresPer100Km(const QList<FuelEntry>& ordered) {
    QList<std::optional<double>> figures(ordered.size());
    std::optional<qint64> lastFullKm; // where the tank was last known full
    double burnt = 0;                 // litres put in since then
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const FuelEntry& e = ordered[i];
        // A fill-up without litres neither adds to burnt nor closes or restarts a stretch.
        if (e.litres <= 0)
            continue;
        burnt += e.litres;
        if (!e.full)
            continue;
        if (lastFullKm && e.km > *lastFullKm)
            figures[i] = burnt * 100.0 / static_cast<double>(e.km - *lastFullKm);
        // Km that go backwards give no figure; the stretch starts again from this full tank.
        lastFullKm = e.km;
        burnt = 0;
    }
    return figures;
}

// Ignores the empty figures, then takes the middle value, or the mean of the two middle ones.
// Example: {6, 7, 20} gives 7; {6, 7, 8, 20} gives (7+8)/2 = 7.5.
std::optional<double> usual(const QList<std::optional<double>>& figures) {
    std::vector<double> known;
    for (const auto& f : figures)
        if (f)
            known.push_back(*f);
    if (known.size() < static_cast<std::size_t>(kUsualFrom))
        return std::nullopt;
    std::sort(known.begin(), known.end());
    const std::size_t n = known.size();
    return n % 2 ? known[n / 2] : (known[n / 2 - 1] + known[n / 2]) / 2;
}

Doubt check(const QList<FuelEntry>& stored, const FuelEntry& typed) {
    Doubt doubt;
    // The km must lie between those of the fill-ups dated before and after it.
    const FuelEntry* before = nullptr;
    const FuelEntry* after = nullptr;
    for (const FuelEntry& e : stored) {
        if (e.litres <= 0)
            continue;
        // before is the fill-up dated on or before the typed date with the highest km, so one of
        // the same day counts as earlier. after is the fill-up dated later with the lowest km.
        // Entries without litres are ignored, as litresPer100Km ignores them.
        if (e.date <= typed.date && (!before || e.km > before->km))
            before = &e;
        if (e.date > typed.date && (!after || e.km < after->km))
            after = &e;
    }

    QList<FuelEntry> all = stored;
    FuelEntry mine = typed;
    // Stored entries carry their file positions, so -1 lets the loop below find the typed copy
    // again after sorting.
    mine.position = -1; // told apart from every stored one below
    all.append(mine);
    const QList<FuelEntry> ordered = inTravelOrder(all);
    // The figure is worked out before the km tests, so doubt.figure is filled in on every return,
    // including the km clashes.
    const QList<std::optional<double>> figures = litresPer100Km(ordered);
    for (qsizetype i = 0; i < ordered.size(); ++i)
        if (ordered[i].position == -1)
            doubt.figure = figures[i];

    // The km clashes come before the usual-figure test. Only the first doubt found is reported.
    if (before && typed.km <= before->km) {
        doubt.kind = Doubt::Kind::KmNotPastEarlier;
        doubt.other = *before;
        return doubt;
    }
    if (after && typed.km >= after->km) {
        doubt.kind = Doubt::Kind::KmNotBelowLater;
        doubt.other = *after;
        return doubt;
    }
    // The usual figure is the vehicle's before this fill-up.
    const auto usualFigure = usual(litresPer100Km(inTravelOrder(stored)));
    // With kFarFactor 1.5 and a usual figure of 6, a new figure above 9 or below 4 counts as far
    // from usual. A usual figure of 0 is never compared.
    if (doubt.figure && usualFigure && *usualFigure > 0 &&
        (*doubt.figure > *usualFigure * kFarFactor || *doubt.figure < *usualFigure / kFarFactor)) {
        doubt.kind = Doubt::Kind::FarFromUsual;
        doubt.usual = *usualFigure;
    }
    return doubt;
}

QString figureText(double litresPer100Km) {
    // Rounds half up to one decimal before formatting, so 7.142857 is shown as 7.1.
    return cost_rules::shortestText(cost_rules::roundHalfUp(litresPer100Km, 1)) + QStringLiteral(" l/100 km");
}

QString warningText(const Doubt& doubt) {
    switch (doubt.kind) {
    case Doubt::Kind::None:
        return {};
    case Doubt::Kind::KmNotPastEarlier:
        return QStringLiteral("I km indicati non superano quelli del rifornimento del %1 (%2 km).")
            .arg(fuel_text::dateText(doubt.other.date), fuel_text::kmText(doubt.other.km));
    case Doubt::Kind::KmNotBelowLater:
        return QStringLiteral("I km indicati non sono inferiori a quelli del rifornimento successivo, del %1 (%2 km).")
            .arg(fuel_text::dateText(doubt.other.date), fuel_text::kmText(doubt.other.km));
    case Doubt::Kind::FarFromUsual:
        return QStringLiteral("Il consumo risulta di %1, lontano dal solito %2 di questo veicolo.")
            .arg(figureText(doubt.figure.value_or(0)), figureText(doubt.usual));
    }
    return {};
}

} // namespace fuel_consumption
