/*
 * Builds the placement objects of the scene in the order their lookups need: camera, origin with
 * its services, controller, then one template per site. The controller supplies the site table and
 * also receives the templates, so it has to exist before they are made.
 */
#include "placement/ar_scene_content.h"

#include "engine/ar.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/maps_service.h"
#include "engine/sound_source.h"
#include "placement/ar_obj_placement.h"
#include "placement/ar_obj_placement_gps.h"

namespace sitewalk {
namespace {

GeofencedPlacement& AddController(SceneObject& origin, PlacementController controller) {
  if (controller == PlacementController::kCoordinates) {
    return origin.AddComponent<ARobjPlacementGPS>();
  }
  return origin.AddComponent<ARobjPlacement>();
}

void AddSiteTemplates(Engine& engine, GeofencedPlacement& placement, const SiteTable& sites) {
  // Templates are appended in the table's order, so the nth site's template is the nth one added
  // to `siteObjs`; skipping a site here would shift all those after it.
  for (const SiteEntry& site : sites.sites()) {
    SceneObject& objectTemplate = engine.CreateObject(site.name, /*active=*/false);
    placement.siteObjs.push_back(ObjectRef(objectTemplate));
    if (site.sound) {
      SoundSource& source = objectTemplate.AddComponent<SoundSource>();
      source.rolloffMode = site.sound->rolloffMode;
      source.minDistance = site.sound->minDistance;
      source.maxDistance = site.sound->maxDistance;
    }
    // An anchor put on the template reaches its clones, and PlaceAnchoredClone then adds none.
    if (site.anchoredTemplate) objectTemplate.AddComponent<Anchor>();
  }
}

}  // namespace

void AddPlacementContent(Engine& engine, PlacementController controller) {
  // The camera and the origin's other components come before the controller, which looks for them
  // when it is created.
  engine.CreateObject("AR Camera").AddComponent<Camera>(/*isMain=*/true);
  SceneObject& origin = engine.CreateObject("AR Origin");
  origin.AddComponent<PlaneTracker>();
  origin.AddComponent<Raycaster>();
  origin.AddComponent<MapsService>();
  GeofencedPlacement& placement = AddController(origin, controller);

  AddSiteTemplates(engine, placement, placement.siteTable());
}

}  // namespace sitewalk
