/*
 * Checks a new odometer reading against the vehicle's other readings and words in Italian what
 * looks wrong. odometerDoubt picks out, in one pass, the extreme readings on each side of the new
 * reading's day and reports only the first problem, in a fixed order; odometerQuestion turns that
 * phrase into a question.
 */
#include "maintenance/odometer_check.h"

#include <QLocale>

namespace odometer_check {
namespace {

QString kmText(qint64 km) {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(km) + QStringLiteral(" km");
}

QString dayText(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

std::optional<QString> odometerDoubt(const QList<OdometerReading>& others, const OdometerReading& next) {
    const OdometerReading* higher = nullptr; // the highest reading on or before next's day above it
    const OdometerReading* lower = nullptr;  // the lowest reading after next's day below it
    const OdometerReading* before = nullptr; // the latest reading on or before next's day
    for (const OdometerReading& r : others) {
        // Removed or undated readings are skipped, so they can neither raise a doubt nor serve as
        // the reading before.
        if (r.removed || !r.date.isValid())
            continue;
        if (r.date > next.date) {
            if (r.km < next.km && (!lower || r.km < lower->km))
                lower = &r;
            continue;
        }
        if (r.km > next.km && (!higher || r.km > higher->km))
            higher = &r;
        // On a tie for the latest day the higher km wins, so travel is measured from the furthest
        // point reached.
        if (!before || r.date > before->date || (r.date == before->date && r.km > before->km))
            before = &r;
    }
    if (higher)
        return QStringLiteral("la lettura di %1 è più bassa di quella del %2 (%3)")
            .arg(kmText(next.km), dayText(higher->date), kmText(higher->km));
    if (lower)
        return QStringLiteral("la lettura di %1 è più alta di quella del %2, successiva (%3)")
            .arg(kmText(next.km), dayText(lower->date), kmText(lower->km));
    if (before) {
        // A same-day reading counts as one day. Example: 10,000 km on 1 March, then 13,000 on 2
        // March: 3,000 travelled exceeds 2,000 × 1, so a doubt.
        const qint64 days = std::max<qint64>(1, before->date.daysTo(next.date));
        const qint64 travelled = next.km - before->km;
        if (travelled > kMostKmPerDay * days)
            return QStringLiteral("dal %1 (%2) il veicolo avrebbe percorso %3 in %4, un salto che nessun veicolo fa")
                .arg(dayText(before->date), kmText(before->km), kmText(travelled),
                     days == 1 ? QStringLiteral("1 giorno") : QStringLiteral("%1 giorni").arg(days));
    }
    return std::nullopt;
}

std::optional<QString> odometerQuestion(const QList<OdometerReading>& others, const OdometerReading& next) {
    std::optional<QString> doubt = odometerDoubt(others, next);
    if (!doubt)
        return std::nullopt;
    // Capitalises the first letter so the phrase can open a sentence.
    doubt->front() = doubt->front().toUpper();
    return *doubt + QStringLiteral(". Registrarla lo stesso?");
}

} // namespace odometer_check
