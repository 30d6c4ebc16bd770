/*
 * Keeps a site's object in the scene while the device is in that site's zone. OnCreate and OnStart
 * fetch the components; then OnFrame paces GeofenceCheck, which re-bases the floating origin,
 * finds the zone of the current reading and hands its site to PlaceOnce. The derived class
 * supplies the placing and the re-basing through Place and MoveFloatingOrigin. The slots and the
 * maps service live in state_, which is held by reference and must outlive the controller.
 */
#include "placement/geofenced_placement.h"

#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "diagnostics/tagged_logger.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "geofence/static_locations.h"
#include "location/location_service.h"
#include "platform/text_forms.h"

namespace sitewalk {
namespace {

// The follow re-bases once the camera has moved this far on the ground, metres.
constexpr float kFollowDistance = 2.0f;

}  // namespace

GeofencedPlacement::GeofencedPlacement(PlacementState& state, SitePlacement SiteEntry::*figures)
    : state_(state), figures_(figures) {}

void GeofencedPlacement::SetAdditionalGameObjects(std::span<const ObjectRef> objects) {
  const ObjectRef camera = mainCamera().sceneObject();
  std::vector<ObjectRef> list(objects.begin(), objects.end());
  bool hasCamera = false;
  for (const ObjectRef& object : objects) hasCamera = hasCamera || object == camera;
  if (!hasCamera) list.push_back(camera);
  // The new list is complete before it replaces the old one, so `objects` may be a view from
  // additionalGameObjects().
  AdditionalGameObjects = std::move(list);
}

void GeofencedPlacement::OnCreate() {
  logger().Log(kTAG, "Awake");
  _arRaymMn = sceneObject().GetComponent<Raycaster>();
  arpm = sceneObject().GetComponent<PlaneTracker>();
  floatingOrigin_ = GetCameraPositionOnGroundPlane();
  if (AdditionalGameObjects.empty()) {
    AdditionalGameObjects = {ObjectRef(mainCamera().sceneObject())};
  }
}

void GeofencedPlacement::OnStart() {
  state_.mLogger = CreateTaggedLogger();
  logger().Log(kTAG, "Start");
  s2geo.emplace();
  state_.MyMapsService = sceneObject().GetComponent<MapsService>();
  frameCounter = 0;
}

void GeofencedPlacement::OnFrame() {
  // Within a check, only PlaceOnce restarts the count: while no zone is found it stays at 60 and
  // every frame checks.
  if (frameCounter < kFramesBetweenChecks) {
    ++frameCounter;
    return;
  }
  GeofenceCheck();
}

void GeofencedPlacement::GeofenceCheck() {
  const LocationReading location = LocationService::Instance();
  // A zero coordinate counts as no reading: nothing changes and the next frame tries again.
  if (location.latitude == 0 || location.longitude == 0) return;

  MapsService& maps = mapsService();
  if (!maps.isFloatingOriginSet()) {
    maps.InitFloatingOrigin(location.latitude, location.longitude);
  } else {
    TryMoveFloatingOrigin();
  }

  // Readings change every second or two while frames come sixty times a second: the same reading
  // has the same zone.
  const std::pair<float, float> reading{location.latitude, location.longitude};
  if (reading != zoneReading_) {
    zoneReading_ = reading;
    zoneAtReading_ = sites_->ZoneAt(location.latitude, location.longitude);
  }
  state_.geoFenceCell = zoneAtReading_;
  if (state_.geoFenceCell == StaticLocations::NO_ZONE) {
    const double now = engine().time();
    // Only the first miss sets the start of the hold. With ZoneHoldSeconds 3 and a first miss at
    // 10 s, the objects stay until a check at 13 s or later.
    if (!noZoneSince_) noZoneSince_ = now;
    if (now - *noZoneSince_ < ZoneHoldSeconds) return;
    DestroySiteObjectsExcept(state_, nullptr);
    return;
  }
  noZoneSince_.reset();
  // ZoneAt returns a token only if this same table has a site for it, so the optional is not empty
  // here.
  const size_t site = *sites_->SiteOfZone(state_.geoFenceCell);
  const SitePlacement& figures = sites_->sites()[site].*figures_;
  PlaceOnce(state_.ObjectsOf(*sites_)[site], siteObjs.at(site), figures.placement,
            figures.scaleIncrement);
}

void GeofencedPlacement::PlaceOnce(ObjectRef& slot, const ObjectRef& objectTemplate,
                                   const Placement& placement,
                                   std::optional<float> scaleIncrement) {
  // Restarted even if Place then gives nothing: the slot stays empty and the next attempt comes 61
  // frames later.
  frameCounter = 0;
  if (slot) return;
  slot = Place(objectTemplate, placement);
  if (scaleIncrement && slot) slot->transform().localScale += *scaleIncrement;
  DestroyAllObjExceptOne(slot);
}

glm::vec3 GeofencedPlacement::GetCameraPositionOnGroundPlane() const {
  const glm::vec3 position = mainCamera().position();
  return {position.x, 0.0f, position.z};
}

void GeofencedPlacement::TryMoveFloatingOrigin() {
  const glm::vec3 ground = GetCameraPositionOnGroundPlane();
  const float distance = glm::distance(floatingOrigin_, ground);
  // A move from (0, 0, 0) to (1.5, 0, 1.5) is about 2.12 m and re-bases; height changes do not
  // count, since both points have y = 0.
  if (distance < kFollowDistance) return;
  const glm::vec3 offset = MoveFloatingOrigin(ground);
  // Where the camera stands now: the shift may have moved it, and the next 2 m count from there.
  floatingOrigin_ = GetCameraPositionOnGroundPlane();
  logger().Log(kTAG, "Floating Origin moved: world moved by " + FormatPosition(offset) + ", " +
                         "with distance " + FormatFloat(distance));
}

void GeofencedPlacement::DestroyAllObjExceptOne(const ObjectRef& goToSave) {
  DestroySiteObjectsExcept(state_, goToSave);
}

const Camera& GeofencedPlacement::mainCamera() const {
  const Camera* camera = engine().mainCamera();
  if (camera == nullptr) throw std::logic_error("the scene has no main camera");
  return *camera;
}

MapsService& GeofencedPlacement::mapsService() const {
  MapsService* maps = state_.MyMapsService.get();
  if (maps == nullptr) throw std::logic_error("the placement controller has no maps service");
  return *maps;
}

}  // namespace sitewalk
