#pragma once

namespace sitewalk {

class Engine;

// Which placement controller the AR scene carries.
enum class PlacementController { kPlane, kCoordinates };

// Adds the placement part of the AR scene to the scene being built: the camera object "AR Camera"
// (the main camera, which the AR session moves), the origin object "AR Origin" carrying the plane
// tracker, the raycaster, the maps service and the chosen controller, and the 14 inactive object
// templates, each named after its site, assigned to the controller; with a run-time site table in
// use, one template per site of it instead, with the sound and anchor it declares. Add the AR
// session first.
void AddPlacementContent(Engine& engine, PlacementController controller);

}  // namespace sitewalk
