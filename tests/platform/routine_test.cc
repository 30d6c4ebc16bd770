/*
 * Checks coroutine routines that belong to a component and are resumed by the engine's frames.
 * Components note the frame number as their routines pass, and the engine runs at a fixed 60
 * frames a second, so a wait in seconds becomes an exact frame count. The tests cover repeated
 * waits, the end of a routine with its component, and routines started from a resumed one.
 */
#include "engine/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;

// Notes the frame of each pass of a routine that waits 1 s, then 2 s twice on the same object.
class Waiter : public ComponentOf<Waiter> {
 public:
  explicit Waiter(std::vector<int64_t>& passes) : passes_(&passes) {}

 protected:
  void OnStart() override { StartRoutine(Run()); }

 private:
  Routine Run() {
    passes_->push_back(engine().frameCount());
    co_await WaitForSeconds{1.0f};
    passes_->push_back(engine().frameCount());
    // Awaited twice on purpose: the second wait has to count from its own start, not from the
    // first one's.
    WaitForSeconds twoSeconds{2.0f};
    co_await twoSeconds;
    passes_->push_back(engine().frameCount());
    co_await twoSeconds;
    passes_->push_back(engine().frameCount());
  }
  std::vector<int64_t>* passes_;
};

TEST(Routine, FirstPassAtOnceThenResumesWhenTheClockReachesEachWait) {
  std::vector<int64_t> passes;
  Engine engine(nullptr, 60);
  engine.RegisterScene("Only",
                       [&](Engine& e) { e.CreateObject("w").AddComponent<Waiter>(passes); });
  engine.Boot();
  for (int i = 0; i < 400; ++i) engine.Step();
  // The first frame is number 0 at time 0: 1 s ends at frame 60, and two waits of 120 frames lead
  // to 180 and 300.
  EXPECT_THAT(passes, ElementsAre(0, 60, 180, 300));
}

TEST(Routine, StopsWithItsComponent) {
  std::vector<int64_t> passes;
  Engine engine(nullptr, 60);
  ObjectRef waiter;
  engine.RegisterScene("Only", [&](Engine& e) {
    waiter = e.CreateObject("w");
    waiter->AddComponent<Waiter>(passes);
  });
  engine.Boot();
  // Frame 60 has passed and frame 180 has not when the object is destroyed; the 400 frames after
  // it would reach both later passes.
  for (int i = 0; i < 90; ++i) engine.Step();
  engine.Destroy(*waiter);
  for (int i = 0; i < 400; ++i) engine.Step();
  EXPECT_THAT(passes, ElementsAre(0, 60));
}

// After a wait, starts a second routine on the same component, whose list of routines then grows
// while the first one is being resumed.
class Chain : public ComponentOf<Chain> {
 public:
  explicit Chain(std::vector<int64_t>& passes) : passes_(&passes) {}

 protected:
  void OnStart() override { StartRoutine(First()); }

 private:
  Routine First() {
    co_await WaitForSeconds{1.0f};
    for (int i = 0; i < 8; ++i) StartRoutine(Second());
    passes_->push_back(engine().frameCount());
  }
  Routine Second() {
    co_await WaitForSeconds{1.0f};
    passes_->push_back(engine().frameCount());
  }
  std::vector<int64_t>* passes_;
};

TEST(Routine, StartingAnotherRoutineFromAResumedOneIsSafe) {
  std::vector<int64_t> passes;
  Engine engine(nullptr, 60);
  engine.RegisterScene("Only", [&](Engine& e) { e.CreateObject("c").AddComponent<Chain>(passes); });
  engine.Boot();
  for (int i = 0; i < 200; ++i) engine.Step();
  // One entry from First and eight from Second, which wait 60 frames from frame 60.
  ASSERT_EQ(passes.size(), 9u);
  EXPECT_EQ(passes.front(), 60);
  EXPECT_EQ(passes.back(), 120);
}

}  // namespace
}  // namespace sitewalk
