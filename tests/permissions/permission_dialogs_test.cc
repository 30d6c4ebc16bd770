/*
 * Drives the rationale and exit dialogs on a simulated screen and checks what they draw and what
 * their buttons do. DialogRig boots a scene whose one object carries the dialog and steps once, so
 * a drawn pass exists before a test looks at it. A click is handed to the simulated screen and
 * handled in the following step; the tests then read the pass, the quit count, the permission
 * requests or the captured log. Answers to a permission request arrive later, so those tests also
 * step through time before checking the outcome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log_capture.h"
#include "permissions/exit_android_dialog.h"
#include "permissions/permissions_rationale_android_dialog.h"
#include "test_device.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using testing::LogCapture;
using testing::TestDevice;
using Kind = DialogControlRecord::Kind;

// What a pass is expected to show: the window and, in drawing order, its controls.
struct Control {
  Kind kind;
  // In screen coordinates, not relative to the window.
  ScreenRect rect;
  const char* text;
};

// Compares exactly, drawing order included. The size checks are ASSERTs to keep the indexing below
// in range; a failed one leaves this function, but the calling test goes on.
void ExpectSingleWindow(const DialogPassRecord& pass, ScreenRect frame, const char* title,
                        const std::vector<Control>& controls) {
  ASSERT_EQ(pass.windows.size(), 1u);
  EXPECT_EQ(pass.windows[0].id, 0);
  EXPECT_EQ(pass.windows[0].rect, frame);
  EXPECT_EQ(pass.windows[0].title, title);
  ASSERT_EQ(pass.controls.size(), controls.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(controls[i].text);
    EXPECT_EQ(pass.controls[i].kind, controls[i].kind);
    EXPECT_EQ(pass.controls[i].rect, controls[i].rect);
    EXPECT_EQ(pass.controls[i].text, controls[i].text);
    EXPECT_EQ(pass.controls[i].window, 0);
  }
}

// One dialog of kind D on a holder of a one-object scene, started and drawn once.
template <typename D>
class DialogRig {
 public:
  // The screen size has to be set before the step, because that step draws the first pass from it.
  explicit DialogRig(SimPermissionConfig permissions = {}, int width = 1080, int height = 2340)
      : host(testing::SceneTestConfig(permissions)) {
    host.simDialogs().SetScreenSize(width, height);
    engine.RegisterScene("Menu", [](Engine& e) { e.CreateObject("holder").AddComponent<D>(); });
    engine.Boot();
    engine.Step();
  }
  const DialogPassRecord& pass() const { return host.simDialogs().lastPass(); }
  // Finds the button by its caption, then runs the frame that handles the click. Tests that expect
  // the window to close step once more before they look at the pass.
  void Click(const char* caption) {
    ASSERT_TRUE(host.simDialogs().ClickButton(caption));
    engine.Step();
  }

  // Declared before the engine, which keeps its address and so has to be destroyed first.
  TestDevice host;
  Engine engine{&host};
};

// The window is 600 x 200. On 1080 x 2340 it starts at 540 - 300 = 240 and 1170 - 100 = 1070; the
// odd size 1081 x 2341 gives the same, as the halves are cut to integers. A width of 500 gives 250
// - 300 = -50, so the window hangs over the edge.
TEST(PermissionDialogs, TheWindowIsCentredInIntegerHalvesAndNeverClamped) {
  struct Case {
    int width, height;
    float x, y;
  };
  const Case cases[] = {{1080, 2340, 240, 1070}, {1081, 2341, 240, 1070}, {500, 2340, -50, 1070}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // Moves a rectangle given relative to the window onto the screen: (10, 20) becomes (250, 1090)
    // when the window is at (240, 1070).
    auto at = [&](float dx, float dy, float w, float h) {
      return ScreenRect{c.x + dx, c.y + dy, w, h};
    };
    DialogRig<PermissionsRationaleAndroidDialog> rationale({}, c.width, c.height);
    ExpectSingleWindow(rationale.pass(), at(0, 0, 600, 200), "Permissions Request Dialog",
                       {{Kind::kLabel, at(10, 20, 580, 150), "Please let me use the location"},
                        {Kind::kButton, at(10, 170, 100, 20), "No-EXIT"},
                        {Kind::kButton, at(490, 170, 100, 20), "Yes"}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    auto at = [&](float dx, float dy, float w, float h) {
      return ScreenRect{c.x + dx, c.y + dy, w, h};
    };
    DialogRig<ExitAndroidDialog> exit({}, c.width, c.height);
    ExpectSingleWindow(exit.pass(), at(0, 0, 600, 200), "Exit Dialog",
                       {{Kind::kLabel, at(10, 20, 580, 150), "Set permission in phone settings"},
                        {Kind::kButton, at(490, 170, 100, 20), "EXIT"}});
  }
}

// With the window at (240, 1070), No-EXIT covers x 250 to 350 and y 1240 to 1260, and Yes covers x
// 730 to 830 at the same height. The clicks hit the first point of No-EXIT and the last whole one
// of Yes.
TEST(PermissionDialogs, TheButtonsSitWhereTheUserSeesThem) {
  DialogRig<PermissionsRationaleAndroidDialog> rig;
  rig.host.simDialogs().ScheduleClick(250, 1240);
  rig.engine.Step();
  EXPECT_EQ(rig.engine.quitRequests(), 1);
  rig.host.simDialogs().ScheduleClick(829, 1259);
  rig.engine.Step();
  EXPECT_EQ(rig.host.simPermissions().requests().size(), 1u);
}

// The window is still drawn a frame after the click, and drawing it again doesn't repeat the quit
// request.
TEST(RationaleDialog, NoExitQuitsAndLeavesTheWindowUp) {
  DialogRig<PermissionsRationaleAndroidDialog> rig;
  rig.Click("No-EXIT");
  EXPECT_EQ(rig.engine.quitRequests(), 1);
  EXPECT_TRUE(rig.host.simPermissions().requests().empty());
  rig.engine.Step();
  EXPECT_EQ(rig.pass().windows.size(), 1u);
  EXPECT_EQ(rig.engine.quitRequests(), 1);
}

TEST(RationaleDialog, YesAsksOnceForFineLocationAndEachAnswerOnlyLogsOrQuits) {
  struct Case {
    PermissionAnswer answer;
    const char* line;
    int quits;
  };
  const Case cases[] = {
      {PermissionAnswer::kGrant,
       "PermissionsRationaleAndroidDialog: android.permission.ACCESS_FINE_LOCATION "
       "PermissionCallbacks_PermissionGranted",
       0},
      {PermissionAnswer::kDeny,
       "PermissionsRationaleAndroidDialog: android.permission.ACCESS_FINE_LOCATION "
       "PermissionCallbacks_PermissionDenied--second time--QUIT",
       1},
      {PermissionAnswer::kDenyForever,
       "PermissionsRationaleAndroidDialog: android.permission.ACCESS_FINE_LOCATION "
       "PermissionDeniedAndDontAskAgain",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Made before the rig, so a line logged during boot or the first draw would also break the
    // exact match below.
    LogCapture log;
    DialogRig<PermissionsRationaleAndroidDialog> rig({false, c.answer, 1});
    rig.Click("Yes");
    ASSERT_EQ(rig.host.simPermissions().requests().size(), 1u);
    EXPECT_EQ(rig.host.simPermissions().requests()[0].permission,
              "android.permission.ACCESS_FINE_LOCATION");
    rig.engine.Step();
    // The window closes on the click itself and doesn't wait for the answer.
    EXPECT_TRUE(rig.pass().windows.empty());
    testing::StepFor(rig.engine, 1.5);
    EXPECT_THAT(log.Lines(), ElementsAre(c.line));
    EXPECT_EQ(rig.engine.quitRequests(), c.quits);
    // A grant doesn't reload the scene either: the count stays at the one load made by the boot.
    EXPECT_EQ(rig.engine.scenesLoaded(), 1);
    EXPECT_EQ(rig.host.simPermissions().requests().size(), 1u);
  }
}

// The request is still open when the scene change removes the dialog, yet its answer is logged and
// quits the app. The handlers therefore must not rely on the dialog being alive.
TEST(RationaleDialog, AnAnswerAfterTheDialogHasGoneWithItsSceneStillEndsTheApp) {
  LogCapture log;
  DialogRig<PermissionsRationaleAndroidDialog> rig({false, PermissionAnswer::kDeny, 1});
  rig.engine.RegisterScene("Other", [](Engine&) {});
  rig.Click("Yes");
  rig.engine.LoadScene("Other");
  rig.engine.Step();
  testing::StepFor(rig.engine, 1.5);
  EXPECT_THAT(log.Lines(), ElementsAre("PermissionsRationaleAndroidDialog: "
                                       "android.permission.ACCESS_FINE_LOCATION "
                                       "PermissionCallbacks_PermissionDenied--second time--QUIT"));
  EXPECT_EQ(rig.engine.quitRequests(), 1);
}

TEST(ExitDialog, ExitQuitsOnceAndTheWindowIsGoneFromTheNextPass) {
  LogCapture log;
  DialogRig<ExitAndroidDialog> rig;
  rig.Click("EXIT");
  EXPECT_EQ(rig.engine.quitRequests(), 1);
  rig.engine.Step();
  EXPECT_TRUE(rig.pass().windows.empty());
  // False because the last pass drew no such button, so a second click can't reach the dialog.
  EXPECT_FALSE(rig.host.simDialogs().ClickButton("EXIT"));
  testing::StepFor(rig.engine, 1);
  EXPECT_EQ(rig.engine.quitRequests(), 1);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace sitewalk
