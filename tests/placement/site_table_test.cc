/*
 * Tests the table that says which zones belong to which site and how each site is placed. Some
 * tests put a table in use with `UseSiteTable`, walk a simulated visitor through its zones and
 * compare the controller's log and clones with the entries; others query a table directly. The
 * table in use is shared by the whole process, so it must be set before a rig is built and reset
 * afterwards. Passing null brings back the built-in sites.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geofence/s2_geofence.h"
#include "placement/built_in_sites.h"
#include "placement/site_table.h"
#include "placement_rig.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::kArciereZone;
using testing::kChimeraZone;
using testing::kMedusaZone;
using testing::kNoZone;
using testing::PlacementRig;
using testing::ZoneCentre;

constexpr std::string_view kSpiritoFuocoZone = "477fd41f4c";
constexpr std::string_view kPietreForateSecondZone = "477fd419c4";
// These are the figures of testgo1's coordinates, yet they lie in no zone of the built-in table,
// so a check here answers `kNoZone`.
constexpr GeoPoint kNowhere{44.487377, 11.330448};

std::shared_ptr<const SiteTable> TableOf(std::vector<SiteEntry> sites) {
  Result<std::shared_ptr<const SiteTable>> table = SiteTable::From(std::move(sites));
  EXPECT_TRUE(table.ok()) << table.error();
  return *table;
}

// Each test chooses its table; none leaves one in use for the next.
class SiteTableTest : public ::testing::Test {
 protected:
  // Runs even when a failed ASSERT leaves the test early, so a hand-made table cannot leak into
  // the next test.
  void TearDown() override { UseSiteTable(nullptr); }
};

// A walk through zones that exercise a sound, an anchored template, a second zone, a scale
// increment and both turns, as the controller logs it.
std::vector<std::string> TourLines(PlacementController controller) {
  // The rig reads the table in use while it builds its scene, so the caller chooses the table
  // before calling this.
  PlacementRig rig(controller, ZoneCentre(kArciereZone));
  rig.StepUntilCell(kArciereZone);
  for (std::string_view zone :
       {kMedusaZone, kChimeraZone, kSpiritoFuocoZone, kPietreForateSecondZone}) {
    // Each fix is reported only after the previous zone has been answered. Reporting them all at
    // once would let the visitor pass through zones without a check, and their lines would be
    // absent from the log.
    rig.ReportFixInZone(zone);
    rig.StepUntilCell(zone);
  }
  // Ends outside every zone so that the last clone, PietreForate's, is removed and its destruction
  // is logged as well.
  rig.ReportFix(kNowhere);
  rig.StepUntilCell(kNoZone);
  return rig.TakeLines();
}

TEST_F(SiteTableTest, TheBuiltInSitesMadeIntoATableAgainLogExactlyWhatTheBuiltInTableLogs) {
  for (PlacementController controller :
       {PlacementController::kPlane, PlacementController::kCoordinates}) {
    SCOPED_TRACE(controller == PlacementController::kPlane ? "plane" : "coordinates");
    const std::vector<std::string> builtIn = TourLines(controller);
    // Guards the comparison below: two logs that both lacked the sound or the second zone would
    // still be equal.
    EXPECT_THAT(builtIn, ::testing::Contains(HasSubstr("Audio Started")));
    EXPECT_THAT(builtIn, ::testing::Contains("ARobjPlacement: obj PietreForate (clone) destroyed"));
    UseSiteTable(TableOf(BuiltInSites()));
    EXPECT_EQ(TourLines(controller), builtIn);
    // The next controller's first tour must run on the built-in table again, or it would compare
    // the made table with itself.
    UseSiteTable(nullptr);
  }
}

// Three sites of a park of our own, a few tens of metres apart; the last has two zones.
struct HandMadePark {
  // At this latitude 0.001 degree is about 111 m northward and 79 m eastward, enough to put the
  // four positions in four different cells. They have to differ, as a table refuses a zone that
  // two sites claim.
  std::string first = S2Geofence::CellIdFromCoord(44.5000, 11.2800, 17);
  std::string second = S2Geofence::CellIdFromCoord(44.5010, 11.2800, 17);
  std::string third = S2Geofence::CellIdFromCoord(44.5020, 11.2800, 17);
  std::string thirdAgain = S2Geofence::CellIdFromCoord(44.5020, 11.2810, 17);

  // The order matters: tests address Oak as index 2. Between them the entries cover a scale
  // increment in the plane placement only (Fountain), a half turn with a sound (Bench) and two
  // zones for one site (Oak).
  std::vector<SiteEntry> Sites() const {
    SiteEntry fountain{.name = "Fountain", .lat = 44.5f, .lon = 11.28f, .zones = {first}};
    fountain.plane = {.placement = {.meters = 4, .height = 1}, .scaleIncrement = 2};
    fountain.coordinates = {.placement = {.latitude = 44.5f, .longitude = 11.28f, .height = 3}};
    SiteEntry bench{.name = "Bench", .lat = 44.501f, .lon = 11.28f, .zones = {second}};
    bench.plane = {.placement = {.turned = true, .meters = 6}};
    bench.coordinates = {.placement = {.turned = true, .latitude = 44.501f, .longitude = 11.28f}};
    bench.sound = SiteSound{.file = "Bench.ogg",
                            .rolloffMode = RolloffMode::kLinear,
                            .minDistance = 2,
                            .maxDistance = 20};
    SiteEntry oak{.name = "Oak", .lat = 44.502f, .lon = 11.28f, .zones = {third, thirdAgain}};
    oak.plane = {.placement = {.meters = 3}};
    oak.coordinates = {.placement = {.latitude = 44.502f, .longitude = 11.28f}};
    return {fountain, bench, oak};
  }
};

TEST_F(SiteTableTest, AHandMadeParkPlacesAndRemovesAsItsTableSays) {
  const HandMadePark park;
  UseSiteTable(TableOf(park.Sites()));
  PlacementRig rig(PlacementController::kPlane, ZoneCentre(park.first));
  rig.StepUntilCell(park.first);
  const SceneObject* fountain = rig.Find("Fountain (clone)");
  ASSERT_NE(fountain, nullptr);
  // An increment is added to the scale of 1, so Fountain's 2 gives 3.
  EXPECT_EQ(fountain->transform().localScale, glm::vec3(3.0f));
  // 4 m ahead of the camera and 1 m along its up, the camera standing 1.5 m high.
  EXPECT_THAT(rig.TakeLines(),
              ElementsAre("ARobjPlacement: Awake", "ARobjPlacement: Start",
                          "ARobjPlacement: Obj Fountain placed at (0.0, 2.5, 4.0) with anchor "
                          "Fountain (clone) <anchor>"));

  rig.ReportFixInZone(park.second);
  rig.StepUntilCell(park.second);
  // The new clone is placed, and its sound started, before the old clone's destruction is logged;
  // `ElementsAre` pins that order. `TakeLines` empties the capture, so each step of the walk sees
  // only its own lines.
  EXPECT_THAT(rig.TakeLines(),
              ElementsAre(HasSubstr("ARobjPlacement: Obj Bench placed at "),
                          "ARobjPlacement: Audio Started with rolloff mode  Linear maxdist 20 "
                          "and mindist 2 ",
                          "ARobjPlacement: obj Fountain (clone) destroyed"));

  rig.ReportFixInZone(park.thirdAgain);
  rig.StepUntilCell(park.thirdAgain);
  EXPECT_THAT(rig.TakeLines(), ElementsAre(HasSubstr("ARobjPlacement: Obj Oak placed at "),
                                           "ARobjPlacement: obj Bench (clone) destroyed"));
  // Moves to Oak's other zone. The cell changes but the site does not, so the clone stays where it
  // is and nothing is logged.
  rig.ReportFixInZone(park.third);
  rig.StepUntilCell(park.third);
  EXPECT_THAT(rig.TakeLines(), ::testing::IsEmpty());

  // A zone of the built-in table, but not of the one in use, so it counts as no zone and the
  // visitor has simply left Oak.
  rig.ReportFixInZone(kArciereZone);
  rig.StepUntilCell(kNoZone);
  EXPECT_THAT(rig.TakeLines(), ElementsAre("ARobjPlacement: obj Oak (clone) destroyed"));
  EXPECT_EQ(rig.Find("Arciere"), nullptr);
  // `Find` matches the whole name, so this is the object that Oak's clone was made from; it
  // outlives the clone.
  EXPECT_NE(rig.Find("Oak"), nullptr);
}

TEST_F(SiteTableTest, TheCoordinateControllerPlacesAtTheTablesCoordinates) {
  const HandMadePark park;
  UseSiteTable(TableOf(park.Sites()));
  const GeoPoint fix = ZoneCentre(park.first);
  PlacementRig rig(PlacementController::kCoordinates, fix);
  rig.StepUntilCell(park.first);
  const SceneObject* fountain = rig.Find("Fountain (clone)");
  ASSERT_NE(fountain, nullptr);
  // The maps origin lies at the visitor's fix, so the expected point is Fountain's coordinates
  // projected from there, raised by its height of 3 m.
  const glm::vec3 expected = testing::Projected(fix, 44.5f, 11.28f) + glm::vec3(0, 3, 0);
  EXPECT_NEAR(fountain->transform().position.x, expected.x, 1e-3);
  EXPECT_NEAR(fountain->transform().position.y, expected.y, 1e-3);
  EXPECT_NEAR(fountain->transform().position.z, expected.z, 1e-3);
  // Fountain's increment of 2 belongs to its plane placement; the coordinates placement has none,
  // so the scale stays 1.
  EXPECT_EQ(fountain->transform().localScale, glm::vec3(1.0f));
}

TEST(SiteTable, TwoSitesClaimingOneZoneAreRefused) {
  const HandMadePark park;
  std::vector<SiteEntry> sites = park.Sites();
  // Gives Oak, the third site, Fountain's zone. The message names the two sites in table order.
  sites[2].zones.push_back(park.first);
  const Result<std::shared_ptr<const SiteTable>> table = SiteTable::From(sites);
  ASSERT_FALSE(table.ok());
  EXPECT_EQ(table.error(), "zone " + park.first + " is claimed by both Fountain and Oak");
}

TEST(SiteTable, AnswersOnlyItsOwnZones) {
  const HandMadePark park;
  const std::shared_ptr<const SiteTable> table = TableOf(park.Sites());
  // Uses Oak's second zone, so the lookup must go beyond the first zone of a site. Its answer, 2,
  // is the index of Oak in the list the table was made from.
  const GeoPoint inOak = ZoneCentre(park.thirdAgain);
  EXPECT_EQ(table->ZoneAt(inOak.latitude, inOak.longitude), park.thirdAgain);
  EXPECT_EQ(table->SiteOfZone(park.thirdAgain), 2u);
  const GeoPoint inArciere = ZoneCentre(kArciereZone);
  // The two lookups report a miss differently: `ZoneAt` returns the `kNoZone` text, `SiteOfZone`
  // an empty optional.
  EXPECT_EQ(table->ZoneAt(inArciere.latitude, inArciere.longitude), kNoZone);
  EXPECT_EQ(table->SiteOfZone(kArciereZone), std::nullopt);
}

// The boxes that turn far positions away must never turn away a position in a zone: not where a
// cell straddles longitude 180, nor at a pole, nor in any quadrant of the globe.
TEST(SiteTable, FindsTheZoneOfEveryPositionInOneWhereverOnEarth) {
  const GeoPoint positions[] = {
      {44.4993, 11.2824},
      {-33.8688, 151.2093},
      {40.7128, -74.0060},
      {-22.9068, -43.1729},
      {0, 0},
      {0, 180},
      {0, -180},
      {51.5, 179.99999},
      {-51.5, -179.99999},
      {89.99999, 45},
      {90, 0},
      {-90, 0},
  };
  for (const GeoPoint& at : positions) {
    SCOPED_TRACE(std::to_string(at.latitude) + " " + std::to_string(at.longitude));
    // The expected zone is computed straight from the position, without the table, so it does not
    // depend on the boxes under test.
    const std::string zone = S2Geofence::CellIdFromCoord(at.latitude, at.longitude, 17);
    SiteEntry site;
    site.name = "Here";
    site.zones = {zone};
    // A zone far away beside it, so that the boxes of the table span more than the one cell.
    site.zones.push_back(std::string(kArciereZone));
    const std::shared_ptr<const SiteTable> table = TableOf({site});
    EXPECT_EQ(table->ZoneAt(at.latitude, at.longitude), zone);
  }
}

}  // namespace
}  // namespace sitewalk
