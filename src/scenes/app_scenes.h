#pragma once

#include "placement/ar_scene_content.h"

namespace sitewalk {

class Engine;

struct AppOptions {
  // Which placement controller the AR scene carries.
  PlacementController controller = PlacementController::kPlane;
  // How long the controller keeps the live object through checks that find no zone, seconds.
  double zoneHoldSeconds = 0;
};

// Registers the app's three scenes, the boot scene first: "Boot", "Menu" and "MainARScene".
void RegisterAppScenes(Engine& engine, const AppOptions& options);

// The builders of the three scenes, for hosts and tests that register a scene set of their own.
// Boot: the notice check. Menu: the scene selection with the AR button (not interactable until the
// AR feature check enables it) and the decline button. AR scene: the AR session with its reset
// handler, the placement and location content, the reset button, and the navigation with the
// reload and back buttons.
void BuildBootScene(Engine& engine);
void BuildMenuScene(Engine& engine);
void BuildMainArScene(Engine& engine, const AppOptions& options);

}  // namespace sitewalk
