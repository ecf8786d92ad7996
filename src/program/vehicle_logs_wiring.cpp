/*
 * Answers the requests the vehicle card and the deadline menu send by opening the screens that
 * serve them: the maintenance plan, the fuel screen and the list of due maintenance. It also adds
 * a reading after a card is saved. Each connection has the card or the menu as its context, so it
 * ends with that screen.
 */
#include "program/vehicle_logs_wiring.h"

#include "deadlines/deadline_menu_screen.h"
#include "fuel/fuel_screen.h"
#include "maintenance/card_save_reading.h"
#include "maintenance/due_maintenance_screen.h"
#include "maintenance/maintenance_plan_screen.h"
#include "vehicles/vehicle_card_screen.h"

void wireVehicleLogs(AppContext& ctx, VehicleCardScreen* card, DeadlineMenuScreen* deadlineMenu) {
    QObject::connect(card, &VehicleCardScreen::maintenanceRequested, card, [&ctx, card](qint64 cardId) {
        // The plan reports a moved card deadline back to the card that opened it, through
        // takeStoredDeadline.
        auto* plan = new MaintenancePlanScreen(ctx, card, cardId);
        QObject::connect(plan, &MaintenancePlanScreen::cardDeadlineMoved, card, &VehicleCardScreen::takeStoredDeadline);
        plan->present();
    });
    QObject::connect(card, &VehicleCardScreen::fuelRequested, card,
                     [&ctx, card](qint64 cardId) { FuelScreen::open(ctx, card, cardId); });
    QObject::connect(card, &VehicleCardScreen::cardSaved, card,
                     [&ctx, card](qint64 cardId, const TSchedaVeicolo& saved, const TSchedaVeicolo* before) {
                         card_reading::addAfterSave(ctx, card, cardId, saved, before);
                     });
    QObject::connect(deadlineMenu, &DeadlineMenuScreen::maintenanceListRequested, deadlineMenu,
                     [&ctx, deadlineMenu] { (new DueMaintenanceScreen(ctx, deadlineMenu))->present(); });
}
