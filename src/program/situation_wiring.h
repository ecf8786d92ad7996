#pragma once

class QWidget;
struct AppContext;

// Opens the Situazione over the main menu; a chosen row brings up its card or its cost entry in
// their own areas.
void openSituation(AppContext& ctx, QWidget* mainMenu);
