/*
 * Exercises the browser host's permissions, stored settings, location and frame timing without a
 * browser. A FakePageBridge plays the page: the tests look at what a service asked of it
 * (requests, storage, locationStarts) and hand answers, fixes and errors to the service directly.
 * The services keep state from call to call, so the order of the steps within a test is part of
 * what it checks. The frame pacer needs no page and is driven by a table of clock times.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "fake_page_bridge.h"
#include "hosts/web/frame_pacer.h"
#include "hosts/web/web_location_device.h"
#include "hosts/web/web_permissions.h"
#include "hosts/web/web_settings_store.h"
#include "platform/settings.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using testing::FakePageBridge;
using ::testing::IsEmpty;

TEST(WebPermissions, AnswersReachTheHandlersOnlyAtTheNextDelivery) {
  FakePageBridge page;
  WebPermissions permissions(page);
  std::vector<std::string> heard;
  auto callbacks = std::make_shared<PermissionCallbacks>();
  callbacks->PermissionGranted = [&](const std::string& p) { heard.push_back("granted " + p); };
  callbacks->PermissionDenied = [&](const std::string& p) { heard.push_back("denied " + p); };
  callbacks->PermissionDeniedAndDontAskAgain = [&](const std::string& p) {
    heard.push_back("forever " + p);
  };

  // All three requests share one permission name and one set of handlers, so the request id alone
  // tells their answers apart.
  for (int i = 0; i < 3; ++i) permissions.RequestUserPermission("location", callbacks);
  ASSERT_EQ(page.requests.size(), 3u);
  // Answered in the order 2, 0, 1, so the expectation below shows that handlers run in the order
  // of the answers, not of the requests.
  permissions.Answer(page.requests[2].id, PermissionOutcome::kDeniedForever);
  permissions.Answer(page.requests[0].id, PermissionOutcome::kGranted);
  permissions.Answer(page.requests[1].id, PermissionOutcome::kDenied);
  // Answered twice, and an id no request had: both ignored.
  permissions.Answer(page.requests[0].id, PermissionOutcome::kDenied);
  permissions.Answer(99, PermissionOutcome::kGranted);
  EXPECT_THAT(heard, IsEmpty());

  permissions.DeliverAnswers();
  EXPECT_THAT(heard, ElementsAre("forever location", "granted location", "denied location"));
  // A second delivery adds nothing: the first one used up the answers.
  permissions.DeliverAnswers();
  EXPECT_EQ(heard.size(), 3u);
}

TEST(WebSettingsStore, ReadsWholeNumbersUnderItsPrefixAndFailsRefusedWrites) {
  struct Case {
    const char* stored;
    int expected;
  };
  // The whole text must be a number that fits an int: a leading space, a trailing letter or a
  // fraction gives 0, and so does 99999999999, which is not clamped to the largest int.
  const Case cases[] = {{"1", 1},  {"-7", -7}, {"", 0},           {"1.5", 0},
                        {" 1", 0}, {"1x", 0},  {"99999999999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    FakePageBridge page;
    page.storage["sitewalk.disclaimerAccept"] = c.stored;
    EXPECT_EQ(WebSettingsStore(page).GetInt("disclaimerAccept"), c.expected);
  }

  FakePageBridge page;
  WebSettingsStore store(page);
  EXPECT_EQ(store.GetInt("disclaimerAccept"), 0);
  store.SetInt("disclaimerAccept", 1);
  EXPECT_EQ(page.storage.at("sitewalk.disclaimerAccept"), "1");
  page.refuseWrites = true;
  EXPECT_THROW(store.SetInt("disclaimerAccept", 2), SettingsWriteError);
  // The refused write leaves the stored 1 in place, so the exception means that nothing changed.
  EXPECT_EQ(store.GetInt("disclaimerAccept"), 1);
}

TEST(WebLocationDevice, OnlyARefusalFailsTheWatch) {
  FakePageBridge page;
  WebLocationDevice location(page, true);
  EXPECT_EQ(location.Status(), LocationStatus::kStopped);
  location.Deliver({44.5f, 11.3f});  // before any watch: not the app's
  location.Start(5, 5);
  EXPECT_EQ(location.Status(), LocationStatus::kInitializing);
  EXPECT_EQ(location.LastFix().latitude, 0);
  // Codes 2 and 3 leave the status as it was, here while initializing and further down, with code
  // 2, while running. Code 1 is the refusal that ends the watch.
  location.DeliverError(2);
  location.DeliverError(3);
  EXPECT_EQ(location.Status(), LocationStatus::kInitializing);
  location.Deliver({44.5f, 11.3f, 90, 4, 6, 1778922003.5});
  EXPECT_EQ(location.Status(), LocationStatus::kRunning);
  EXPECT_EQ(location.LastFix().timestamp, 1778922003.5);
  location.Start(5, 5);  // the AR scene again: the watch goes on
  EXPECT_EQ(page.locationStarts, 1);
  location.DeliverError(2);
  EXPECT_EQ(location.Status(), LocationStatus::kRunning);
  location.DeliverError(1);
  EXPECT_EQ(location.Status(), LocationStatus::kFailed);
  // Failing also clears the last fix, so a stale position can't be read after a refusal; the next
  // Start asks the page again.
  EXPECT_EQ(location.LastFix().latitude, 0);
  location.Start(5, 5);
  EXPECT_EQ(page.locationStarts, 2);
  EXPECT_EQ(location.Status(), LocationStatus::kInitializing);
}

TEST(WebLocationDevice, FixesCoarserThanTheWalksLimitAreDropped) {
  FakePageBridge page;
  WebLocationDevice location(page, true, 20.0f);
  location.Start(5, 5);
  location.Deliver({44.5f, 11.3f, 0, 1500, 0, 1});  // a cell tower's guess
  EXPECT_EQ(location.Status(), LocationStatus::kInitializing);
  location.Deliver({44.5f, 11.3f, 0, 12, 0, 2});
  // With a limit of 20, accuracy 12 passes and 80 does not. The coarse fix is newer, yet the one
  // stamped 2 stays and the status remains running.
  location.Deliver({45.5f, 11.3f, 0, 80, 0, 3});
  EXPECT_EQ(location.Status(), LocationStatus::kRunning);
  EXPECT_EQ(location.LastFix().timestamp, 2);
}

TEST(WebLocationDevice, DropsFixesNoReceiverGivesAndFixesOlderThanTheLastOne) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The bad fixes with a readable time are stamped half a second after this one, so their age
  // can't be why they are dropped.
  constexpr PageFix kLast{44.5, 11.3, 90, 4, 6, 1778922003.5};
  struct Case {
    const char* what;
    PageFix fix;
  };
  const Case cases[] = {
      {"latitude NaN", {kNaN, 11.3, 90, 4, 6, 1778922004}},
      {"longitude infinite", {44.5, kInf, 90, 4, 6, 1778922004}},
      {"latitude beyond 90", {90.5, 11.3, 90, 4, 6, 1778922004}},
      {"longitude beyond -180", {44.5, -180.5, 90, 4, 6, 1778922004}},
      {"altitude beyond a float", {44.5, 11.3, 1e300, 4, 6, 1778922004}},
      {"accuracy NaN", {44.5, 11.3, 90, kNaN, 6, 1778922004}},
      {"accuracy negative", {44.5, 11.3, 90, -1, 6, 1778922004}},
      {"time NaN", {44.5, 11.3, 90, 4, 6, kNaN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePageBridge page;
    WebLocationDevice location(page, true);
    location.Start(5, 5);
    location.Deliver(c.fix);
    EXPECT_EQ(location.Status(), LocationStatus::kInitializing);
    location.Deliver(kLast);
    // Tried again after a good fix, since a bad one must neither start the watch nor replace a
    // position. Most cases repeat the good coordinates, so the timestamp is what gives a wrongly
    // kept fix away.
    location.Deliver(c.fix);
    EXPECT_EQ(location.LastFix().latitude, 44.5f);
    EXPECT_EQ(location.LastFix().longitude, 11.3f);
    EXPECT_EQ(location.LastFix().timestamp, kLast.timestamp);
  }
  // An older fix is dropped; the edges of the globe and a fix of the same time are fixes.
  FakePageBridge page;
  WebLocationDevice location(page, true);
  location.Start(5, 5);
  location.Deliver({-90, 180, 0, 0, 0, 1778922003.5});
  location.Deliver({45.5, 12.3, 0, 0, 0, 1778922002.5});
  EXPECT_EQ(location.LastFix().latitude, -90);
  // Same timestamp as the fix at -90, and it replaces it: only a strictly older time counts as
  // older.
  location.Deliver({90, -180, 0, 0, 0, 1778922003.5});
  EXPECT_EQ(location.LastFix().latitude, 90);
  EXPECT_EQ(location.LastFix().longitude, -180);
}

TEST(FramePacer, FollowsTheWallClockAndDropsWhatIsPastTheCap) {
  struct Call {
    double nowMs;
    int frames;
  };
  // 60 frames per second against a display at 60 Hz with jitter, then 120 Hz, a late frame, a
  // page hidden for a second, and a clock that goes back.
  const Call calls[] = {{1000, 1}, {1018, 1}, {1032, 1},  {1051, 1}, {1058, 0},
                        {1066, 1}, {1074, 0}, {1083, 1},  {1133, 3}, {2133, 4},
                        {2150, 1}, {2100, 0}, {2166.7, 1}};
  FramePacer pacer(60);
  // One pacer runs through the whole table, so each row depends on those before it. A frame lasts
  // 16.7 ms: the 50 ms up to 1133 owe three frames, while the 1000 ms up to 2133 owe sixty and
  // yield four. The 1 at 2150 shows that the rest are dropped, not owed. After the step back to
  // 2100, 2166.7 gives one frame, as counted from 2150; counted from 2100 it would be four.
  for (const Call& call : calls) {
    SCOPED_TRACE(call.nowMs);
    EXPECT_EQ(pacer.FramesDue(call.nowMs), call.frames);
  }
}

}  // namespace
}  // namespace sitewalk
