/*
 * Adds a cost line to the vehicle card's panel and keeps it on the card being shown, refreshing it
 * when a card is shown or saved. The line's request for a dossier opens DossierScreen for that
 * card id.
 */
#include "program/history_wiring.h"

#include "vehicle_history/card_cost_line.h"
#include "vehicle_history/dossier_screen.h"
#include "vehicles/vehicle_card_screen.h"

void wireVehicleHistory(AppContext& ctx, VehicleCardScreen* card) {
    // Between the notes and the status line, the one free strip of the card.
    auto* line = new CardCostLine(ctx, card->cardPanel());
    line->setGeometry(10, 630, 976, 26);
    QObject::connect(card, &VehicleCardScreen::cardShown, line, &CardCostLine::showCard);
    QObject::connect(card, &VehicleCardScreen::cardSaved, line,
                     [line](qint64 cardId, const TSchedaVeicolo& saved, const TSchedaVeicolo*) {
                         // Only the saved plate is used; the third argument is ignored.
                         line->showCard(cardId, saved[TSchedaVeicolo::Targa]);
                     });
    QObject::connect(line, &CardCostLine::dossierRequested, card,
                     [&ctx, card](qint64 cardId) { DossierScreen::open(ctx, card, cardId); });
}
