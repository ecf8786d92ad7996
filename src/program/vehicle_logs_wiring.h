#pragma once

class DeadlineMenuScreen;
class VehicleCardScreen;
struct AppContext;

// The card and the deadline menu open the maintenance and fuel screens, which live above them:
// their requests are answered here.
void wireVehicleLogs(AppContext& ctx, VehicleCardScreen* card, DeadlineMenuScreen* deadlineMenu);
