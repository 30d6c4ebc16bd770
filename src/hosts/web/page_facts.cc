/*
 * Builds one JavaScript object from the core's constants, so that the page compares against the
 * same permission, scene and controller names as the C++ side.
 */
#include "hosts/web/page_facts.h"

#include <string>

#include "permissions/permission_names.h"
#include "placement/ar_scene_content.h"
#include "scenes/scene_names.h"

namespace sitewalk {

using emscripten::val;

val PageFacts() {
  val facts = val::object();
  facts.set("fineLocationPermission", std::string(kFineLocationPermission));
  facts.set("menuScene", std::string(kMenuScene));
  facts.set("arScene", std::string(kMainArScene));
  val controllers = val::array();
  // The table's order carries over to the array, where the first place marks the default
  // controller.
  for (const NamedValue<PlacementController>& named : kPlacementControllerNames) {
    val controller = val::object();
    controller.set("name", std::string(named.name));
    controller.set("atCoordinates", named.value == PlacementController::kCoordinates);
    controllers.call<void>("push", controller);
  }
  facts.set("controllers", controllers);
  return facts;
}

}  // namespace sitewalk
