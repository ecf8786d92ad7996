/*
 * Computes the next due date of a vehicle card deadline from the day it was done, using the item's
 * own interval or a default per kind. Yearly covers renew from the old card date unless that date
 * would already be past.
 */
#include "maintenance/card_deadline_renewal.h"

namespace card_deadline_renewal {

int defaultMonths(CardDeadline deadline, bool first) {
    switch (deadline) {
    case CardDeadline::Revisione:
        return first ? 48 : 24;
    case CardDeadline::Tagliando:
    case CardDeadline::Assicurazione:
    case CardDeadline::Bollo:
        return 12;
    case CardDeadline::None:
        break;
    }
    // None yields 0, so renewedDate returns an invalid date for it unless a positive everyMonths
    // is given.
    return 0;
}

QDate renewedDate(CardDeadline deadline, const QDate& done, const QDate& oldCardDate, int everyMonths, bool first) {
    // everyMonths is ignored for the first revisione: firstRevisione passes 0 with first set,
    // which gives 48 months.
    const int months = everyMonths > 0 && !first ? everyMonths : defaultMonths(deadline, first);
    if (!done.isValid() || months <= 0)
        return {};
    const bool yearly = deadline == CardDeadline::Assicurazione || deadline == CardDeadline::Bollo;
    // With 12 months, a cover ending 31 March and paid on 10 March renews to 31 March of the next
    // year; if it is paid after that next 31 March, it renews 12 months from the payment day.
    if (yearly && oldCardDate.isValid()) {
        // A cover that lapsed long ago starts again from the day it was paid.
        const QDate next = oldCardDate.addMonths(months);
        if (next > done)
            return next;
    }
    return done.addMonths(months);
}

QDate firstRevisione(const QDate& registration) {
    return renewedDate(CardDeadline::Revisione, registration, QDate(), 0, true);
}

} // namespace card_deadline_renewal
