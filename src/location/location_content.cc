/*
 * Builds two scene objects: one runs the location service, the other pairs a text label with the
 * component that writes the cell text to it.
 */
#include "location/location_content.h"

#include "engine/engine.h"
#include "engine/ui.h"
#include "location/location_service.h"
#include "location/update_gps_camera.h"

namespace sitewalk {

void AddLocationContent(Engine& engine, const std::string& labelCell) {
  engine.CreateObject("LocationService").AddComponent<LocationService>();
  SceneObject& label = engine.CreateObject("Cell label");
  TextLabel& text = label.AddComponent<TextLabel>();
  label.AddComponent<UpdateGPScamera>(labelCell).coordinates = text;
}

}  // namespace sitewalk
