/*
 * Words counts, intervals and dates for the maintenance screens; numbers go through the Italian
 * locale, so thousands take a dot.
 */
#include "maintenance/maintenance_texts.h"

#include <QLocale>
#include <QStringList>

namespace maintenance_texts {
namespace {

// The singular word is used only for exactly 1; 0 takes the plural.
QString count(qint64 n, const char* one, const char* many) {
    return QLocale(QLocale::Italian).toString(n) + u' ' + QString::fromUtf8(n == 1 ? one : many);
}

} // namespace

QString km(qint64 km) {
    return QLocale(QLocale::Italian).toString(km) + QStringLiteral(" km");
}

QString interval(int everyKm, int everyMonths) {
    QStringList parts;
    if (everyKm > 0)
        parts.append(km(everyKm));
    if (everyMonths > 0)
        parts.append(everyMonths % 12 == 0 && everyMonths >= 24 ? count(everyMonths / 12, "anno", "anni")
                                                                : count(everyMonths, "mese", "mesi"));
    return parts.isEmpty() ? QString() : QStringLiteral("ogni ") + parts.join(QStringLiteral(" o "));
}

QString dueDate(const QDate& date, bool projected) {
    // An invalid date gives empty text, so no "circa" is shown either.
    if (!date.isValid())
        return {};
    const QString text = date.toString(QStringLiteral("dd/MM/yyyy"));
    return projected ? QStringLiteral("circa ") + text : text;
}

} // namespace maintenance_texts
