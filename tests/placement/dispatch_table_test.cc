#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/camera.h"
#include "geofence/s2_cell_id.h"
#include "placement/ar_obj_placement.h"
#include "placement/ar_obj_placement_gps.h"
#include "placement_rig.h"

namespace sitewalk {
namespace {

using testing::ExpectRotationNear;
using testing::NamedSlot;
using testing::PlacementRig;
using testing::Projected;
using testing::ZoneCentre;

// The placement operation of a row: the plain one, or the one that adds a half turn.
enum class Operation { kAt, kAtandRotate };

// What every row does, whichever the controller: which site's slot its clone goes to (the clone
// carries the site's name), whether it is turned, and how much it is enlarged.
struct Outcome {
  std::string_view zone;
  std::string_view site;
  Operation operation;
  std::optional<float> scaleIncrement;
};

// A row of the controller that places in front of the camera.
struct PlaneRow {
  static constexpr PlacementController kController = PlacementController::kPlane;
  static ObjectRef& Slot(std::string_view site) { return NamedSlot<ARobjPlacement>(site); }

  // Where the clone should stand when the visitor stood at `fix`.
  glm::vec3 Expected(const Camera& camera, GeoPoint) const {
    return camera.position() + camera.forward() * static_cast<float>(distance) +
           camera.up() * altitude;
  }
  void ExpectFigures(const Placement& placement) const {
    EXPECT_EQ(placement.meters, distance);
    EXPECT_EQ(placement.height, altitude);
  }

  Outcome outcome;
  int distance;    // metres along the camera's forward
  float altitude;  // metres along the camera's up
};

// A row of the controller that places at coordinates.
struct CoordinatesRow {
  static constexpr PlacementController kController = PlacementController::kCoordinates;
  static ObjectRef& Slot(std::string_view site) { return NamedSlot<ARobjPlacementGPS>(site); }

  // The first check sets the maps origin at the fix.
  glm::vec3 Expected(const Camera&, GeoPoint fix) const {
    return Projected(fix, latitude, longitude) + glm::vec3(0, height, 0);
  }
  void ExpectFigures(const Placement& placement) const {
    EXPECT_EQ(placement.latitude, latitude);
    EXPECT_EQ(placement.longitude, longitude);
    EXPECT_EQ(placement.height, height);
  }

  Outcome outcome;
  float latitude;  // degrees
  float longitude;
  float height;  // metres above the projected point
};

constexpr Operation kAt = Operation::kAt;
constexpr Operation kAtandRotate = Operation::kAtandRotate;
constexpr std::optional<float> kNone;

const PlaneRow kPlaneRows[] = {
    {{"477e2b3a1c", "testgo1", kAt, 5}, 5, 0},
    {{"477fd4ee04", "testgo2", kAt, 10}, 5, 0},
    {{"477fd4191c", "Arciere", kAtandRotate, 30}, 5, 0},
    {{"477fd4109c", "AlberoMuscoloso", kAt, 5}, 5, 0},
    {{"477fd4104c", "Chimera", kAtandRotate, kNone}, 8, -2},
    {{"477fd4177c", "Chimera2", kAtandRotate, kNone}, 8, -2},
    {{"477fd42194", "Chimera3", kAtandRotate, kNone}, 8, -2},
    {{"477fd41034", "Medusa", kAtandRotate, kNone}, 5, 2},
    {{"477fd421dc", "SerpentePietra", kAt, 20}, 3, 2},
    {{"477fd41f4c", "SpiritoFuoco", kAtandRotate, 20}, 2, 2},
    {{"___", "Buddha", kAt, kNone}, 3, 5},
    {{"477fd4199c", "ScagliaPietra", kAt, 30}, 3, 2},
    {{"477fd4103c", "ScagliaPietra2", kAt, 30}, 5, 3},
    {{"477fd4198c", "PietreForate", kAt, 10}, 8, 3},
    {{"477fd419c4", "PietreForate", kAt, 10}, 8, 3},
};

const CoordinatesRow kCoordinatesRows[] = {
    {{"477e2b3a1c", "testgo1", kAtandRotate, kNone}, 44.487377f, 11.330448f, 2},
    {{"477fd4ee04", "testgo2", kAtandRotate, 10}, 44.487503f, 11.329401f, 0},
    {{"477fd4191c", "Arciere", kAtandRotate, 30}, 44.499367f, 11.282365f, 0},
    {{"477fd4109c", "AlberoMuscoloso", kAt, kNone}, 44.50236f, 11.287714f, 0},
    {{"477fd4104c", "Chimera", kAtandRotate, kNone}, 44.504227f, 11.29067f, -2},
    {{"477fd4177c", "Chimera2", kAtandRotate, kNone}, 44.499138f, 11.286334f, -2},
    {{"477fd42194", "Chimera3", kAtandRotate, kNone}, 44.496117f, 11.277906f, -2},
    {{"477fd41034", "Medusa", kAtandRotate, kNone}, 44.50473f, 11.290804f, 2},
    {{"477fd421dc", "SerpentePietra", kAt, 20}, 44.497124f, 11.277115f, 2},
    {{"477fd41f4c", "SpiritoFuoco", kAtandRotate, 20}, 44.49809f, 11.279431f, 2},
    {{"___", "Buddha", kAt, kNone}, 0, 0, 5},
    {{"477fd4199c", "ScagliaPietra", kAt, 30}, 44.50078f, 11.283821f, 2},
    {{"477fd4103c", "ScagliaPietra2", kAt, 30}, 44.5047f, 11.289968f, 3},
    {{"477fd4198c", "PietreForate", kAt, 10}, 44.50103f, 11.285104f, 3},
    {{"477fd419c4", "PietreForate", kAt, 10}, 44.50103f, 11.285104f, 3},
};

// "___" is no cell token: no position is in that zone.
bool Reachable(std::string_view zone) {
  return S2CellId::FromToken(zone).is_valid();
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(actual[axis], expected[axis], 1e-4f) << "axis " << axis;
  }
}

// For each row, a visitor who stands in its zone from boot on; the first check places the clone.
template <typename Row, size_t N>
void WalkEveryRow(const Row (&rows)[N]) {
  for (const Row& row : rows) {
    const Outcome& outcome = row.outcome;
    SCOPED_TRACE(outcome.zone);
    if (!Reachable(outcome.zone)) continue;
    const GeoPoint fix = ZoneCentre(outcome.zone);
    PlacementRig rig(Row::kController, fix);
    rig.StepUntilCell(outcome.zone);
    const SceneObject* clone = Row::Slot(outcome.site).get();
    if (clone == nullptr) {
      ADD_FAILURE() << "no clone in the slot";
      continue;
    }
    EXPECT_EQ(clone->name(), std::string(outcome.site) + " (clone)");
    ExpectNear(clone->transform().position, row.Expected(*rig.engine().mainCamera(), fix));
    const glm::quat turn =
        outcome.operation == kAtandRotate ? glm::quat(0, 0, 1, 0) : glm::quat(1, 0, 0, 0);
    ExpectRotationNear(clone->transform().rotation, turn);
    ExpectNear(clone->transform().localScale, glm::vec3(1.0f + outcome.scaleIncrement.value_or(0)));
  }
}

TEST(DispatchTable, EachPlaneRowPlacesItsSiteAheadOfTheCameraByDistanceAndAltitude) {
  WalkEveryRow(kPlaneRows);
}

TEST(DispatchTable, EachCoordinatesRowPlacesItsSiteAtItsCoordinatesRaisedByItsHeight) {
  WalkEveryRow(kCoordinatesRows);
}

std::vector<std::string_view> SortedZones(std::vector<std::string_view> zones) {
  std::sort(zones.begin(), zones.end());
  return zones;
}

// The controller has a row for exactly the zones of `rows`; the rows no visitor can reach are
// read instead of walked.
template <typename Row, size_t N>
void ExpectTheseRowsOnly(const Row (&rows)[N], std::span<const DispatchRow> table) {
  std::vector<std::string_view> declared;
  for (const Row& row : rows) declared.push_back(row.outcome.zone);
  std::vector<std::string_view> own;
  for (const DispatchRow& row : table) own.push_back(row.cell);
  EXPECT_EQ(SortedZones(own), SortedZones(declared));

  for (const Row& row : rows) {
    if (Reachable(row.outcome.zone)) continue;
    SCOPED_TRACE(row.outcome.zone);
    const auto found = std::find_if(table.begin(), table.end(), [&](const DispatchRow& r) {
      return r.cell == row.outcome.zone;
    });
    ASSERT_NE(found, table.end());
    EXPECT_EQ(found->site, row.outcome.site);
    EXPECT_EQ(found->placement.turned, row.outcome.operation == kAtandRotate);
    EXPECT_EQ(found->scaleIncrement, row.outcome.scaleIncrement);
    row.ExpectFigures(found->placement);
  }
}

TEST(DispatchTable, EachControllerHasTheseRowsOnlyAndTheUnreachableOnesAreAsDeclared) {
  ExpectTheseRowsOnly(kPlaneRows, ARobjPlacement::DispatchRows());
  ExpectTheseRowsOnly(kCoordinatesRows, ARobjPlacementGPS::DispatchRows());
}

}  // namespace
}  // namespace sitewalk
