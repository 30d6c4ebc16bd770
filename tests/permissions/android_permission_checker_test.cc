/*
 * Checks how AndroidPermissionChecker asks for a permission and turns the answer into a decision
 * flag, a log line and a dialog on its holder object. A test asks, then answers the stored request
 * by its index through ManualPermissionHost, so an answer can come late or after the checker has
 * gone. Dialogs are counted as components on the holder, while their windows are read from the
 * recorded pass after a step. The fixture boots an engine with an empty scene before a test builds
 * its checker.
 */
#include "permissions/android_permission_checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/log_capture.h"
#include "manual_permissions.h"
#include "permissions/exit_android_dialog.h"
#include "permissions/permissions_rationale_android_dialog.h"

namespace sitewalk {
namespace {

using testing::Answer;
using ::testing::ElementsAre;
using testing::LinesTagged;
using testing::LogCapture;
using testing::ManualPermissionHost;

const std::string kFine = "android.permission.ACCESS_FINE_LOCATION";

// Counts the components that are a Dialog or derive from it. The holder must still exist, so a
// test that expects it destroyed looks at the reference itself instead.
template <typename Dialog>
int CountOn(const ObjectRef& holder) {
  int count = 0;
  for (const auto& component : holder->components()) {
    if (dynamic_cast<Dialog*>(component.get())) ++count;
  }
  return count;
}

class CheckerTest : public ::testing::Test {
 protected:
  CheckerTest() {
    engine_.RegisterScene("Menu", [](Engine&) {});
    engine_.Boot();
  }
  std::vector<std::string> CheckerLines() const {
    return LinesTagged(log_.Lines(), AndroidPermissionChecker::kTAG);
  }

  // Members are built top down and destroyed bottom up: the capture is in place before the engine
  // can log, and the host outlives the engine that holds its address.
  LogCapture log_;
  ManualPermissionHost host_;
  Engine engine_{&host_};
};

TEST_F(CheckerTest, ConstructionLogsStartAndMakesAnEmptyHolderUnderANewTaggedLogger) {
  AndroidPermissionChecker first;
  // Keeps the first logger, because constructing the second checker replaces the static mLogger.
  LoggerRef firstLogger = AndroidPermissionChecker::mLogger;
  AndroidPermissionChecker second;
  EXPECT_NE(AndroidPermissionChecker::mLogger, firstLogger);
  EXPECT_EQ(AndroidPermissionChecker::mLogger->handler(), EngineLogger()->handler());
  EXPECT_THAT(log_.Lines(),
              ElementsAre("AndroidPermissionChecker: Start", "AndroidPermissionChecker: Start"));
  ASSERT_TRUE(first.dialogHolder());
  EXPECT_TRUE(first.dialogHolder()->components().empty());
  EXPECT_NE(first.dialogHolder(), second.dialogHolder());
  EXPECT_FALSE(first.DecisionTaken());
}

TEST_F(CheckerTest, AGrantedPermissionIsDecidedAtOnceWithoutARequest) {
  host_.manual.granted.insert(kFine);
  AndroidPermissionChecker checker;
  // Drops the Start line, so the list below holds just what the ask logs.
  log_.Clear();
  checker.AskAndroidPermission(kFine);
  EXPECT_TRUE(checker.DecisionTaken());
  EXPECT_TRUE(host_.manual.requests.empty());
  EXPECT_THAT(log_.Lines(), ElementsAre("AndroidPermissionChecker: asking permission",
                                        "AndroidPermissionChecker: Permission already granted"));
}

TEST_F(CheckerTest, EveryAskForAMissingPermissionClearsTheDecisionBeforeTheRequest) {
  AndroidPermissionChecker checker;
  // Starts from true, so the false below can come only from the ask.
  checker.set_DecisionTaken(true);
  checker.AskAndroidPermission(kFine);
  EXPECT_FALSE(checker.DecisionTaken());
  ASSERT_EQ(host_.manual.requests.size(), 1u);
  EXPECT_EQ(host_.manual.requests[0].permission, kFine);
  host_.manual.AnswerRequest(0, Answer::kDenied);
  EXPECT_TRUE(checker.DecisionTaken());
  checker.AskAndroidPermission(kFine);
  EXPECT_FALSE(checker.DecisionTaken());
}

TEST_F(CheckerTest, EachAnswerLogsItsLineAndBringsUpItsDialog) {
  struct Case {
    Answer answer;
    const char* line;
    int rationaleDialogs;
    int exitDialogs;
  };
  const Case cases[] = {
      {Answer::kGranted,
       "AndroidPermissionChecker: android.permission.ACCESS_FINE_LOCATION "
       "PermissionCallbacks_PermissionGranted",
       0, 0},
      {Answer::kDenied,
       "AndroidPermissionChecker: android.permission.ACCESS_FINE_LOCATION "
       "PermissionCallbacks_PermissionDenied",
       1, 0},
      {Answer::kDeniedForever,
       "AndroidPermissionChecker: android.permission.ACCESS_FINE_LOCATION "
       "PermissionDeniedAndDontAskAgain--QUIT",
       0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Clears the grant left by the kGranted case; with it, the next ask would be decided at once
    // and make no request. It also empties the list, so index 0 is this case's own request.
    host_.manual = {};
    AndroidPermissionChecker checker;
    checker.AskAndroidPermission(kFine);
    log_.Clear();
    host_.manual.AnswerRequest(0, c.answer);
    EXPECT_TRUE(checker.DecisionTaken());
    EXPECT_THAT(log_.Lines(), ElementsAre(c.line));
    EXPECT_EQ(CountOn<PermissionsRationaleAndroidDialog>(checker.dialogHolder()),
              c.rationaleDialogs);
    EXPECT_EQ(CountOn<ExitAndroidDialog>(checker.dialogHolder()), c.exitDialogs);
    // Not even a refusal for good ends the app by itself.
    EXPECT_EQ(engine_.quitRequests(), 0);
  }
}

// A request still waiting for its answer doesn't hold back a second one, so two asks leave
// requests 0 and 1. Each denial adds its own dialog, and both draw window id 0 in the same
// rectangle, one over the other.
TEST_F(CheckerTest, TwoDenialsDrawTwoRationaleWindowsAtTheSamePlace) {
  AndroidPermissionChecker checker;
  checker.AskAndroidPermission(kFine);
  checker.AskAndroidPermission(kFine);
  host_.manual.AnswerRequest(0, Answer::kDenied);
  host_.manual.AnswerRequest(1, Answer::kDenied);
  EXPECT_EQ(CountOn<PermissionsRationaleAndroidDialog>(checker.dialogHolder()), 2);
  engine_.Step();
  const auto& windows = host_.simDialogs().lastPass().windows;
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].id, 0);
  EXPECT_EQ(windows[1].id, 0);
  EXPECT_EQ(windows[0].rect, windows[1].rect);
}

TEST_F(CheckerTest, ADenialAfterTheGrantRemovesTheHolderAndLaterDialogsGoNowhere) {
  AndroidPermissionChecker checker;
  checker.AskAndroidPermission(kFine);
  checker.AskAndroidPermission(kFine);
  // Puts the grant straight into the set without a callback, as if it came by another route. The
  // denial after it finds the permission granted and adds no rationale dialog.
  host_.manual.granted.insert(kFine);
  host_.manual.AnswerRequest(0, Answer::kDenied);
  EXPECT_EQ(CountOn<PermissionsRationaleAndroidDialog>(checker.dialogHolder()), 0);
  engine_.Step();
  EXPECT_FALSE(checker.dialogHolder());

  // With the grant withdrawn, a dialog would be due again, so the empty pass below comes from the
  // missing holder and not from a granted permission.
  host_.manual.granted.clear();
  host_.manual.AnswerRequest(1, Answer::kDeniedForever);
  checker.ExitPermissionNotGranted();
  engine_.Step();
  EXPECT_FALSE(checker.dialogHolder());
  EXPECT_TRUE(host_.simDialogs().lastPass().windows.empty());
}

TEST_F(CheckerTest, AnAnswerAfterTheCheckerHasGoneIsDropped) {
  auto checker = std::make_unique<AndroidPermissionChecker>();
  checker->AskAndroidPermission(kFine);
  // Taken before the reset, since the checker can't be asked afterwards. The holder object
  // outlives the checker, which lets the test see that no dialog was added.
  ObjectRef holder = checker->dialogHolder();
  checker.reset();
  log_.Clear();
  host_.manual.AnswerRequest(0, Answer::kDenied);
  EXPECT_TRUE(log_.Lines().empty());
  EXPECT_TRUE(holder->components().empty());
}

// Both calls read the current state, first false and then true, and even the true one leaves the
// decision flag alone.
TEST_F(CheckerTest, SimplyCheckPermisisonOnlyQueries) {
  AndroidPermissionChecker checker;
  EXPECT_FALSE(checker.SimplyCheckPermisison(kFine));
  host_.manual.granted.insert(kFine);
  EXPECT_TRUE(checker.SimplyCheckPermisison(kFine));
  EXPECT_TRUE(host_.manual.requests.empty());
  EXPECT_FALSE(checker.DecisionTaken());
}

}  // namespace
}  // namespace sitewalk
