#include "placement/ar_obj_placement.h"

#include <array>
#include <stdexcept>

#include "placement/anchored_clone.h"
#include "platform/camera.h"
#include "platform/engine.h"

namespace sitewalk {
namespace {

constexpr Placement Ahead(int meters, float altitude) {
  return {.turned = false, .meters = meters, .height = altitude};
}

constexpr Placement AheadTurned(int meters, float altitude) {
  return {.turned = true, .meters = meters, .height = altitude};
}

// Distances and altitudes are the site table's, except testgo1, which is placed at 5 metres.
constexpr std::array<DispatchRow, 15> kDispatchTable = {{
    {"477e2b3a1c", Site::kTestgo1, Ahead(5, 0), 5},
    {"477fd4ee04", Site::kTestgo2, Ahead(5, 0), 10},
    {"477fd4191c", Site::kArciere, AheadTurned(5, 0), 30},
    {"477fd4109c", Site::kAlberoMuscoloso, Ahead(5, 0), 5},
    {"477fd4104c", Site::kChimera, AheadTurned(8, -2), kNotEnlarged},
    {"477fd4177c", Site::kChimera2, AheadTurned(8, -2), kNotEnlarged},
    {"477fd42194", Site::kChimera3, AheadTurned(8, -2), kNotEnlarged},
    {"477fd41034", Site::kMedusa, AheadTurned(5, 2), kNotEnlarged},
    {"477fd421dc", Site::kSerpentePietra, Ahead(3, 2), 20},
    {"477fd41f4c", Site::kSpiritoFuoco, AheadTurned(2, 2), 20},
    {"___", Site::kBuddha, Ahead(3, 5), kNotEnlarged},
    {"477fd4199c", Site::kScagliaPietra, Ahead(3, 2), 30},
    {"477fd4103c", Site::kScagliaPietra2, Ahead(5, 3), 30},
    {"477fd4198c", Site::kPietreForate, Ahead(8, 3), 10},
    {"477fd419c4", Site::kPietreForate, Ahead(8, 3), 10},
}};

}  // namespace

ARobjPlacement::ARobjPlacement() : GeofencedPlacement(state, kDispatchTable) {}

std::unique_ptr<Component> ARobjPlacement::Copy() const {
  return std::make_unique<ARobjPlacement>(*this);
}

ObjectRef ARobjPlacement::Place(const ObjectRef& objectTemplate, const Placement& placement) {
  if (placement.turned) {
    return InstantiateAtandRotate(arpm, objectTemplate, placement.meters, placement.height);
  }
  return InstantiateAt(arpm, objectTemplate, placement.meters, placement.height);
}

glm::vec3 ARobjPlacement::MoveFloatingOrigin(glm::vec3 groundPosition) {
  return mapsService().MoveFloatingOrigin(groundPosition, AdditionalGameObjects);
}

ObjectRef ARobjPlacement::InstantiateAt(const Ref<PlaneTracker>& arpm, const ObjectRef& objRef,
                                        int meters, float altitude) {
  return InstantiateInFront(arpm, objRef, meters, altitude, false);
}

ObjectRef ARobjPlacement::InstantiateAtandRotate(const Ref<PlaneTracker>& arpm,
                                                 const ObjectRef& objRef, int meters,
                                                 float altitude) {
  return InstantiateInFront(arpm, objRef, meters, altitude, true);
}

ObjectRef ARobjPlacement::InstantiateInFront(const Ref<PlaneTracker>& planes,
                                             const ObjectRef& objRef, int meters, float altitude,
                                             bool turned) {
  const PlaneTracker* tracker = planes.get();
  if (tracker == nullptr) {
    logger().Log(kTAG, "ARPlanemanager problems");
    return nullptr;
  }
  if (tracker->trackedPlaneCount() == 0) return nullptr;
  const SceneObject* objectTemplate = objRef.get();
  if (objectTemplate == nullptr) throw std::logic_error("a site has no object template");
  const Camera& camera = mainCamera();

  // The camera's own axes, tilt included: a camera looking down puts the object lower, and the
  // altitude is measured along the camera's up, not the world's.
  const glm::vec3 position =
      (camera.position() + camera.forward() * static_cast<float>(meters)) + camera.up() * altitude;
  return PlaceAnchoredClone(logger(), *objectTemplate, position,
                            PlacementRotation(transform().rotation, turned));
}

}  // namespace sitewalk
