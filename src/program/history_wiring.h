#pragma once

class VehicleCardScreen;
struct AppContext;

// The card shows what its vehicle cost over the years and opens the vehicle's dossier.
void wireVehicleHistory(AppContext& ctx, VehicleCardScreen* card);
