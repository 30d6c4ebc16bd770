#include "location/update_gps_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "location_rig.h"

namespace sitewalk {
namespace {

using testing::LocationRig;

struct CellStep {
  const char* cell;  // the controller's cell text, set between two frames
  int redraws;       // label changes so far
};

// Before the first check, outside every site, inside one, the same cell again, another one.
constexpr CellStep kCellSteps[] = {
    {"", 0}, {"XXXXXXXXXX", 1}, {"477fd4109c", 2}, {"477fd4109c", 2}, {"477fd4109d", 3},
};

TEST(UpdateGPScamera, ShowsTheCellTextExactlyByTheNextFrame) {
  LocationRig rig({}, {});
  rig.engine.Step();
  const TextLabel* label = rig.Find<TextLabel>("Cell label");
  ASSERT_NE(label, nullptr);
  for (const CellStep& step : kCellSteps) {
    SCOPED_TRACE(step.cell);
    rig.cell = step.cell;
    rig.engine.Step();
    EXPECT_EQ(label->text(), step.cell);
    EXPECT_EQ(label->redraws(), step.redraws);
  }
}

TEST(UpdateGPScamera, AFreshSceneShowsTheCellLeftByThePreviousVisit) {
  LocationRig rig({}, {});
  rig.cell = "477fd4109c";
  rig.engine.Step();
  rig.engine.LoadScene("MainARScene");
  rig.engine.Step();
  const TextLabel* label = rig.Find<TextLabel>("Cell label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "");
  rig.engine.Step();
  EXPECT_EQ(label->text(), "477fd4109c");
}

}  // namespace
}  // namespace sitewalk
