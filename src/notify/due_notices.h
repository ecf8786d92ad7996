#pragma once

#include "maintenance/due_maintenance.h"

#include <QList>
#include <QSet>
#include <QString>

// What a notice tells: the deadlines and maintenance overdue or within their lead time, one line
// each, and the words of the desktop notice and of the e-mail digest.
namespace notify {

struct DueNotice {
    QString key;   // the same deadline keeps its key from one day to the next, until it is renewed
    QString plate; // of the vehicle, for grouping
    QString what;  // "Assicurazione: scaduta da 3 giorni"
    bool overdue = false;
};

QList<DueNotice> noticesFrom(const QList<DueMaintenanceRow>& rows);
QList<DueNotice> notYetNotified(const QList<DueNotice>& notices, const QSet<QString>& notifiedKeys);

// "Vestrano: 2 scadenze superate e 1 vicina".
QString summary(const QList<DueNotice>& notices);
// The first `shown` notices, one per line ("AA111AA, Assicurazione: scaduta da 3 giorni"), then
// "e altre 4" when more remain.
QString body(const QList<DueNotice>& notices, int shown = 5);

} // namespace notify
