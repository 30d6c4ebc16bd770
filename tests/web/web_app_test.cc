#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "fake_page_bridge.h"
#include "hosts/web/web_app.h"
#include "platform/transform.h"

namespace sitewalk {
namespace {

using ::testing::Contains;
using testing::FakePageBridge;
using ::testing::HasSubstr;

// A page that keeps its bridge for the test to read and answer.
struct Page {
  explicit Page(WebArCapabilities ar = {true, true}) {
    auto owned = std::make_unique<FakePageBridge>();
    bridge = owned.get();
    WebAppConfig config;
    config.host.ar = ar;
    app = std::make_unique<WebApp>(std::move(owned), config);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->Step();
  }
  const std::string& Ui() const { return bridge->uis.back(); }
  // A second visit, the notice accepted and location granted: booted into the AR scene, which
  // tracks a plane.
  void StartTrackingInTheArScene() {
    bridge->storage["sitewalk.disclaimerAccept"] = "1";
    bridge->granted = true;
    app->Boot();
    Frames(120);
    app->SetTrackedPlanes(1);
  }
  // The camera `metres` east of the session's origin, and frames enough for the floating origin
  // to follow it: the lines logged meanwhile.
  std::vector<std::string> WalkEastUntilTheOriginFollows(float metres) {
    Transform walked;
    walked.position = {metres, WebArDevice::kEyeHeight, 0.0f};
    app->SetCameraPose(walked);
    const size_t linesBefore = bridge->log.size();
    Frames(130);
    return {bridge->log.begin() + linesBefore, bridge->log.end()};
  }

  FakePageBridge* bridge;
  std::unique_ptr<WebApp> app;
};

TEST(WebApp, AGrantedRequestLeadsFromTheMenuToTheFirstFixAndItsCell) {
  Page page;
  page.app->Boot();
  page.Frames(2);
  ASSERT_EQ(page.app->SceneName(), "Menu");
  EXPECT_THAT(
      page.Ui(),
      HasSubstr(
          "{\"object\":\"AR button\",\"caption\":\"Start the walk (AR)\",\"interactable\":true}"));

  ASSERT_TRUE(page.app->Press("AR button").pressed);
  ASSERT_EQ(page.bridge->requests.size(), 1u);
  EXPECT_EQ(page.bridge->requests[0].permission, "android.permission.ACCESS_FINE_LOCATION");
  EXPECT_EQ(page.bridge->storage.at("sitewalk.disclaimerAccept"), "1");
  page.bridge->granted = true;
  page.app->DeliverPermissionAnswer(page.bridge->requests[0].id, "granted");
  page.Frames(120);
  ASSERT_EQ(page.app->SceneName(), "MainARScene");
  EXPECT_EQ(page.bridge->locationStarts, 1);
  EXPECT_TRUE(page.bridge->compass);

  page.app->DeliverFix({44.4971504f, 11.2776203f, 95, 5, 8, 1778922003.5});
  page.Frames(70);
  EXPECT_THAT(page.bridge->log,
              Contains("LocationService: Location: Lat44.49715 Lon: 11.27762 Alt: 95 "
                       "horizAccuracy: 5 verticalAccuracy: 8 time: 1778922003.5"));
  EXPECT_THAT(page.Ui(), HasSubstr("{\"object\":\"Cell label\",\"text\":\"477fd421dc\"}"));
}

TEST(WebApp, WithoutArTheButtonStaysDisabled) {
  Page page({false, false});
  page.app->Boot();
  page.Frames(2);
  EXPECT_THAT(
      page.Ui(),
      HasSubstr(
          "{\"object\":\"AR button\",\"caption\":\"Start the walk (AR)\",\"interactable\":false}"));
  EXPECT_FALSE(page.app->Press("AR button").pressed);
}

TEST(WebApp, AStoreThatRefusesTheAcceptanceKeepsTheMenu) {
  Page refusing;
  refusing.bridge->refuseWrites = true;
  refusing.app->Boot();
  refusing.Frames(2);
  EXPECT_TRUE(refusing.app->Press("AR button").pressed);
  refusing.Frames(5);
  EXPECT_EQ(refusing.app->SceneName(), "Menu");
  EXPECT_TRUE(refusing.bridge->requests.empty());
  EXPECT_THAT(refusing.bridge->log,
              Contains("Exception: cannot write setting \"disclaimerAccept\" to the browser's "
                       "local storage (sitewalk.disclaimerAccept): the browser refused it"));
}

// Only a press that leaves another scene for the AR scene opens it: the page starts the session
// within that tap, and only there.
TEST(WebApp, APressAnswersWhetherItOpensTheArScene) {
  struct Case {
    const char* what;
    bool inArScene;  // a second visit, booted into it; else the menu of a first one
    bool granted;
    bool refuseWrites;
    const char* object;
    bool pressed;
    bool opensArScene;
    const char* sceneAfter;  // at the end of the frame
  };
  const Case cases[] = {
      {"granted", false, true, false, "AR button", true, true, "MainARScene"},
      {"asked for first", false, false, false, "AR button", true, false, "Menu"},
      {"acceptance refused", false, true, true, "AR button", true, false, "Menu"},
      {"declined", false, true, false, "Decline button", true, false, "Menu"},
      {"no such button in the menu", false, true, false, "Reload button", false, false, "Menu"},
      {"reloaded", true, true, false, "Reload button", true, false, "MainARScene"},
      {"back to the menu", true, true, false, "Back button", true, false, "Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page page;
    if (c.inArScene) {
      page.StartTrackingInTheArScene();
    } else {
      page.bridge->granted = c.granted;
      page.app->Boot();
      page.Frames(2);
    }
    page.bridge->refuseWrites = c.refuseWrites;
    const WebApp::PressAnswer answer = page.app->Press(c.object);
    EXPECT_EQ(answer.pressed, c.pressed);
    EXPECT_EQ(answer.opensArScene, c.opensArScene);
    page.Frames(1);
    EXPECT_EQ(page.app->SceneName(), c.sceneAfter);
  }
}

TEST(WebApp, ADialogTapIsTheClickOfTheNextPassAndTheExitButtonQuits) {
  Page page;
  page.app->Boot();
  page.Frames(2);
  page.app->Press("AR button");
  page.app->DeliverPermissionAnswer(page.bridge->requests[0].id, "denied-forever");
  page.Frames(70);
  const std::string ui = page.Ui();
  ASSERT_THAT(ui, HasSubstr("\"kind\":\"button\""));
  // The centre of the dialog's only button, read back from the description.
  auto at = ui.find("\"kind\":\"button\",\"rect\":[") + 24;
  float rect[4];
  for (float& value : rect) {
    size_t used = 0;
    value = std::stof(ui.substr(at), &used);
    at += used + 1;
  }
  page.app->Tap(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
  page.Frames(2);
  EXPECT_TRUE(page.app->QuitRequested());
  EXPECT_EQ(page.app->Advance(1e6), 0);
  EXPECT_EQ(page.app->exchange().quitRequested, 1);
}

TEST(WebApp, AnAnchoredObjectStaysPutInTheSessionThroughAFloatingOriginShift) {
  Page page;
  page.StartTrackingInTheArScene();
  ASSERT_EQ(page.app->SceneName(), "MainARScene");
  page.app->DeliverFix({44.4971504f, 11.2776203f, 95, 5, 8, 1778922003.5});
  page.Frames(130);
  std::vector<SessionObjects::View> placed = page.app->Drawables();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].templateName, "SerpentePietra");
  ASSERT_NE(placed[0].sound, nullptr);
  const glm::vec3 where = placed[0].sessionPose.position;

  EXPECT_THAT(page.WalkEastUntilTheOriginFollows(3.0f),
              Contains(HasSubstr("Floating Origin moved: world moved by (-3.0, 0.0, ")));
  std::vector<SessionObjects::View> shifted = page.app->Drawables();
  ASSERT_EQ(shifted.size(), 1u);
  EXPECT_EQ(shifted[0].id, placed[0].id);
  EXPECT_NEAR(glm::distance(shifted[0].sessionPose.position, where), 0.0f, 1e-4f);

  Transform anchor = shifted[0].sessionPose;
  anchor.position.z += 0.25f;
  page.app->SetAnchorPose(shifted[0].id, anchor);
  page.Frames(1);
  EXPECT_NEAR(page.app->Drawables()[0].sessionPose.position.z, where.z + 0.25f, 1e-4f);
}

// The page's frames hand over what they track through the exchange: a pose posted there moves the
// camera at the next advance, each posted value is taken once, and every advance writes back what
// the page reads after it.
TEST(WebApp, TheFrameExchangeTakesWhatThePagePostsOnceAndAnswersEveryAdvance) {
  Page page;
  page.StartTrackingInTheArScene();
  page.app->DeliverFix({44.4971504f, 11.2776203f, 95, 5, 8, 1778922003.5});
  FrameExchange& exchange = page.app->exchange();
  const float east[] = {3.0f, WebArDevice::kEyeHeight, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  std::copy(std::begin(east), std::end(east), exchange.cameraPose);
  exchange.cameraPosePosted = 1;
  exchange.trackedPlanes = 1;
  const size_t linesBefore = page.bridge->log.size();
  for (int frame = 1; frame <= 260; ++frame) page.app->Advance(frame * 1000.0 / 60);
  EXPECT_EQ(exchange.cameraPosePosted, 0);
  EXPECT_EQ(exchange.trackedPlanes, -1);
  EXPECT_THAT(
      std::vector<std::string>(page.bridge->log.begin() + linesBefore, page.bridge->log.end()),
      Contains(HasSubstr("Floating Origin moved: world moved by (-3.0, 0.0, ")));
  ASSERT_EQ(page.app->Drawables().size(), 1u);
  EXPECT_EQ(exchange.drawablesRevision, page.app->DrawablesRevision());
  EXPECT_EQ(exchange.quitRequested, 0);
}

// The page fetches the drawables only when their revision moves, so it must move with every change
// the page draws or plays and stay put while nothing changes.
TEST(WebApp, TheDrawablesRevisionMovesExactlyWhenTheDrawablesChange) {
  Page page;
  page.StartTrackingInTheArScene();
  ASSERT_EQ(page.app->SceneName(), "MainARScene");
  const uint32_t empty = page.app->DrawablesRevision();
  page.Frames(5);
  EXPECT_EQ(page.app->DrawablesRevision(), empty);

  page.app->DeliverFix({44.4971504f, 11.2776203f, 95, 5, 8, 1778922003.5});
  page.Frames(130);
  ASSERT_EQ(page.app->Drawables().size(), 1u);
  const uint32_t placed = page.app->DrawablesRevision();
  EXPECT_NE(placed, empty);
  page.Frames(5);
  EXPECT_EQ(page.app->DrawablesRevision(), placed);

  Transform anchor = page.app->Drawables()[0].sessionPose;
  anchor.position.x += 0.5f;
  page.app->SetAnchorPose(page.app->Drawables()[0].id, anchor);
  page.Frames(1);
  const uint32_t moved = page.app->DrawablesRevision();
  EXPECT_NE(moved, placed);

  page.app->DeliverFix({44.4985f, 11.2855f, 95, 5, 8, 1778922010.5});
  page.Frames(130);
  EXPECT_TRUE(page.app->Drawables().empty());
  EXPECT_NE(page.app->DrawablesRevision(), moved);
}

// The sensor view stands its camera where the app's location puts the visitor: a fix projected
// as the sites are, which keeps its session position through a floating-origin shift, as the
// objects drawn around it do.
TEST(WebApp, TheVisitorStandsInSessionSpaceWhereTheFixIsAndStaysThereThroughAShift) {
  Page page;
  page.StartTrackingInTheArScene();
  ASSERT_EQ(page.app->SceneName(), "MainARScene");
  EXPECT_FALSE(page.app->VisitorGroundPosition().has_value());

  page.app->DeliverFix({44.4971504f, 11.2776203f, 95, 5, 8, 1778922003.5});
  page.Frames(70);
  EXPECT_NEAR(glm::length(page.app->VisitorGroundPosition().value()), 0.0f, 0.01f);
  // 0.0001 degrees of latitude north of the first fix, which is the map's origin.
  page.app->DeliverFix({44.4972504f, 11.2776203f, 95, 5, 8, 1778922004.5});
  page.Frames(70);
  const glm::vec3 north = page.app->VisitorGroundPosition().value();
  EXPECT_NEAR(north.x, 0.0f, 0.05f);
  EXPECT_NEAR(north.y, 0.0f, 1e-3f);
  EXPECT_NEAR(north.z, 11.1f, 0.1f);

  ASSERT_THAT(page.WalkEastUntilTheOriginFollows(3.0f),
              Contains(HasSubstr("Floating Origin moved: ")));
  EXPECT_NEAR(glm::distance(page.app->VisitorGroundPosition().value(), north), 0.0f, 0.01f);
}

}  // namespace
}  // namespace sitewalk
