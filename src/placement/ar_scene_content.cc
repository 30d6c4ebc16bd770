#include "placement/ar_scene_content.h"

#include <string>

#include "placement/ar_obj_placement.h"
#include "placement/ar_obj_placement_gps.h"
#include "placement/site_slots.h"
#include "platform/ar.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/maps_service.h"
#include "platform/sound_source.h"

namespace sitewalk {
namespace {

struct TemplateSound {
  Site site;
  RolloffMode rolloffMode;
  float minDistance;  // metres
  float maxDistance;  // metres
};

constexpr TemplateSound kTemplateSounds[] = {
    {Site::kArciere, RolloffMode::kLogarithmic, 1.0f, 50.0f},
    {Site::kMedusa, RolloffMode::kLinear, 2.0f, 30.0f},
    {Site::kSpiritoFuoco, RolloffMode::kCustom, 0.5f, 25.0f},
    {Site::kSerpentePietra, RolloffMode::kLinear, 1.5f, 40.0f},
};

// A template that comes with its own anchor, which its clones keep.
constexpr Site kAnchoredTemplate = Site::kChimera;

GeofencedPlacement& AddController(SceneObject& origin, PlacementController controller) {
  if (controller == PlacementController::kCoordinates) {
    return origin.AddComponent<ARobjPlacementGPS>();
  }
  return origin.AddComponent<ARobjPlacement>();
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

  for (const SiteSlot& site : kSiteSlots) {
    placement.*site.objectTemplate = engine.CreateObject(std::string(site.site), /*active=*/false);
  }
  for (const TemplateSound& sound : kTemplateSounds) {
    SoundSource& source =
        (placement.*SlotOf(sound.site).objectTemplate)->AddComponent<SoundSource>();
    source.rolloffMode = sound.rolloffMode;
    source.minDistance = sound.minDistance;
    source.maxDistance = sound.maxDistance;
  }
  (placement.*SlotOf(kAnchoredTemplate).objectTemplate)->AddComponent<Anchor>();
}

}  // namespace sitewalk
