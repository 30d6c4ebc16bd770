/*
 * Checks how long a placed object outlives the loss of its zone. The rig starts at the centre of
 * the Arciere zone and is stepped frame by frame; a test reports a location fix, steps until the
 * wanted cell is in effect, then looks at the controller's log lines or at the static references
 * in ARobjPlacement. A fix outside the zones begins the absence, and what follows decides the
 * outcome: a return, a long wait or another zone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "geofence/static_locations.h"
#include "placement/ar_obj_placement.h"
#include "placement_rig.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::kArciereZone;
using testing::kMedusaZone;
using testing::kNowhere;
using testing::kNoZone;
using testing::PlacementRig;
using testing::ZoneCentre;

constexpr double kHoldSeconds = 8;
constexpr double kFrameSeconds = 1.0 / 60;

double Seconds(PlacementRig& rig) {
  return rig.engine().time();
}

// A visit with a short and a long false exit and a move to another zone, as the controller logs
// it.
std::vector<std::string> VisitLines(PlacementController controller, std::optional<double> hold) {
  PlacementRig rig(controller, ZoneCentre(kArciereZone));
  // An empty hold leaves the setting at its default, which is what sets that run apart from one
  // given 0.0.
  if (hold) rig.controller().ZoneHoldSeconds = *hold;
  rig.StepUntilCell(kArciereZone);
  rig.ReportFix(kNowhere);
  rig.Step(240);
  rig.ReportFixInZone(kArciereZone);
  rig.StepUntilCell(kArciereZone);
  rig.ReportFix(kNowhere);
  rig.Step(900);
  rig.ReportFixInZone(kMedusaZone);
  rig.StepUntilCell(kMedusaZone);
  rig.Step(120);
  return rig.TakeLines();
}

TEST(ZoneHold, HoldZeroLogsExactlyWhatARunWithoutTheSettingLogs) {
  for (PlacementController controller :
       {PlacementController::kPlane, PlacementController::kCoordinates}) {
    SCOPED_TRACE(controller == PlacementController::kPlane ? "plane" : "coordinates");
    const std::vector<std::string> without = VisitLines(controller, std::nullopt);
    EXPECT_THAT(without, ::testing::Contains("ARobjPlacement: obj Arciere (clone) destroyed"));
    EXPECT_EQ(VisitLines(controller, 0.0), without);
  }
}

TEST(ZoneHold, AShortFalseExitKeepsTheObject) {
  PlacementRig rig(PlacementController::kPlane, ZoneCentre(kArciereZone));
  rig.controller().ZoneHoldSeconds = kHoldSeconds;
  rig.StepUntilCell(kArciereZone);
  const ObjectRef shown = ARobjPlacement::Arciere;
  rig.TakeLines();

  rig.ReportFix(kNowhere);
  rig.StepUntilCell(kNoZone);
  rig.Step(180);
  rig.ReportFixInZone(kArciereZone);
  rig.StepUntilCell(kArciereZone);
  EXPECT_THAT(rig.TakeLines(), IsEmpty());
  EXPECT_TRUE(shown);
  // Dead references compare equal too, so the object must be seen alive first; equality then shows
  // it was kept, not built again.
  EXPECT_EQ(ARobjPlacement::Arciere, shown);
}

TEST(ZoneHold, ALongExitRemovesTheObjectWhenNoZoneHasBeenFoundForTheHold) {
  PlacementRig rig(PlacementController::kPlane, ZoneCentre(kArciereZone));
  rig.controller().ZoneHoldSeconds = kHoldSeconds;
  rig.StepUntilCell(kArciereZone);
  rig.TakeLines();

  rig.ReportFix(kNowhere);
  rig.StepUntilCell(kNoZone);
  // The hold is timed from the frame that found no zone, not from the fix. The loop below gives up
  // after 16 s, so an object that stays fails the test instead of hanging it.
  const double firstMiss = Seconds(rig);
  while (ARobjPlacement::Arciere && Seconds(rig) < firstMiss + 2 * kHoldSeconds) rig.Step();
  EXPECT_EQ(ARobjPlacement::Arciere, nullptr);
  EXPECT_NEAR(Seconds(rig) - firstMiss, kHoldSeconds, kFrameSeconds);
  EXPECT_THAT(rig.TakeLines(), ElementsAre("ARobjPlacement: obj Arciere (clone) destroyed"));
}

TEST(ZoneHold, AnotherZoneDuringTheHoldSwitchesAtOnce) {
  PlacementRig rig(PlacementController::kPlane, ZoneCentre(kArciereZone));
  rig.controller().ZoneHoldSeconds = kHoldSeconds;
  rig.StepUntilCell(kArciereZone);
  rig.ReportFix(kNowhere);
  rig.StepUntilCell(kNoZone);
  // Without an object still held here, the null check at the end would prove nothing about the
  // switch.
  ASSERT_TRUE(ARobjPlacement::Arciere);

  rig.ReportFixInZone(kMedusaZone);
  rig.StepUntilCell(kMedusaZone);
  EXPECT_TRUE(ARobjPlacement::Medusa);
  EXPECT_EQ(ARobjPlacement::Arciere, nullptr);
}

}  // namespace
}  // namespace sitewalk
