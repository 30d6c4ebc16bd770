/*
 * Follows the menu from a press to its outcome: the AR scene, a permission dialog or a quit
 * request. Pressing ar stores the acceptance, asks for the location permission and then looks for
 * the answer about once a second. A grant loads the AR scene, a first refusal raises the rationale
 * dialog, and a refusal for good raises the exit dialog. Each rig's permission script gives, in
 * order, whether the permission is already held, the first answer, its delay in seconds and the
 * second answer. InMenu and Refused bring a rig to a known state with an empty log, so that tests
 * can compare whole logs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_rig.h"
#include "scenes/scene_selection.h"

namespace sitewalk {
namespace {

using testing::AppRig;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The menu logs this line when a look finds a refusal of either kind; after a grant it is absent.
constexpr const char* kYouNeed =
    "SceneSelection: you need android.permission.ACCESS_FINE_LOCATION for this scene";

// The menu, started, with the log cleared of what came before the press.
AppRig& InMenu(AppRig& rig) {
  // Start is needed here, not just Boot: its second step lets the menu's components start, and
  // their lines are what the clear below removes.
  rig.Start();
  EXPECT_EQ(rig.engine.sceneName(), "Menu");
  rig.log.Clear();
  return rig;
}

// With the permission already held no request reaches the permission service. The loader count of
// 2 is one start by the boot scene and one by the press.
TEST(MenuFlow, AlreadyGrantedEntersTheArSceneWithoutWaiting) {
  AppRig rig({true});
  InMenu(rig);
  ASSERT_TRUE(rig.Press("ar"));
  EXPECT_EQ(rig.host.store.GetInt("disclaimerAccept"), 1);
  EXPECT_THAT(rig.log.Lines(), ElementsAre("AndroidPermissionChecker: asking permission",
                                           "AndroidPermissionChecker: Permission already granted"));
  // Requested inside the press: the frame that follows ends in the AR scene.
  EXPECT_EQ(rig.host.simAr().loaderInitializations(), 2);
  rig.engine.Step();
  EXPECT_EQ(rig.engine.sceneName(), "MainARScene");
  EXPECT_TRUE(rig.host.simPermissions().requests().empty());
}

TEST(MenuFlow, AGrant3Point5SecondsAfterTheRequestIsSeenAtTheLookAtAbout4Seconds) {
  AppRig rig({false, PermissionAnswer::kGrant, 3.5});
  InMenu(rig);
  double pressedAt = rig.engine.time();
  ASSERT_TRUE(rig.Press("ar"));
  // Steps frame by frame so that the moment of the scene change can be measured; the limit of 10 s
  // ends the loop if the menu is never left.
  while (rig.engine.sceneName() == "Menu" && rig.engine.time() < pressedAt + 10) {
    rig.engine.Step();
  }
  EXPECT_EQ(rig.engine.sceneName(), "MainARScene");
  // Looks at 0, 1, 2 and 3 s miss the grant at 3.5 s; a frame or two of rounding per wait is fine.
  EXPECT_NEAR(rig.engine.time() - pressedAt, 4.0, 0.1);
  EXPECT_THAT(rig.Lines("AndroidPermissionChecker"),
              ElementsAre("AndroidPermissionChecker: asking permission",
                          "AndroidPermissionChecker: android.permission.ACCESS_FINE_LOCATION "
                          "PermissionCallbacks_PermissionGranted"));
  EXPECT_THAT(rig.Lines("SceneSelection"), IsEmpty());
}

TEST(MenuFlow, TheFirstAnswerDecidesBetweenTheArSceneAndADialog) {
  struct Case {
    PermissionAnswer answer;
    const char* scene;
    std::vector<std::string> windows;
    std::vector<std::string> checkerLines;
    std::vector<std::string> menuLines;
  };
  // Both refusals keep the menu and log the same menu line; the dialog and the checker's line tell
  // them apart.
  const Case cases[] = {
      {PermissionAnswer::kGrant,
       "MainARScene",
       {},
       {"AndroidPermissionChecker: asking permission",
        "AndroidPermissionChecker: android.permission.ACCESS_FINE_LOCATION "
        "PermissionCallbacks_PermissionGranted"},
       {}},
      {PermissionAnswer::kDeny,
       "Menu",
       {"Permissions Request Dialog"},
       {"AndroidPermissionChecker: asking permission",
        "AndroidPermissionChecker: android.permission.ACCESS_FINE_LOCATION "
        "PermissionCallbacks_PermissionDenied"},
       {kYouNeed}},
      {PermissionAnswer::kDenyForever,
       "Menu",
       {"Exit Dialog"},
       {"AndroidPermissionChecker: asking permission",
        "AndroidPermissionChecker: android.permission.ACCESS_FINE_LOCATION "
        "PermissionDeniedAndDontAskAgain--QUIT"},
       {kYouNeed}},
  };
  for (const Case& c : cases) {
    // The scene name alone would not separate the two refusals, so the dialog title is added. The
    // grant case has no window, hence the test before windows[0].
    SCOPED_TRACE(c.scene + std::string(" ") + (c.windows.empty() ? "" : c.windows[0]));
    AppRig rig({false, c.answer, 2});
    InMenu(rig);
    ASSERT_TRUE(rig.Press("ar"));
    // The answer falls due at 2 s. If the look at 2 s just misses it, the one at 3 s finds it, so
    // 5 s covers both.
    testing::StepFor(rig.engine, 5);
    EXPECT_EQ(rig.engine.sceneName(), c.scene);
    EXPECT_EQ(rig.WindowTitles(), c.windows);
    EXPECT_EQ(rig.Lines("AndroidPermissionChecker"), c.checkerLines);
    EXPECT_EQ(rig.Lines("SceneSelection"), c.menuLines);
    // The acceptance is kept whatever the answer; no answer alone ends the app.
    EXPECT_EQ(rig.host.store.GetInt("disclaimerAccept"), 1);
    EXPECT_EQ(rig.engine.quitRequests(), 0);
  }
}

// The menu after a first refusal, with the rationale dialog up.
AppRig& Refused(AppRig& rig) {
  InMenu(rig);
  EXPECT_TRUE(rig.Press("ar"));
  // The scripts used with this helper refuse after 1 s, so 2 s is enough for the answer to arrive
  // and the dialog to be drawn.
  testing::StepFor(rig.engine, 2);
  EXPECT_EQ(rig.WindowTitles(), std::vector<std::string>{"Permissions Request Dialog"});
  // Drops the checker's and the menu's lines about the first refusal, leaving the log to what the
  // dialog causes.
  rig.log.Clear();
  return rig;
}

TEST(MenuFlow, YesThenGrantedStaysInTheMenuUntilTheArButtonIsPressedAgain) {
  AppRig rig({false, PermissionAnswer::kDeny, 1, PermissionAnswer::kGrant});
  Refused(rig);
  ASSERT_TRUE(rig.Click("Yes"));
  // Click has already run the frame whose pass takes the click; the pass of the frame after it is
  // the one expected to show no window.
  rig.engine.Step();
  EXPECT_THAT(rig.WindowTitles(), IsEmpty());
  // The second grant comes through the dialog's own request, and five more seconds show that it
  // does not move the menu on to the AR scene.
  testing::StepFor(rig.engine, 5);
  EXPECT_THAT(rig.log.Lines(), ElementsAre("PermissionsRationaleAndroidDialog: "
                                           "android.permission.ACCESS_FINE_LOCATION "
                                           "PermissionCallbacks_PermissionGranted"));
  EXPECT_EQ(rig.engine.sceneName(), "Menu");

  rig.log.Clear();
  // The permission is now held, so this press takes the same short path as one made with the
  // permission granted from the start.
  ASSERT_TRUE(rig.Press("ar"));
  EXPECT_THAT(rig.log.Lines(), ElementsAre("AndroidPermissionChecker: asking permission",
                                           "AndroidPermissionChecker: Permission already granted"));
  rig.engine.Step();
  EXPECT_EQ(rig.engine.sceneName(), "MainARScene");
  EXPECT_EQ(rig.engine.quitRequests(), 0);
}

TEST(MenuFlow, EveryFinalRefusalInTheRationaleDialogQuits) {
  struct Case {
    const char* name;
    PermissionAnswer secondAnswer;
    const char* click;
    std::vector<std::string> lines;
  };
  // The first two cases ask again after Yes and differ in the second answer. No-EXIT quits without
  // asking again, so its kGrant goes unused and nothing is logged.
  const Case cases[] = {
      {"Yes, then denied",
       PermissionAnswer::kDeny,
       "Yes",
       {"PermissionsRationaleAndroidDialog: android.permission.ACCESS_FINE_LOCATION "
        "PermissionCallbacks_PermissionDenied--second time--QUIT"}},
      {"Yes, then denied for good",
       PermissionAnswer::kDenyForever,
       "Yes",
       {"PermissionsRationaleAndroidDialog: android.permission.ACCESS_FINE_LOCATION "
        "PermissionDeniedAndDontAskAgain"}},
      {"No-EXIT", PermissionAnswer::kGrant, "No-EXIT", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppRig rig({false, PermissionAnswer::kDeny, 1, c.secondAnswer});
    Refused(rig);
    ASSERT_TRUE(rig.Click(c.click));
    testing::StepFor(rig.engine, 2);
    EXPECT_EQ(rig.log.Lines(), c.lines);
    // Still one request after two seconds of further frames. A quit request is only counted here:
    // the engine keeps stepping and the menu stays the current scene.
    EXPECT_EQ(rig.engine.quitRequests(), 1);
    EXPECT_EQ(rig.engine.sceneName(), "Menu");
  }
}

TEST(MenuFlow, DeniedForGoodShowsTheExitDialogWhoseButtonQuitsOnce) {
  AppRig rig({false, PermissionAnswer::kDenyForever, 1});
  InMenu(rig);
  ASSERT_TRUE(rig.Press("ar"));
  testing::StepFor(rig.engine, 3);
  EXPECT_EQ(rig.WindowTitles(), std::vector<std::string>{"Exit Dialog"});
  // The dialog alone does not quit; that takes its button.
  EXPECT_EQ(rig.engine.quitRequests(), 0);
  ASSERT_TRUE(rig.Click("EXIT"));
  // The request is made in the frame that Click runs. The count is read again a second later to
  // show that it is not repeated.
  EXPECT_EQ(rig.engine.quitRequests(), 1);
  rig.engine.Step();
  EXPECT_THAT(rig.WindowTitles(), IsEmpty());
  testing::StepFor(rig.engine, 1);
  EXPECT_EQ(rig.engine.quitRequests(), 1);

  // A later ask gets the refusal for good at the next frame, without a prompt, and a new exit
  // dialog; the menu sees it at its look a second later.
  rig.log.Clear();
  ASSERT_TRUE(rig.Press("ar"));
  rig.engine.Step();
  rig.engine.Step();
  EXPECT_EQ(rig.WindowTitles(), std::vector<std::string>{"Exit Dialog"});
  // Slightly more than the one second between looks, to leave room for the rounding of that wait
  // to whole frames.
  testing::StepFor(rig.engine, 1.1);
  EXPECT_FALSE(rig.host.simPermissions().requests().back().prompted);
  EXPECT_EQ(rig.Lines("SceneSelection"), std::vector<std::string>{kYouNeed});
}

TEST(MenuFlow, AnAnswerThatArrivesAfterTheMenuHasGoneIsDropped) {
  // Two requests overlap. They are made 0.5 s apart with a 2 s delay, so the first grant is seen
  // at about 2 s and the menu is gone when the second answer falls due at about 2.5 s.
  AppRig rig({false, PermissionAnswer::kGrant, 2, PermissionAnswer::kGrant});
  InMenu(rig);
  ASSERT_TRUE(rig.Press("ar"));
  testing::StepFor(rig.engine, 0.5);
  ASSERT_TRUE(rig.Press("ar"));
  testing::StepFor(rig.engine, 4);
  ASSERT_EQ(rig.engine.sceneName(), "MainARScene");
  EXPECT_EQ(rig.host.simPermissions().requests().size(), 2u);
  // Nothing is pending, so the second answer was delivered too; its line is not missing below for
  // want of an answer.
  EXPECT_EQ(rig.host.simPermissions().pendingAnswers(), 0u);
  // The second answer found its checker gone with the menu.
  EXPECT_THAT(rig.Lines("AndroidPermissionChecker"),
              ElementsAre("AndroidPermissionChecker: asking permission",
                          "AndroidPermissionChecker: asking permission",
                          "AndroidPermissionChecker: android.permission.ACCESS_FINE_LOCATION "
                          "PermissionCallbacks_PermissionGranted"));
}

TEST(MenuFlow, DeclineQuitsAndStoresNothing) {
  AppRig rig;
  InMenu(rig);
  ASSERT_TRUE(rig.Press("decline"));
  // Checked without a step in between: the quit is requested inside the press.
  EXPECT_EQ(rig.engine.quitRequests(), 1);
  // Declining leaves the key absent rather than storing a 0.
  EXPECT_TRUE(rig.host.store.values.empty());
  EXPECT_TRUE(rig.host.simPermissions().requests().empty());
}

TEST(MenuFlow, TheArButtonIsUsableOnlyOnADeviceWithPlanesAndRaycasts) {
  // The permission is held from the start, so that only the missing raycast provider can keep the
  // press from leading to the AR scene.
  AppRig rig({true});
  SimArConfig ar = rig.host.simAr().config();
  ar.raycastProviders = 0;
  // Set before the menu starts, because the feature check runs as part of that start.
  rig.host.simAr().set_config(ar);
  InMenu(rig);
  EXPECT_FALSE(rig.Press("ar"));
  rig.engine.Step();
  EXPECT_EQ(rig.engine.sceneName(), "Menu");
  EXPECT_TRUE(rig.host.store.values.empty());
}

TEST(MenuFlow, StartingTheMenuMakesAChecker) {
  AppRig rig;
  rig.Start();
  // The checker's line follows the menu's because the menu's own start makes it. The two spaces in
  // the third line are part of the expected text.
  EXPECT_THAT(rig.log.Lines(),
              ElementsAre("SceneSelection: Start", "AndroidPermissionChecker: Start",
                          "CheckARFeatures:  Start",
                          "CheckARFeatures: Check features: plane and raycast enabled!!"));
}

TEST(MenuFlow, APressBeforeTheMenuHasStartedMakesItsCheckerOnTheSpot) {
  AppRig rig({true});
  rig.engine.Boot();
  // One step, where Start takes two: the menu scene is loaded but its components have not started,
  // so the checker is still null.
  rig.engine.Step();
  ASSERT_EQ(rig.engine.sceneName(), "Menu");
  SceneSelection* selection = nullptr;
  for (const auto& object : rig.engine.objects()) {
    if (auto* found = object->GetComponent<SceneSelection>()) selection = found;
  }
  ASSERT_NE(selection, nullptr);
  ASSERT_EQ(selection->checker(), nullptr);
  // Calls the handler directly instead of going through the button.
  selection->MainARButtonPressed();
  // There is no "SceneSelection: Start" line yet, which shows that the press made the checker and
  // not the menu's start.
  EXPECT_THAT(rig.log.Lines(), ElementsAre("AndroidPermissionChecker: Start",
                                           "AndroidPermissionChecker: asking permission",
                                           "AndroidPermissionChecker: Permission already granted"));
  rig.engine.Step();
  EXPECT_EQ(rig.engine.sceneName(), "MainARScene");
}

TEST(MenuFlow, ASettingsStoreThatCannotBeWrittenReportsThePressAndAsksNothing) {
  AppRig rig({true});
  // From here on SetInt throws and stores nothing. Storing the acceptance comes before the
  // permission request, so the exception ends the press before anything is asked.
  rig.host.store.failWrites = true;
  InMenu(rig);
  // The press still counts as taken: the exception does not reach the caller but ends up as a line
  // in the log.
  EXPECT_TRUE(rig.Press("ar"));
  EXPECT_THAT(rig.log.Lines(),
              ElementsAre("Exception: cannot write setting \"disclaimerAccept\" to "
                          "/nonexistent/settings.sqlite3: read-only file system"));
  testing::StepFor(rig.engine, 3);
  EXPECT_EQ(rig.engine.sceneName(), "Menu");
  // Three seconds on, the log still holds just the exception, so no wait for an answer was left
  // running.
  EXPECT_EQ(rig.log.Lines().size(), 1u);
  EXPECT_EQ(rig.engine.quitRequests(), 0);
  // The menu keeps working: the decline button still quits.
  EXPECT_TRUE(rig.Press("decline"));
  EXPECT_EQ(rig.engine.quitRequests(), 1);
}

}  // namespace
}  // namespace sitewalk
