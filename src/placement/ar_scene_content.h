#pragma once

namespace sitewalk {

class Engine;

// Which placement controller the AR scene carries.
enum class PlacementController { kPlane, kCoordinates };

// Adds the placement part of the AR scene to the scene being built: the camera object "AR Camera"
// (the main camera, which the AR session moves), the origin object "AR Origin" carrying the plane
// tracker, the raycaster, the maps service and the chosen controller, and one inactive object
// template per site of the table in use, named after its site, with the sound and anchor it
// declares, assigned to the controller. Add the AR session first.
void AddPlacementContent(Engine& engine, PlacementController controller);

}  // namespace sitewalk
