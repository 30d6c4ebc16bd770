/*
 * Checks simulated permission requests whose answers arrive later, by the clock, and not from
 * inside the request. A test makes a request and then advances the clock; DeliverDue runs the
 * handlers of answers that have come due. AnswerLog turns a handler call into a line of text with
 * the clock reading, so one comparison covers the kind of answer, the permission, the order and
 * the moment.
 */
#include "hosts/sim/sim_permissions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sitewalk {
namespace {

using ::testing::ElementsAre;

constexpr std::string_view kPermission = "android.permission.ACCESS_FINE_LOCATION";

// Records every answer as "<handler> <permission> @<clock>".
struct AnswerLog {
  // Not owned: the clock must outlive the log, because Note reads it whenever a handler runs.
  const SimClock* clock;
  std::vector<std::string> lines;

  // The handlers capture this, so the log must stay where it is for as long as they may be called.
  // A new object is made per call, which lets a test replace one handler without changing those of
  // another request.
  std::shared_ptr<PermissionCallbacks> Callbacks() {
    auto callbacks = std::make_shared<PermissionCallbacks>();
    callbacks->PermissionGranted = [this](const std::string& p) { Note("granted", p); };
    callbacks->PermissionDenied = [this](const std::string& p) { Note("denied", p); };
    callbacks->PermissionDeniedAndDontAskAgain = [this](const std::string& p) {
      Note("denied for good", p);
    };
    return callbacks;
  }
  void Note(const char* what, const std::string& permission) {
    // Time is written in tenths with the rest cut off, so 3.5 s reads as @35, and a tiny excess
    // from adding up steps does not show.
    lines.push_back(std::string(what) + " " + permission + " @" +
                    std::to_string(static_cast<int>(clock->now * 10)));
  }
};

// Moves the clock in tenths of a second, delivering at each step as the device does every frame.
void RunUntil(SimClock& clock, SimPermissions& permissions, double until) {
  // Adding 0.1 repeatedly does not land exactly on the target: a hundred steps sum to slightly
  // less than 10. The margin ends the loop there, where a plain comparison would take one step
  // more.
  while (clock.now < until - 1e-9) {
    clock.now += 0.1;
    permissions.DeliverDue();
  }
}

TEST(SimPermissions, AnswersArriveAtTheirTimeAndNeverInsideTheRequest) {
  struct Case {
    const char* name;
    SimPermissionConfig config;
    bool grantedAfter;
    std::vector<std::string> answers;
  };
  // The configuration values stand in this order: granted from the start, answer to the first
  // prompt, seconds until the answer.
  const Case cases[] = {
      {"grant",
       {false, PermissionAnswer::kGrant, 3.5},
       true,
       {"granted " + std::string(kPermission) + " @35"}},
      {"deny",
       {false, PermissionAnswer::kDeny, 1},
       false,
       {"denied " + std::string(kPermission) + " @10"}},
      {"deny for good",
       {false, PermissionAnswer::kDenyForever, 2},
       false,
       {"denied for good " + std::string(kPermission) + " @20"}},
      {"never", {false, PermissionAnswer::kNever, 1}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimClock clock;
    SimPermissions permissions(clock, c.config);
    AnswerLog log{&clock, {}};
    permissions.RequestUserPermission(kPermission, log.Callbacks());
    // Checked before the first delivery, so a handler run from within the request would show up
    // here.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kPermission));
    // Runs well past the longest delay, 3.5 s, so that a repeated answer would be logged as well.
    RunUntil(clock, permissions, 10);
    EXPECT_EQ(log.lines, c.answers);
    EXPECT_EQ(permissions.HasUserAuthorizedPermission(kPermission), c.grantedAfter);
    // This holds for the "never" row too: a prompt that gets no answer does not count as pending.
    EXPECT_EQ(permissions.pendingAnswers(), 0u);
  }
}

TEST(SimPermissions, LaterPromptsGetTheSecondAnswer) {
  SimClock clock;
  SimPermissions permissions(clock, {false, PermissionAnswer::kDeny, 1, PermissionAnswer::kGrant});
  AnswerLog log{&clock, {}};
  permissions.RequestUserPermission(kPermission, log.Callbacks());
  RunUntil(clock, permissions, 2);
  // This prompt opens at 2 s and has the same delay of 1 s, hence @30 for its answer.
  permissions.RequestUserPermission(kPermission, log.Callbacks());
  RunUntil(clock, permissions, 4);
  EXPECT_THAT(log.lines, ElementsAre("denied " + std::string(kPermission) + " @10",
                                     "granted " + std::string(kPermission) + " @30"));
  EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kPermission));
  // Other permissions keep their own count and state.
  EXPECT_FALSE(permissions.HasUserAuthorizedPermission("android.permission.CAMERA"));
}

TEST(SimPermissions, AfterADenialForGoodTheSystemAnswersAtTheNextDeliveryWithoutAPrompt) {
  SimClock clock;
  SimPermissions permissions(clock,
                             {false, PermissionAnswer::kDenyForever, 1, PermissionAnswer::kGrant});
  AnswerLog log{&clock, {}};
  permissions.RequestUserPermission(kPermission, log.Callbacks());
  RunUntil(clock, permissions, 1.5);
  // Had this opened a prompt, the answer would be a grant at 2.5 s. After a denial for good the
  // configured second answer and the delay are both passed over, and the next delivery, at 1.6 s,
  // repeats the denial.
  permissions.RequestUserPermission(kPermission, log.Callbacks());
  EXPECT_EQ(log.lines.size(), 1u);
  RunUntil(clock, permissions, 1.6);
  EXPECT_THAT(log.lines, ElementsAre("denied for good " + std::string(kPermission) + " @10",
                                     "denied for good " + std::string(kPermission) + " @16"));
  ASSERT_EQ(permissions.requests().size(), 2u);
  EXPECT_TRUE(permissions.requests()[0].prompted);
  EXPECT_FALSE(permissions.requests()[1].prompted);
}

TEST(SimPermissions, AlreadyGrantedIsGrantedWithoutAPrompt) {
  SimClock clock;
  SimPermissions permissions(clock, {true});
  EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kPermission));
  AnswerLog log{&clock, {}};
  permissions.RequestUserPermission(kPermission, log.Callbacks());
  EXPECT_TRUE(log.lines.empty());
  // The clock has not moved: the answer is due at once but still waits for a delivery.
  permissions.DeliverDue();
  EXPECT_THAT(log.lines, ElementsAre("granted " + std::string(kPermission) + " @0"));
  EXPECT_FALSE(permissions.requests()[0].prompted);
}

TEST(SimPermissions, ARequestMadeByAHandlerWaitsForTheNextDelivery) {
  SimClock clock;
  SimPermissions permissions(clock, {false, PermissionAnswer::kDenyForever, 0});
  AnswerLog log{&clock, {}};
  auto callbacks = log.Callbacks();
  callbacks->PermissionDeniedAndDontAskAgain = [&](const std::string& p) {
    log.Note("denied for good", p);
    // These fresh handlers only log, so the chain ends with the second answer.
    permissions.RequestUserPermission(p, log.Callbacks());
  };
  permissions.RequestUserPermission(kPermission, callbacks);
  permissions.DeliverDue();
  // With a delay of 0 the nested request is already due, yet the delivery that is running its
  // handler does not take it up.
  EXPECT_EQ(log.lines.size(), 1u);
  permissions.DeliverDue();
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(SimPermissions, EmptyHandlersAreSkippedAndTheStateStillChanges) {
  SimClock clock;
  SimPermissions permissions(clock, {false, PermissionAnswer::kGrant, 0});
  // One request has an object with no handler set, the other no object at all; delivery must get
  // past both and still record the grant.
  permissions.RequestUserPermission(kPermission, std::make_shared<PermissionCallbacks>());
  permissions.RequestUserPermission(kPermission, nullptr);
  permissions.DeliverDue();
  EXPECT_TRUE(permissions.HasUserAuthorizedPermission(kPermission));
}

}  // namespace
}  // namespace sitewalk
