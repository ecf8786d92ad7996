#pragma once

#include "maintenance/maintenance_item.h"

#include <QDate>

// The card's next deadline date once one is done ("Fatto"); the user may still change it.
namespace card_deadline_renewal {

// The months to the next one when the plan item does not say: revisione 24 (48 to the first,
// from the registration), tagliando, assicurazione and bollo 12.
int defaultMonths(CardDeadline deadline, bool first = false);

// Revisione and tagliando count from the day they were done; assicurazione and bollo renew from
// the date they covered up to (`oldCardDate`), so paying early or late does not move the yearly
// date, unless that would leave it passed still (a lapsed cover starts again from the done day).
// `everyMonths` overrides the default when above 0 (not for the first revisione). A 29 February
// with no such day in the new year becomes the 28th.
QDate renewedDate(CardDeadline deadline, const QDate& done, const QDate& oldCardDate, int everyMonths = 0,
                  bool first = false);

// The card's first revisione for a vehicle registered on `registration`.
QDate firstRevisione(const QDate& registration);

} // namespace card_deadline_renewal
