/*
 * Connects the requests that the vehicle card, the cost screen and the deadline menu raise as
 * signals to the functions and screens of other features that answer them. Each connection uses
 * the asking screen as its context object, so it is dropped when that screen is destroyed. Each
 * lambda holds ctx by reference, so ctx must outlive all three screens.
 */
#include "program/feature_wiring.h"

#include "calendar/calendar_export.h"
#include "costs/cost_screen.h"
#include "deadlines/deadline_menu_screen.h"
#include "import/import_dialog.h"
#include "vehicle_output/vehicle_export.h"
#include "vehicle_output/vehicle_printout_screen.h"
#include "vehicle_output/vehicle_search_screen.h"
#include "vehicles/vehicle_card_screen.h"

namespace feature_wiring {

void wire(AppContext& ctx, VehicleCardScreen* card, CostScreen* costs, DeadlineMenuScreen* deadlines) {
    QObject::connect(card, &VehicleCardScreen::searchAsked, card, [&ctx, card] {
        // The search screen hands what it finds to this sink: the first function fills the card's
        // fields from the found record and its id, and the second reloads the photo.
        const VehicleSink sink{[card](const TSchedaVeicolo& found, RecordId id) { card->fillFields(found, id); },
                               [card] { card->loadPhoto(); }}; // the photo once the file is closed
        (new VehicleSearchScreen(ctx, card, QStringLiteral("autoparco"), sink))->present();
    });
    QObject::connect(card, &VehicleCardScreen::exportAsked, card, [&ctx, card] { vehicle_export::open(ctx, card); });
    QObject::connect(card, &VehicleCardScreen::importFromFileAsked, card,
                     [&ctx, card] { csv_import::openForVehicles(ctx, card); });
    QObject::connect(card, &VehicleCardScreen::printoutAsked, card,
                     [&ctx, card](bool preview, const QStringList& fields, const QImage& picture) {
                         // The signal's boolean picks the command: true opens a preview, false
                         // prints.
                         VehiclePrintoutScreen::open(ctx, card,
                                                     preview ? VehiclePrintoutScreen::Command::Preview
                                                             : VehiclePrintoutScreen::Command::Print,
                                                     fields, picture);
                     });
    QObject::connect(costs, &CostScreen::importFromFileAsked, costs,
                     [&ctx, costs](int year) { csv_import::openForCosts(ctx, costs, year); });
    QObject::connect(deadlines, &DeadlineMenuScreen::calendarExportAsked, deadlines,
                     [&ctx, deadlines] { calendar::exportFromMenu(ctx, deadlines); });
}

} // namespace feature_wiring
