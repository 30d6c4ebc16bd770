/*
 * Drives the AR scene's reload, back and reset buttons and the back key on the simulated device.
 * InArScene boots with a stored acceptance, which routes straight to the AR scene, then fills the
 * placement slots asked for and notes the load count. A test presses a button, checks what the
 * press itself did, and steps the engine once to see the scene change and the object references go
 * empty. The placement slots are static members of ARobjPlacement, so they are shared by all rigs
 * in the process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_rig.h"
#include "placement/ar_obj_placement.h"
#include "scenes/app_scenes.h"

namespace sitewalk {
namespace {

using testing::AppRig;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The AR scene, reached from the boot scene with the acceptance stored, with a site object in
// each slot asked for and the log cleared.
struct InArScene {
  explicit InArScene(bool albero = false, bool medusa = false) {
    rig.Start();
    EXPECT_EQ(rig.engine.sceneName(), "MainARScene");
    // Each object is held twice, in the static slot that the app's code uses and in a member here,
    // so a test can follow the object whatever happens to the slot.
    if (albero)
      ARobjPlacement::AlberoMuscoloso = albero_ =
          rig.engine.CreateObject("AlberoMuscoloso (clone)");
    if (medusa) ARobjPlacement::Medusa = medusa_ = rig.engine.CreateObject("Medusa (clone)");
    // A baseline, because the boot route has already loaded scenes by now.
    scenesBefore = rig.engine.scenesLoaded();
    rig.log.Clear();
  }
  // Groups the lines by tag, placement lines before button lines, so the result does not show how
  // the two were interleaved in the log.
  std::vector<std::string> NavigationLines() const {
    std::vector<std::string> lines = rig.Lines("ARobjPlacement");
    for (const std::string& line : rig.Lines("BackButton")) lines.push_back(line);
    return lines;
  }

  // Default permissions and a stored acceptance of 1, the value that makes the boot scene skip the
  // menu.
  AppRig rig{{}, 1};
  ObjectRef albero_;
  ObjectRef medusa_;
  int64_t scenesBefore = 0;
};

TEST(ArNavigation, ReloadRemovesEveryPlacedObjectAndLoadsTheArSceneAfresh) {
  struct Case {
    bool albero, medusa;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {false, false, {"BackButton: all object destroyed, reloading..."}},
      {true,
       true,
       {"ARobjPlacement: obj AlberoMuscoloso (clone) destroyed",
        "ARobjPlacement: obj Medusa (clone) destroyed",
        "BackButton: all object destroyed, reloading..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.albero ? "objects placed" : "nothing placed");
    InArScene ar(c.albero, c.medusa);
    ASSERT_TRUE(ar.rig.Press("reload"));
    // Read before the step: the lines are written inside the press, while the scene is replaced in
    // the next frame.
    EXPECT_EQ(ar.NavigationLines(), c.lines);
    ar.rig.engine.Step();
    EXPECT_EQ(ar.rig.engine.sceneName(), "MainARScene");
    // The scene has the same name before and after a reload, so the load count is what shows that
    // it was loaded again.
    EXPECT_EQ(ar.rig.engine.scenesLoaded(), ar.scenesBefore + 1);
    EXPECT_FALSE(ar.albero_);
    EXPECT_FALSE(ar.medusa_);
  }
}

TEST(ArNavigation, BackDestroysOnlyTheAlberoMuscolosoObjectAndReturnsToTheMenu) {
  struct Case {
    bool albero, medusa;
    std::vector<std::string> lines;
  };
  // Only the AlberoMuscoloso slot decides the log: with Medusa alone, or nothing placed, back is
  // silent but still leads to the menu.
  const Case cases[] = {
      {true, false, {"BackButton: back button pressed, obj AlberoMuscoloso (clone) destroyed"}},
      {false, true, {}},
      {true, true, {"BackButton: back button pressed, obj AlberoMuscoloso (clone) destroyed"}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.albero ? "Albero" : "-") + (c.medusa ? " Medusa" : " -"));
    InArScene ar(c.albero, c.medusa);
    ASSERT_TRUE(ar.rig.Press("back"));
    EXPECT_EQ(ar.NavigationLines(), c.lines);
    // Between the press and the next frame the object still exists and is only marked for
    // destruction. The reference is tested first because half of the cases create no such object.
    EXPECT_EQ(ar.albero_ && ar.albero_->destroyRequested(), c.albero);
    // Any other site object is not destroyed by the press; it goes with the scene.
    if (c.medusa) {
      EXPECT_FALSE(ar.medusa_->destroyRequested());
    }
    ar.rig.engine.Step();
    EXPECT_EQ(ar.rig.engine.sceneName(), "Menu");
    EXPECT_FALSE(ar.albero_);
    EXPECT_FALSE(ar.medusa_);
    // The back button does not start the AR loader: only the boot route did.
    EXPECT_EQ(ar.rig.host.simAr().loaderInitializations(), 1);
  }
}

TEST(ArNavigation, AButtonWhoseSceneCannotBeLoadedDoesNothingAtAll) {
  struct Case {
    const char* arSceneName;  // the name the AR scene is registered under; no menu registered
    const char* press;
  };
  // Registered as MainARScene, the scene has no menu to go back to; registered as ARTest, it
  // leaves reload without its target as well.
  const Case cases[] = {{"MainARScene", "back"}, {"ARTest", "reload"}, {"ARTest", "back"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press) + " in " + c.arSceneName);
    testing::LogCapture log;
    testing::TestDevice host;
    Engine engine(&host);
    // AppRig would register all three scenes, so this test builds its own engine with a single
    // one, which is then the scene that Boot loads.
    engine.RegisterScene(c.arSceneName, [](Engine& e) { BuildMainArScene(e, {}); });
    engine.Boot();
    engine.Step();
    ObjectRef albero = engine.CreateObject("AlberoMuscoloso (clone)");
    ARobjPlacement::AlberoMuscoloso = albero;
    log.Clear();
    Button* button = FindButton(engine, FindPressTarget(c.press)->control);
    ASSERT_NE(button, nullptr);
    // The button itself works and takes the press; it is the missing target scene that keeps the
    // object alive and the log empty.
    EXPECT_TRUE(button->Press());
    engine.Step();
    EXPECT_TRUE(albero);
    EXPECT_THAT(testing::LinesTagged(log.Lines(), "BackButton"), IsEmpty());
    EXPECT_THAT(testing::LinesTagged(log.Lines(), "ARobjPlacement"), IsEmpty());
    EXPECT_EQ(engine.sceneName(), c.arSceneName);
    EXPECT_EQ(engine.scenesLoaded(), 1);
  }
}

TEST(ArNavigation, TheBackKeyQuitsOnceHoweverLongItIsHeld) {
  InArScene ar;
  ar.rig.engine.PressKey(KeyCode::kEscape);
  // Five frames pass with no release of the key, and the count must stay at one. Unlike the back
  // button, the key leaves the AR scene in place.
  for (int frame = 0; frame < 5; ++frame) ar.rig.engine.Step();
  EXPECT_EQ(ar.rig.engine.quitRequests(), 1);
  EXPECT_EQ(ar.rig.engine.sceneName(), "MainARScene");
}

TEST(ArNavigation, TheResetButtonResetsTheSessionOfTheArScene) {
  InArScene ar(true);
  ASSERT_TRUE(ar.rig.Press("reset"));
  EXPECT_THAT(ar.rig.Lines("ARSessionConfig"),
              ElementsAre("ARSessionConfig: all object destroyed, resetting...",
                          "ARSessionConfig: Session Resetted"));
  EXPECT_EQ(ar.rig.host.simAr().sessionResets(), 1);
  // The session reset and its log lines are complete within the press; the placed object is
  // checked after the following frame.
  ar.rig.engine.Step();
  EXPECT_FALSE(ar.albero_);
  EXPECT_EQ(ar.rig.engine.sceneName(), "MainARScene");
}

TEST(ArNavigation, TheArSceneStartsTheSessionBeforeTheRestAndCarriesEveryButton) {
  InArScene ar;
  // Calling front() on an empty list is undefined, so an empty scene has to end the test here.
  ASSERT_FALSE(ar.rig.engine.objects().empty());
  EXPECT_EQ(ar.rig.engine.objects().front()->name(), "AR Session");
  EXPECT_EQ(ar.rig.host.simAr().sessionsBegun(), 1);
  for (const char* press : {"reset", "reload", "back"}) {
    SCOPED_TRACE(press);
    Button* button = FindButton(ar.rig.engine, FindPressTarget(press)->control);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->interactable());
  }
}

}  // namespace
}  // namespace sitewalk
