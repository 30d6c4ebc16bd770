#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/ar.h"
#include "engine/component.h"
#include "geofence/s2_geofence.h"
#include "placement/dispatch_row.h"
#include "placement/placement_state.h"
#include "placement/site_table.h"

namespace sitewalk {

class Camera;

// The machinery both placement controllers share: the lifecycle, the geofence check every 61st
// frame inside a zone (every frame outside one), the dispatch from the site table in use, the
// clean-up and the floating-origin follow. A controller class gives its own state, which of a
// site's placements it reads, its placement and the way it re-bases the maps service.
//
// Needs, on its own object, a MapsService (and for placing in front of the camera a PlaneTracker),
// a main camera in the scene and a started LocationService; a missing maps service or camera is
// reported through the engine logger as an exception of the frame.
class GeofencedPlacement : public Component, public ObjectTemplates {
 public:
  static constexpr std::string_view kTAG = kPlacementTag;

  // A declared field that nothing reads: the follow's threshold is a fixed 2 metres.
  float FloatingOriginRange = 2;
  // Seconds the live object outlasts checks that find no zone (0: removed at the first one). A
  // check that finds a zone ends the hold: another site's zone switches objects at once.
  double ZoneHoldSeconds = 0;

  // The camera's ground position at the last re-basing, or at creation before the first one.
  glm::vec3 FloatingOrigin() const { return floatingOrigin_; }
  // Makes `objects`, followed by the main camera's object unless it is among them, the objects
  // that every re-basing moves along.
  void SetAdditionalGameObjects(std::span<const ObjectRef> objects);
  std::span<const ObjectRef> additionalGameObjects() const { return AdditionalGameObjects; }
  // The site table in use when this controller was constructed.
  const SiteTable& siteTable() const { return *sites_; }

 protected:
  // `figures` picks this controller kind's placement from a table's sites.
  GeofencedPlacement(PlacementState& state, SitePlacement SiteEntry::*figures);
  GeofencedPlacement(const GeofencedPlacement& other) = default;

  void OnCreate() override;
  void OnStart() override;
  HookSet Hooks() const override { return {.frame = true}; }
  void OnFrame() override;

  // Places the clone of `objectTemplate` as `placement` says; nothing when it cannot.
  virtual ObjectRef Place(const ObjectRef& objectTemplate, const Placement& placement) = 0;
  // Re-bases the maps service for a camera now at `groundPosition`; returns the offset it applied.
  virtual glm::vec3 MoveFloatingOrigin(glm::vec3 groundPosition) = 0;

  glm::vec3 GetCameraPositionOnGroundPlane() const;
  void TryMoveFloatingOrigin();
  void DestroyAllObjExceptOne(const ObjectRef& goToSave);
  // The own class's maps service and the scene's main camera; each throws when there is none.
  MapsService& mapsService() const;
  const Camera& mainCamera() const;
  Logger& logger() const { return *state_.mLogger; }

  Ref<Raycaster> _arRaymMn;
  Ref<PlaneTracker> arpm;
  std::optional<S2Geofence> s2geo;
  std::vector<ObjectRef> AdditionalGameObjects;

 private:
  static constexpr int32_t kFramesBetweenChecks = 60;

  void GeofenceCheck();
  void PlaceOnce(ObjectRef& slot, const ObjectRef& objectTemplate, const Placement& placement,
                 std::optional<float> scaleIncrement);

  PlacementState& state_;
  SitePlacement SiteEntry::*figures_;
  std::shared_ptr<const SiteTable> sites_ = SiteTableInUse();
  glm::vec3 floatingOrigin_{0.0f};
  int32_t frameCounter = 0;
  std::optional<double> noZoneSince_;
  // The last reading checked and its zone.
  std::optional<std::pair<float, float>> zoneReading_;
  std::string zoneAtReading_;
};

}  // namespace sitewalk
