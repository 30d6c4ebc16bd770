#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <GeographicLib/LocalCartesian.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/ar.h"
#include "engine/engine.h"
#include "engine/log_capture.h"
#include "engine/maps_service.h"
#include "geofence/s2_cell_id.h"
#include "geofence/static_locations.h"
#include "hosts/sim/sim_ar_device.h"
#include "hosts/sim/walker.h"
#include "location/location_service.h"
#include "placement/ar_obj_placement.h"
#include "placement/ar_obj_placement_gps.h"
#include "placement/ar_scene_content.h"
#include "test_device.h"

namespace sitewalk::testing {

// The centre of the cell of `token`, where a fix is well inside the zone.
inline GeoPoint ZoneCentre(std::string_view token) {
  const S2CellId::LatLon centre = S2CellId::FromToken(token).CenterLatLon();
  return {centre.lat, centre.lon};
}

inline constexpr std::string_view kNoZone = "XXXXXXXXXX";

// Zones of the built-in table that the tests walk into, spelled out rather than taken from the
// table, so that a changed table shows.
inline constexpr std::string_view kArciereZone = "477fd4191c";
inline constexpr std::string_view kMedusaZone = "477fd41034";
inline constexpr std::string_view kChimeraZone = "477fd4104c";
// Outside every zone.
inline constexpr GeoPoint kNowhere{StaticLocations::testgo1Lat, StaticLocations::testgo1Lon};

// The named slot of `Controller` that holds the clone of built-in site `site`: each site's slot
// bears its name, but for the two test sites'.
template <typename Controller>
ObjectRef& NamedSlot(std::string_view site) {
  const std::pair<std::string_view, ObjectRef*> slots[] = {
      {"testgo1", &Controller::TestGameObject1},
      {"testgo2", &Controller::TestGameObject2},
      {"AlberoMuscoloso", &Controller::AlberoMuscoloso},
      {"Arciere", &Controller::Arciere},
      {"Chimera", &Controller::Chimera},
      {"Chimera2", &Controller::Chimera2},
      {"Chimera3", &Controller::Chimera3},
      {"ScagliaPietra", &Controller::ScagliaPietra},
      {"ScagliaPietra2", &Controller::ScagliaPietra2},
      {"PietreForate", &Controller::PietreForate},
      {"Medusa", &Controller::Medusa},
      {"SpiritoFuoco", &Controller::SpiritoFuoco},
      {"SerpentePietra", &Controller::SerpentePietra},
      {"Buddha", &Controller::Buddha},
  };
  for (const auto& [name, slot] : slots) {
    if (name == site) return *slot;
  }
  throw std::invalid_argument("no built-in site " + std::string(site));
}

// Where the maps service puts a site at `siteLat`/`siteLon` when its origin is at `fix` as the
// location service stores it.
inline glm::vec3 Projected(GeoPoint fix, float siteLat, float siteLon) {
  MapsService maps;
  maps.InitFloatingOrigin(static_cast<float>(fix.latitude), static_cast<float>(fix.longitude));
  return maps.ToWorldPosition(siteLat, siteLon);
}

inline void ExpectRotationNear(glm::quat actual, glm::quat expected) {
  // q and -q are the same rotation.
  EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, 1e-6f)
      << "rotation (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
      << ")";
}

// The AR scene as far as placement needs it: the AR session, the placement content and a
// location service.
inline void BuildPlacementScene(Engine& engine, PlacementController controller) {
  engine.CreateObject("AR Session").AddComponent<ArSession>();
  AddPlacementContent(engine, controller);
  engine.CreateObject("LocationService").AddComponent<LocationService>();
}

struct RigOptions {
  // Planes are tracked from the start, so that the first check in a zone can place.
  SimArConfig ar{.planesAfterSeconds = 0};
  GeoPoint cameraStart{44.5, 11.28};
  // Builds the scene; BuildPlacementScene when empty.
  std::function<void(Engine&, PlacementController)> scene{};
};

// An engine at 60 frames per second, booted into the AR scene with the chosen controller. The
// camera's walker starts at `cameraStart`; the location service reports `fixStart` from the first
// frame on. The first check comes at frame 60; a later fix reaches the controller with the next
// update of the location service (every 120 frames), a check at most 61 frames after that.
class PlacementRig {
 public:
  PlacementRig(PlacementController controller, GeoPoint fixStart, RigOptions options = {})
      : controller_(controller),
        cameraOrigin_(options.cameraStart.latitude, options.cameraStart.longitude, 0.0),
        host_(Walker({{.latitude = options.cameraStart.latitude,
                       .longitude = options.cameraStart.longitude}}),
              Walker({{.latitude = fixStart.latitude, .longitude = fixStart.longitude}}),
              DeviceConfig(options.ar)),
        engine_(&host_) {
    // Class-wide state outlives each test's engine; the cell is the one piece a test reads before
    // a check of its own writes it.
    ARobjPlacement::geoFenceCell.clear();
    ARobjPlacementGPS::geoFenceCell.clear();
    auto scene = options.scene ? options.scene : BuildPlacementScene;
    engine_.RegisterScene("MainARScene", [scene, controller](Engine& e) { scene(e, controller); });
    engine_.Boot();
  }

  Engine& engine() { return engine_; }
  SimArDevice& ar() { return host_.simAr(); }
  const std::string& cell() const {
    return controller_ == PlacementController::kPlane ? ARobjPlacement::geoFenceCell
                                                      : ARobjPlacementGPS::geoFenceCell;
  }
  GeofencedPlacement& controller() const {
    return *Find("AR Origin")->GetComponent<GeofencedPlacement>();
  }

  // From the next frame on the location service reports this position.
  void ReportFix(GeoPoint where) { host_.ExtendFixes(Now(where)); }
  void ReportFixInZone(std::string_view token) { ReportFix(ZoneCentre(token)); }
  // From the next frame on the camera stands `east` and `north` metres from where it started.
  void MoveCamera(double east, double north) {
    GeoPoint where;
    double height = 0;
    cameraOrigin_.Reverse(east, north, 0.0, where.latitude, where.longitude, height);
    host_.ExtendTruePath(Now(where));
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step();
  }
  // Steps until a check has answered `token`; returns the number of frames stepped.
  int StepUntilCell(std::string_view token, int limit = 400) {
    for (int frames = 1; frames <= limit; ++frames) {
      engine_.Step();
      if (cell() == token) return frames;
    }
    ADD_FAILURE() << "no check answered " << token << " within " << limit << " frames";
    return limit;
  }
  // Steps until the next check, seen as the controller writing its cell again.
  int StepUntilNextCheck(int limit = 400) {
    const std::string answer = cell();
    ClearCell();
    const int frames = StepUntilCell(answer, limit);
    return frames;
  }
  void ClearCell() {
    (controller_ == PlacementController::kPlane ? ARobjPlacement::geoFenceCell
                                                : ARobjPlacementGPS::geoFenceCell)
        .clear();
  }

  // The placement controllers' lines logged since the last call.
  std::vector<std::string> TakeLines() {
    std::vector<std::string> lines;
    for (const std::string& line : capture_.Lines()) {
      if (line.starts_with("ARobjPlacement: ")) lines.push_back(line);
    }
    capture_.Clear();
    return lines;
  }

  SceneObject* Find(std::string_view name) const {
    for (const auto& object : engine_.objects()) {
      if (object->name() == name && !object->destroyRequested()) return object.get();
    }
    return nullptr;
  }
  int Count(std::string_view name) const {
    return static_cast<int>(
        std::count_if(engine_.objects().begin(), engine_.objects().end(),
                      [&](const auto& object) { return object->name() == name; }));
  }

 private:
  // Fixes from the first frame on; the AR device as `ar` says.
  static SimDeviceConfig DeviceConfig(const SimArConfig& ar) {
    SimDeviceConfig config;
    config.location.warmupSeconds = 0;
    config.ar = ar;
    return config;
  }
  // A point of the walk at `where` at the time of the next frame.
  WalkPoint Now(GeoPoint where) const {
    const double time = static_cast<double>(engine_.frameCount()) / engine_.framesPerSecond();
    return {.time = time, .latitude = where.latitude, .longitude = where.longitude};
  }

  LogCapture capture_;
  PlacementController controller_;
  GeographicLib::LocalCartesian cameraOrigin_;
  TestDevice host_;
  Engine engine_;
};

}  // namespace sitewalk::testing
