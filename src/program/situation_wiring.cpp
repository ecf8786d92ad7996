/*
 * Opens the Situazione screen over the main menu and, when that menu is an AreaScreen, turns a
 * chosen row into a jump to its vehicle card or its cost entry. Each jump reads the record fresh
 * from its store, then shows the target area and fills it with that record. The area is switched
 * only once both the record and the target screen exist, so a failed read leaves the user where
 * they were.
 */
#include "program/situation_wiring.h"

#include "app/app_context.h"
#include "costs/cost_record.h"
#include "costs/cost_screen.h"
#include "situation/situation_screen.h"
#include "storage/storage.h"
#include "ui/area_screen.h"
#include "ui/screens.h"
#include "ui/shared_messages.h"
#include "vehicles/vehicle_card_screen.h"
#include "vehicles/vehicle_record.h"

#include <optional>

namespace {

// The record as stored now, or nothing after telling the user why it could not be read.
std::optional<QByteArray> readStored(AppContext& ctx, QWidget* parent,
                                     const std::function<std::unique_ptr<RecordStore>()>& open, qint64 id) {
    // The store is opened for this one read and closed again. A RecordFileError from opening,
    // reading or closing ends in an error notice naming the program folder, and the caller gets
    // nothing.
    try {
        const std::unique_ptr<RecordStore> store = open();
        QByteArray record = store->read(id);
        store->close();
        return record;
    } catch (const RecordFileError&) {
        ctx.dialogs->notice(parent, NoticeKind::Error, shared_messages::accessFailureIn(ctx.programDir));
        return std::nullopt;
    }
}

void openCard(AppContext& ctx, AreaScreen* mainMenu, qint64 cardId) {
    const std::optional<QByteArray> record = readStored(
        ctx, mainMenu, [&ctx] { return ctx.stores().vehicles(Storage::Open::Existing); }, cardId);
    auto* card = ctx.screens->area<VehicleCardScreen>(QStringLiteral("frmAutoparco"));
    if (!record || !card)
        return;
    mainMenu->goTo(QStringLiteral("frmAutoparco")); // its show handler starts from an empty card
    // Filling must come after goTo: fields filled before it would be emptied by the show handler.
    card->fillFields(TSchedaVeicolo::decode(*record), cardId);
    card->loadPhoto();
}

void openEntry(AppContext& ctx, AreaScreen* mainMenu, int year, qint64 entryId) {
    const std::optional<QByteArray> record = readStored(
        ctx, mainMenu, [&ctx, year] { return ctx.stores().costYear(year, Storage::Open::Existing); }, entryId);
    auto* costs = ctx.screens->area<CostScreen>(QStringLiteral("frmCosti"));
    if (!record || !costs)
        return;
    // The cost screen is set to the record's year before it is shown, so the entry is loaded into
    // the same year it was read from.
    costs->openYear(year);
    mainMenu->goTo(QStringLiteral("frmCosti"));
    costs->loadEntry(TSchedaCosto::decode(*record), entryId);
}

} // namespace

void openSituation(AppContext& ctx, QWidget* mainMenu) {
    auto* screen = new SituationScreen(ctx, mainMenu);
    auto* menu = qobject_cast<AreaScreen*>(mainMenu);
    // Without an AreaScreen menu the screen still opens, but a chosen row leads nowhere. The menu
    // is each connection's context, so the connections end when the menu is destroyed.
    if (menu) {
        QObject::connect(screen, &SituationScreen::cardChosen, menu,
                         [&ctx, menu](qint64 cardId) { openCard(ctx, menu, cardId); });
        QObject::connect(screen, &SituationScreen::entryChosen, menu,
                         [&ctx, menu](int year, qint64 entryId) { openEntry(ctx, menu, year, entryId); });
    }
    screen->present();
}
