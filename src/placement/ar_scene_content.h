#pragma once

#include <string_view>

#include "platform/named_values.h"

namespace sitewalk {

class Engine;

// Which placement controller the AR scene carries.
enum class PlacementController { kPlane, kCoordinates };

// The controllers by the names a visit's options give them; the first is the default.
inline constexpr NamedValue<PlacementController> kPlacementControllerNames[] = {
    {"plane", PlacementController::kPlane},
    {"coordinates", PlacementController::kCoordinates},
};

// The controller named `name`, or the default one for a name that is none of theirs.
constexpr PlacementController PlacementControllerNamed(std::string_view name) {
  return ValueNamed(kPlacementControllerNames, name).value_or(kPlacementControllerNames[0].value);
}

// Adds the placement part of the AR scene to the scene being built: the camera object "AR Camera"
// (the main camera, which the AR session moves), the origin object "AR Origin" carrying the plane
// tracker, the raycaster, the maps service and the chosen controller, and one inactive object
// template per site of the table in use, named after its site, with the sound and anchor it
// declares, assigned to the controller. Add the AR session first.
void AddPlacementContent(Engine& engine, PlacementController controller);

}  // namespace sitewalk
