/*
 * Places a site's object relative to the main camera, provided the plane tracker has at least one
 * plane. The dispatch table holds the figures of each zone; Place picks the plain or the turning
 * variant by the placement's flag, and both end in InstantiateInFront, which computes the position
 * and leaves the cloning to PlaceAnchoredClone. A null result means that nothing was placed, while
 * a missing template throws.
 */
#include "placement/ar_obj_placement.h"

#include <array>
#include <stdexcept>

#include "engine/camera.h"
#include "engine/engine.h"
#include "placement/anchored_clone.h"

namespace sitewalk {
namespace {

using enum SiteZone;
using enum PlacementVariant;

// Distances and altitudes are the site table's, except testgo1, which is placed at 5 metres
// (declared 3).
constexpr std::array<DispatchRow, 15> kDispatchTable = {{
    SiteRow("testgo1", kFirst, kPlain, 5).WithMeters(5),
    SiteRow("testgo2", kFirst, kPlain, 10),
    SiteRow("Arciere", kFirst, kTurning, 30),
    SiteRow("AlberoMuscoloso", kFirst, kPlain, 5),
    SiteRow("Chimera", kFirst, kTurning, kNotEnlarged),
    SiteRow("Chimera2", kFirst, kTurning, kNotEnlarged),
    SiteRow("Chimera3", kFirst, kTurning, kNotEnlarged),
    SiteRow("Medusa", kFirst, kTurning, kNotEnlarged),
    SiteRow("SerpentePietra", kFirst, kPlain, 20),
    SiteRow("SpiritoFuoco", kFirst, kTurning, 20),
    SiteRow("Buddha", kFirst, kPlain, kNotEnlarged),
    SiteRow("ScagliaPietra", kFirst, kPlain, 30),
    SiteRow("ScagliaPietra2", kFirst, kPlain, 30),
    SiteRow("PietreForate", kFirst, kPlain, 10),
    SiteRow("PietreForate", kSecond, kPlain, 10),
}};
// Both checks run at compile time, so a row with another site's zone, or a zone with no row or
// with two, stops the build. PietreForate has two zones and so two rows, which is how 14 sites
// make 15 rows.
static_assert(RowsKeepToTheirSites(kDispatchTable));
static_assert(OneRowPerZone(kDispatchTable));

}  // namespace

// The member pointer selects which figures of a site entry the base works with: `plane` here,
// `coordinates` in the other controller.
ARobjPlacement::ARobjPlacement() : GeofencedPlacement(state, &SiteEntry::plane) {}

std::span<const DispatchRow> ARobjPlacement::DispatchRows() {
  return kDispatchTable;
}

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
  // A missing tracker is logged, whereas a tracker without planes returns null silently. Both
  // tests come before the template is looked at, so a missing template throws only once a plane is
  // tracked.
  if (tracker == nullptr) {
    logger().Log(kTAG, "ARPlanemanager problems");
    return nullptr;
  }
  if (tracker->trackedPlaneCount() == 0) return nullptr;
  const SceneObject* objectTemplate = objRef.get();
  if (objectTemplate == nullptr) throw std::logic_error("a site has no object template");
  // With a level camera 1.5 m above the ground, a placement of 2 m ahead and 3.5 m up ends 2 m in
  // front of it and 5 m above the ground.
  const Camera& camera = mainCamera();

  // The camera's own axes, tilt included: a camera looking down puts the object lower, and the
  // altitude is measured along the camera's up, not the world's.
  const glm::vec3 position =
      (camera.position() + camera.forward() * static_cast<float>(meters)) + camera.up() * altitude;
  // The rotation comes from this controller's object, so the camera's direction decides where the
  // clone stands but not how it is turned.
  return PlaceAnchoredClone(logger(), *objectTemplate, position,
                            PlacementRotation(transform().rotation, turned));
}

}  // namespace sitewalk
