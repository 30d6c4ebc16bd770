/*
 * Runs the controller that places a site by its latitude and longitude, projected around the maps
 * origin, rather than in front of the camera. A test starts the rig at a zone's centre or at
 * kNowhere, steps until the controller reports the wanted cell, then compares the log, the site's
 * static slot and the clone's transform. The first check takes the maps origin from the current
 * fix unless one was set before, so expected positions depend on where the rig started. This
 * controller logs under the ARobjPlacement tag too, so a line alone doesn't tell which controller
 * wrote it.
 */
#include "placement/ar_obj_placement_gps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <GeographicLib/LocalCartesian.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ar_session/ar_session_config.h"
#include "engine/maps_service.h"
#include "engine/ui.h"
#include "geofence/static_locations.h"
#include "placement/ar_obj_placement.h"
#include "placement_rig.h"
#include "platform/text_forms.h"
#include "scenes/app_scenes.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using testing::ExpectRotationNear;
using ::testing::IsEmpty;
using testing::kNowhere;
using testing::kNoZone;
using testing::PlacementRig;
using testing::Projected;
using testing::RigOptions;
using testing::ZoneCentre;
using L = StaticLocations;

// Formats a computed position, so cases with uneven coordinates needn't spell out their numbers.
std::string PlacementLine(const char* site, glm::vec3 position) {
  return std::string("ARobjPlacement: Obj ") + site + " placed at " + FormatPosition(position) +
         " with anchor " + site + " (clone) <anchor>";
}

// Each zone entered straight after start, when the maps origin is the fix of that first check.
struct EntryCase {
  std::string_view zone;
  const char* site;
  // Refers to the static slot itself, so a read after the check sees the clone placed by then and
  // not the value from when the table was built.
  ObjectRef& slot;
  float lat, lon, height;
  // Whether the clone is turned by half a turn around the vertical.
  bool turned;
  float scale;
  // Empty for a site that logs no audio line.
  std::optional<const char*> audioLine;
};

TEST(ARobjPlacementGPSDispatch, EachZonePlacesItsSiteAtTheSiteCoordinatesRaisedByItsHeight) {
  const EntryCase cases[] = {
      {"477fd421dc", "SerpentePietra", ARobjPlacementGPS::SerpentePietra, L::SerpentePietraLat,
       L::SerpentePietraLon, 2, false, 21,
       "ARobjPlacement: Audio Started with rolloff mode  Linear maxdist 40 and mindist 1.5 "},
      {"477fd4ee04", "testgo2", ARobjPlacementGPS::TestGameObject2, L::testgo2Lat, L::testgo2Lon, 0,
       true, 11, std::nullopt},
      {"477e2b3a1c", "testgo1", ARobjPlacementGPS::TestGameObject1, L::testgo1Lat, L::testgo1Lon, 2,
       true, 1, std::nullopt},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.site);
    const GeoPoint fix = ZoneCentre(c.zone);
    PlacementRig rig(PlacementController::kCoordinates, fix);
    rig.StepUntilCell(c.zone);
    // The fix is the maps origin here, so the site is projected around it and the height is then
    // added to y alone.
    const glm::vec3 expected = Projected(fix, c.lat, c.lon) + glm::vec3(0, c.height, 0);
    std::vector<std::string> lines = {"ARobjPlacement: Awake", "ARobjPlacement: Start",
                                      PlacementLine(c.site, expected)};
    if (c.audioLine) lines.push_back(*c.audioLine);
    EXPECT_EQ(rig.TakeLines(), lines);
    ASSERT_TRUE(c.slot);
    EXPECT_EQ(c.slot->transform().position, expected);
    EXPECT_EQ(c.slot->transform().localScale, glm::vec3(c.scale));
    // glm::quat takes w first: (0, 0, 1, 0) is half a turn around y, and (1, 0, 0, 0) is no turn.
    ExpectRotationNear(c.slot->transform().rotation,
                       c.turned ? glm::quat(0, 0, 1, 0) : glm::quat(1, 0, 0, 0));
  }
}

TEST(ARobjPlacementGPSDispatch, Testgo1IsPlacedAtItsCoordinatesFarFromTheZoneThatTriggersIt) {
  PlacementRig rig(PlacementController::kCoordinates, ZoneCentre("477e2b3a1c"));
  rig.StepUntilCell("477e2b3a1c");
  const glm::vec3 where = ARobjPlacementGPS::TestGameObject1->transform().position;
  // Leaves out y, so the height of the site doesn't count. The origin is the zone's centre, which
  // makes this the ground distance from there to the site, about 3.6 km.
  const float ground = glm::length(glm::vec2(where.x, where.z));
  EXPECT_GT(ground, 3400.0f);
  EXPECT_LT(ground, 3800.0f);
}

// The two PietreForate zones share one slot, so going from one to the other logs nothing and keeps
// the clone. A different site's zone places the new clone first and destroys the old one after it.
TEST(ARobjPlacementGPSDispatch, MovingOnDestroysThePreviousObjectsOfThisClassOnly) {
  PlacementRig rig(PlacementController::kCoordinates, ZoneCentre("477fd4198c"));
  rig.StepUntilCell("477fd4198c");
  const ObjectRef pietre = ARobjPlacementGPS::PietreForate;
  ASSERT_TRUE(pietre);
  rig.TakeLines();

  rig.ReportFixInZone("477fd419c4");
  rig.StepUntilCell("477fd419c4");
  EXPECT_THAT(rig.TakeLines(), IsEmpty());
  EXPECT_EQ(ARobjPlacementGPS::PietreForate, pietre);

  rig.ReportFixInZone("477fd421dc");
  rig.StepUntilCell("477fd421dc");
  const std::vector<std::string> lines = rig.TakeLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "ARobjPlacement: obj PietreForate (clone) destroyed");
  EXPECT_EQ(ARobjPlacementGPS::PietreForate, nullptr);

  rig.ReportFix(kNowhere);
  rig.StepUntilCell(kNoZone);
  EXPECT_THAT(rig.TakeLines(), ElementsAre("ARobjPlacement: obj SerpentePietra (clone) destroyed"));
  // Outside the zones a check runs on every frame; with nothing left to destroy, these add no
  // lines.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(rig.StepUntilNextCheck(), 1);
  EXPECT_THAT(rig.TakeLines(), IsEmpty());
}

struct ProjectionCase {
  std::string_view zone;
  float siteLat, siteLon;
  const char* placementLine;
};

// Seen from an origin 10 m west and 20 m north of it, the site lies 10 m east and 20 m south. East
// is +x and north is +z, so this gives (10, h, -20), with h = 2 for SerpentePietra and -2 for
// Chimera2.
TEST(ARobjPlacementGPSInstantiate, TheHeightIsAddedToTheProjectedPointAlongTheWorldVertical) {
  const ProjectionCase cases[] = {
      {"477fd421dc", L::SerpentePietraLat, L::SerpentePietraLon,
       "ARobjPlacement: Obj SerpentePietra placed at (10.0, 2.0, -20.0) with anchor "
       "SerpentePietra (clone) <anchor>"},
      {"477fd4177c", L::Chimera2Lat, L::Chimera2Lon,
       "ARobjPlacement: Obj Chimera2 placed at (10.0, -2.0, -20.0) with anchor Chimera2 (clone) "
       "<anchor>"},
  };
  for (const ProjectionCase& c : cases) {
    SCOPED_TRACE(c.zone);
    PlacementRig rig(PlacementController::kCoordinates, ZoneCentre(c.zone));
    // Gives the controller its start, while the first check is still to come. An origin set later
    // than that check would be too late for the placement.
    rig.Step();
    // An origin 10 m west and 20 m north of the site, set before the first check.
    GeographicLib::LocalCartesian site(c.siteLat, c.siteLon, 0.0);
    double lat = 0, lon = 0, height = 0;
    site.Reverse(-10.0, 20.0, 0.0, lat, lon, height);
    ARobjPlacementGPS::MyMapsService->InitFloatingOrigin(lat, lon);
    rig.StepUntilCell(c.zone);
    const std::vector<std::string> lines = rig.TakeLines();
    // Awake and Start come first, which puts the placement at index 2.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], c.placementLine);
  }
}

// The fix hasn't changed, so projecting it again moves the world by zero, although the camera has
// walked 2 m. The floating origin goes to the camera instead and ends at z = 2, where the
// plane-anchored controller would end at 0.
TEST(ARobjPlacementGPSFollow, ACameraMoveReBasesAtTheUnchangedFix) {
  PlacementRig rig(PlacementController::kCoordinates, kNowhere);
  rig.StepUntilCell(kNoZone);
  rig.TakeLines();
  const MapsService& maps = *ARobjPlacementGPS::MyMapsService;

  rig.MoveCamera(0, 2.0);
  rig.Step();
  EXPECT_THAT(rig.TakeLines(),
              ElementsAre("ARobjPlacement: Floating Origin moved: world moved by (0.0, 0.0, "
                          "0.0), with distance 2"));
  EXPECT_EQ(maps.originLatitude(), static_cast<double>(L::testgo1Lat));
  EXPECT_EQ(maps.originLongitude(), static_cast<double>(L::testgo1Lon));
  const glm::vec3 origin = rig.controller().FloatingOrigin();
  EXPECT_NEAR(origin.x, 0.0f, 1e-6f);
  EXPECT_EQ(origin.y, 0.0f);
  EXPECT_NEAR(origin.z, 2.0f, 1e-6f);
}

// Builds the app's own AR scene around the coordinate controller. The cell text, the reset and
// DestroyAllObj act on the statics of ARobjPlacement, so they leave this controller's clone alone
// and the label stays empty.
TEST(ARobjPlacementGPSScene, TheSessionResetAndTheLabelCellBelongToThePlaneAnchoredController) {
  RigOptions options;
  options.scene = [](Engine& engine, PlacementController controller) {
    BuildMainArScene(engine, {.controller = controller});
  };
  PlacementRig rig(PlacementController::kCoordinates, ZoneCentre("477fd4191c"), options);
  rig.StepUntilCell("477fd4191c");
  const ObjectRef arciere = ARobjPlacementGPS::Arciere;
  ASSERT_TRUE(arciere);
  EXPECT_EQ(ARobjPlacement::geoFenceCell, "");

  rig.Find("AR Session")->GetComponent<ARSessionConfig>()->ResetButtonPressed();
  ARobjPlacement::DestroyAllObj();
  rig.Step();
  // A reference to a destroyed object tests false, so this shows that the clone is alive; the
  // comparison below shows that the slot still holds the same one.
  EXPECT_TRUE(arciere);
  EXPECT_EQ(ARobjPlacementGPS::Arciere, arciere);
  EXPECT_EQ(ARobjPlacement::geoFenceCell, "");
  EXPECT_EQ(rig.Find("Cell label")->GetComponent<TextLabel>()->text(), "");
}

}  // namespace
}  // namespace sitewalk
