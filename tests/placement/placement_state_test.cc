/*
 * Checks how the slots of the placement controllers are emptied: which objects are destroyed, in
 * what order, and what the log says about it. A test puts plain named objects into slots, calls a
 * clean-up function, steps the engine one frame and compares the captured lines. The slots are
 * static members of the controller classes, so they outlive the engine of a single test and have
 * to be reset before use.
 */
#include "placement/placement_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/log_capture.h"
#include "placement/ar_obj_placement.h"
#include "placement/ar_obj_placement_gps.h"
#include "placement_rig.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every slot of ARobjPlacement holds a live object named after the slot's site, or nothing.
class SlotsTest : public ::testing::Test {
 protected:
  // The scene adds nothing, so `engine_.objects()` holds just what a test creates and can be
  // counted exactly. Only the slots of ARobjPlacement are reset here, not those of
  // ARobjPlacementGPS.
  SlotsTest() {
    engine_.RegisterScene("Only", [](Engine&) {});
    engine_.Boot();
    for (const BuiltInSite& site : kBuiltInSites) Slot(site.name) = nullptr;
  }

  static ObjectRef& Slot(std::string_view site) { return testing::NamedSlot<ARobjPlacement>(site); }

  // Returns the static slot itself rather than a copy, so the caller sees what a clean-up does to
  // it.
  ObjectRef& Fill(std::string_view site) {
    ObjectRef& slot = Slot(site);
    slot = engine_.CreateObject(std::string(site));
    return slot;
  }

  // Returns the lines captured since the last `Clear()`, not just this frame's. A test that calls
  // it again for a fresh answer has to clear the capture in between.
  std::vector<std::string> LinesAfterFrame() {
    engine_.Step();
    return capture_.Lines();
  }

  // Declared before the engine, so it is built first and destroyed last, and is listening during
  // the engine's whole life.
  testing::LogCapture capture_;
  Engine engine_;
};

TEST_F(SlotsTest, DestroyAllObjWithEveryoneEmptyDoesNothing) {
  ARobjPlacement::DestroyAllObj();
  EXPECT_THAT(LinesAfterFrame(), IsEmpty());
}

TEST_F(SlotsTest, DestroyAllObjVisitsTheSlotsInTheCleanUpOrderAndLeavesThemDead) {
  // Filled in another order than the clean-up's.
  for (const SiteRecord& site : StaticLocations::kSites) Fill(site.name);
  ARobjPlacement::DestroyAllObj();
  EXPECT_THAT(LinesAfterFrame(), ElementsAreArray({
                                     "ARobjPlacement: obj testgo1 destroyed",
                                     "ARobjPlacement: obj testgo2 destroyed",
                                     "ARobjPlacement: obj AlberoMuscoloso destroyed",
                                     "ARobjPlacement: obj SerpentePietra destroyed",
                                     "ARobjPlacement: obj Buddha destroyed",
                                     "ARobjPlacement: obj Chimera destroyed",
                                     "ARobjPlacement: obj Chimera2 destroyed",
                                     "ARobjPlacement: obj Chimera3 destroyed",
                                     "ARobjPlacement: obj SpiritoFuoco destroyed",
                                     "ARobjPlacement: obj Medusa destroyed",
                                     "ARobjPlacement: obj ScagliaPietra destroyed",
                                     "ARobjPlacement: obj ScagliaPietra2 destroyed",
                                     "ARobjPlacement: obj PietreForate destroyed",
                                     "ARobjPlacement: obj Arciere destroyed",
                                 }));
  EXPECT_TRUE(engine_.objects().empty());
  for (const BuiltInSite& site : kBuiltInSites) EXPECT_EQ(Slot(site.name), nullptr);
}

// `lines` follows the clean-up order, not the order of `live`: the last case fills Arciere before
// testgo1 but expects testgo1 to go first.
struct ExceptOneCase {
  const char* name;
  std::vector<std::string_view> live;
  int keep;  // index into `live`, or -1 for nothing
  std::vector<std::string> lines;
};

TEST_F(SlotsTest, DestroyingAllButOneSparesOnlyThatObject) {
  const ExceptOneCase cases[] = {
      {"keep Chimera, Medusa goes",
       {"Chimera", "Medusa"},
       0,
       {"ARobjPlacement: obj Medusa destroyed"}},
      {"keep the only live one", {"Arciere"}, 0, {}},
      {"keep nothing: as DestroyAllObj",
       {"Arciere", "testgo1"},
       -1,
       {"ARobjPlacement: obj testgo1 destroyed", "ARobjPlacement: obj Arciere destroyed"}},
  };
  for (const ExceptOneCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty when `keep` is -1, since no index matches; an empty reference spares nothing.
    ObjectRef keep;
    for (size_t i = 0; i < c.live.size(); ++i) {
      ObjectRef& slot = Fill(c.live[i]);
      if (static_cast<int>(i) == c.keep) keep = slot;
    }
    DestroySiteObjectsExcept(ARobjPlacement::state, keep);
    EXPECT_EQ(LinesAfterFrame(), c.lines);
    EXPECT_EQ(engine_.objects().size(), c.keep < 0 ? 0u : 1u);
    capture_.Clear();
    // The spared object has to go too, or it would be counted in the next case: Chimera left over
    // from the first would make two objects where one is expected. The second `Clear()` drops the
    // line this logs.
    ARobjPlacement::DestroyAllObj();
    engine_.Step();
    capture_.Clear();
  }
}

TEST_F(SlotsTest, EachControllerClassClearsOnlyItsOwnSlots) {
  Fill("Arciere");
  // Assigned directly, because `Fill` reaches only the slots of ARobjPlacement. The differing
  // object name shows in the log which class's slot was cleared, as the line carries the object's
  // name and not the slot's.
  ARobjPlacementGPS::Arciere = engine_.CreateObject("Arciere GPS");

  ARobjPlacement::DestroyAllObj();
  EXPECT_THAT(LinesAfterFrame(), ElementsAre("ARobjPlacement: obj Arciere destroyed"));
  EXPECT_TRUE(ARobjPlacementGPS::Arciere);

  capture_.Clear();
  ARobjPlacementGPS::DestroyAllObj();
  EXPECT_THAT(LinesAfterFrame(), ElementsAre("ARobjPlacement: obj Arciere GPS destroyed"));
}

}  // namespace
}  // namespace sitewalk
