/*
 * Tests the AR feature check, the session reset button and how anchors behave when the camera is
 * shifted. Each test registers a small scene on an engine with a simulated device, boots it, steps
 * frames by hand, then compares object state and captured log lines. Log lines are compared as
 * whole lists, so an extra, missing or reordered line fails a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ar_session/ar_session_config.h"
#include "ar_session/check_ar_features.h"
#include "engine/ar.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log_capture.h"
#include "engine/ui.h"
#include "placement/ar_obj_placement.h"
#include "test_device.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using testing::LogCapture;
using testing::TestDevice;

// Runs each provider combination through its own engine. One provider of each kind is enough, more
// change nothing, and either kind alone leaves the button as the scene made it.
TEST(CheckARFeatures, OnlyBothFeaturesTogetherEnableTheButton) {
  struct Case {
    int planeProviders;
    int raycastProviders;
    bool initiallyInteractable;
    bool interactableAfter;
    std::vector<std::string> lines;
  };
  const std::string start = "CheckARFeatures:  Start";
  const std::string enabled = "CheckARFeatures: Check features: plane and raycast enabled!!";
  const Case cases[] = {
      {1, 1, false, true, {start, enabled}},
      {2, 3, false, true, {start, enabled}},
      {1, 0, false, false, {start}},
      {0, 1, false, false, {start}},
      {0, 0, false, false, {start}},
      // Never disabled here: a button the scene made usable stays so.
      {0, 0, true, true, {start}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.planeProviders) + " plane, " +
                 std::to_string(c.raycastProviders) + " raycast providers");
    // The log capture and the device are declared before the engine, so they are destroyed after
    // it; the engine holds the device's address.
    LogCapture log;
    SimDeviceConfig device = testing::SceneTestConfig();
    device.ar.planeDetectionProviders = c.planeProviders;
    device.ar.raycastProviders = c.raycastProviders;
    TestDevice host(device);
    Engine engine(&host);
    Ref<Button> button;
    engine.RegisterScene("Menu", [&](Engine& e) {
      Button& added = e.CreateObject("AR button").AddComponent<Button>(c.initiallyInteractable);
      button = added;
      e.CreateObject("check").AddComponent<CheckARFeatures>().set_dbgAR(added);
    });
    engine.Boot();
    engine.Step();
    // A second frame shows that the check does not repeat: the expected log still has a single
    // start line.
    engine.Step();
    EXPECT_EQ(button->interactable(), c.interactableAfter);
    EXPECT_EQ(log.Lines(), c.lines);
  }
}

// set_dbgAR is not called here, so the component must do without a button. The default test device
// has both features, as the expected line shows.
TEST(CheckARFeatures, WithoutAButtonItStillChecksAndLogs) {
  LogCapture log;
  TestDevice host;
  Engine engine(&host);
  engine.RegisterScene("Menu",
                       [](Engine& e) { e.CreateObject("check").AddComponent<CheckARFeatures>(); });
  engine.Boot();
  engine.Step();
  EXPECT_THAT(log.Lines(),
              ElementsAre("CheckARFeatures:  Start",
                          "CheckARFeatures: Check features: plane and raycast enabled!!"));
}

// The AR session object as the AR scene carries it, plus one object in a slot when asked.
class SessionResetTest : public ::testing::Test {
 protected:
  // The scene function captures the parameter by reference, so the scene has to be built by the
  // Boot and Step below, before this returns.
  void Build(bool withPlacedObject) {
    engine_.RegisterScene("MainARScene", [&](Engine& e) {
      SceneObject& session = e.CreateObject("AR Session");
      session_ = &session.AddComponent<ArSession>();
      config_ = &session.AddComponent<ARSessionConfig>();
      if (withPlacedObject) {
        placed_ = e.CreateObject("Medusa (clone)");
        // Fills the slot that a reset is expected to empty; the test's own reference in `placed_`
        // lets it see whether the object still exists.
        ARobjPlacement::Medusa = placed_;
      }
    });
    engine_.Boot();
    engine_.Step();
  }

  // Order matters: the engine is built last from the device's address and is destroyed first.
  LogCapture log_;
  TestDevice host_;
  Engine engine_{&host_};
  ArSession* session_ = nullptr;
  ARSessionConfig* config_ = nullptr;
  ObjectRef placed_;
};

TEST_F(SessionResetTest, StartAnnouncesItself) {
  Build(false);
  EXPECT_THAT(log_.Lines(), ElementsAre("ARSessionConfig: Start"));
}

// The log order is the point: the object goes first, then the session is reset. Clearing the log
// beforehand drops the line from Start.
TEST_F(SessionResetTest, APressDestroysThePlacedObjectThenResetsTheSession) {
  Build(true);
  log_.Clear();
  config_->ResetButtonPressed();
  EXPECT_THAT(log_.Lines(), ElementsAre("ARobjPlacement: obj Medusa (clone) destroyed",
                                        "ARSessionConfig: all object destroyed, resetting...",
                                        "ARSessionConfig: Session Resetted"));
  // Counted on both sides: by the session component, and by the simulated device, which shows that
  // the request got through.
  EXPECT_EQ(session_->resets(), 1);
  EXPECT_EQ(host_.simAr().sessionResets(), 1);
  // The reference is checked only after one more frame has run.
  engine_.Step();
  EXPECT_FALSE(placed_);
}

// Two presses must give two full pairs of lines and two device resets, so a reset depends neither
// on a placed object nor on being the first.
TEST_F(SessionResetTest, EachPressWithNothingPlacedStillLogsBothLinesAndResets) {
  Build(false);
  log_.Clear();
  config_->ResetButtonPressed();
  config_->ResetButtonPressed();
  const char* reset = "ARSessionConfig: all object destroyed, resetting...";
  const char* done = "ARSessionConfig: Session Resetted";
  EXPECT_THAT(log_.Lines(), ElementsAre(reset, done, reset, done));
  EXPECT_EQ(host_.simAr().sessionResets(), 2);
}

// A floating-origin shift with a placement in the same frame: the camera (and the map) move by
// `shift`, then an object is anchored in the moved world, in front of the moved camera.
class ShiftThenAnchor : public ComponentOf<ShiftThenAnchor> {
 public:
  glm::vec3 shift{0.0f};
  bool armed = false;
  ObjectRef placed;

 protected:
  HookSet Hooks() const override { return {.frame = true}; }
  void OnFrame() override {
    if (!armed) return;
    // Disarms first, so one arming gives one shift and one object however many frames follow.
    armed = false;
    // The shift has to come before the object is created: the test needs an anchor made in the
    // already moved world.
    engine().mainCamera()->transform().position += shift;
    SceneObject& made = engine().CreateObject("placed");
    made.transform().position = {0.0f, 0.0f, 8.0f};
    made.AddComponent<Anchor>();
    placed = made;
  }
};

// An anchor that existed before the shift must move with the camera, while one made after it in
// the same frame must not be moved again.
TEST(ArSession, AnObjectAnchoredRightAfterAShiftStaysPutWhileTheOlderOnesFollowTheRig) {
  TestDevice host;
  Engine engine(&host);
  ObjectRef older;
  ShiftThenAnchor* shifter = nullptr;
  engine.RegisterScene("MainARScene", [&](Engine& e) {
    // Must be the main camera, since ShiftThenAnchor moves whatever mainCamera() returns.
    e.CreateObject("AR Camera").AddComponent<Camera>(/*isMain=*/true);
    e.CreateObject("AR Session").AddComponent<ArSession>();
    SceneObject& anchored = e.CreateObject("older");
    anchored.transform().position = {1.0f, 0.0f, 1.0f};
    anchored.AddComponent<Anchor>();
    older = anchored;
    shifter = &e.CreateObject("shifter").AddComponent<ShiftThenAnchor>();
  });
  engine.Boot();
  engine.Step();
  // These frames run unarmed, so the older anchor is in place well before the shift.
  engine.Step();
  shifter->shift = {-3.0f, 0.0f, 0.0f};
  shifter->armed = true;
  engine.Step();
  // The step before shifts and places; this one would reveal a correction applied to the new
  // anchor a frame late.
  engine.Step();
  // x goes from 1 to 1 - 3 = -2. The new object stays at x = 0; had it followed as well, it would
  // be at -3. These small whole numbers are exact in float, so plain equality works.
  EXPECT_EQ(older->transform().position, glm::vec3(-2.0f, 0.0f, 1.0f));
  // Asserts rather than expects, because the next line dereferences the reference.
  ASSERT_TRUE(shifter->placed);
  EXPECT_EQ(shifter->placed->transform().position, glm::vec3(0.0f, 0.0f, 8.0f));
}

}  // namespace
}  // namespace sitewalk
