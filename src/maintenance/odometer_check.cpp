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

std::optional<QString> odometerQuestion(const QList<OdometerReading>& earlier, const OdometerReading& next) {
    const OdometerReading* higher = nullptr; // the highest reading on or before next's day above it
    const OdometerReading* before = nullptr; // the latest reading on or before next's day
    for (const OdometerReading& r : earlier) {
        if (r.removed || !r.date.isValid() || r.date > next.date)
            continue;
        if (r.km > next.km && (!higher || r.km > higher->km))
            higher = &r;
        if (!before || r.date > before->date || (r.date == before->date && r.km > before->km))
            before = &r;
    }
    if (higher)
        return QStringLiteral("La lettura di %1 è più bassa di quella del %2 (%3). Registrarla lo stesso?")
            .arg(kmText(next.km), dayText(higher->date), kmText(higher->km));
    if (before) {
        const qint64 days = std::max<qint64>(1, before->date.daysTo(next.date));
        const qint64 travelled = next.km - before->km;
        if (travelled > kMostKmPerDay * days)
            return QStringLiteral("Dal %1 (%2) il veicolo avrebbe percorso %3 in %4: è un salto che nessun "
                                  "veicolo fa. Registrare lo stesso la lettura?")
                .arg(dayText(before->date), kmText(before->km), kmText(travelled),
                     days == 1 ? QStringLiteral("1 giorno") : QStringLiteral("%1 giorni").arg(days));
    }
    return std::nullopt;
}

} // namespace odometer_check
