#pragma once

class CostScreen;
class DeadlineMenuScreen;
class VehicleCardScreen;
struct AppContext;

// A screen that opens another feature's screen asks for it with a signal; the answer is wired
// here, above every feature, so no feature folder includes another that includes it back.
namespace feature_wiring {

void wire(AppContext& ctx, VehicleCardScreen* card, CostScreen* costs, DeadlineMenuScreen* deadlines);

} // namespace feature_wiring
