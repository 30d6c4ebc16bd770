/*
 * Exercises the engine's frame loop and object life cycle with small components that write to a
 * journal or throw. A test registers a scene builder, boots the engine to run it, then calls Step
 * once per frame and compares what was recorded. Component creation happens at once, start waits
 * for the next frame to run, and destruction and scene loads wait for the end of the frame.
 * Journals are declared before the engine and borrowed by the components, so they outlive it.
 */
#include "engine/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log_capture.h"
#include "recording_component.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using testing::LogCapture;
using testing::RecordingComponent;

TEST(EngineLifecycle, HooksRunInFrameOrderAndStartPrecedesTheFirstFrame) {
  std::vector<std::string> journal;
  Engine engine;
  engine.RegisterScene("Only", [&](Engine& e) {
    e.CreateObject("a").AddComponent<RecordingComponent>(journal, "a");
    e.CreateObject("b").AddComponent<RecordingComponent>(journal, "b");
  });
  engine.Boot();
  EXPECT_THAT(journal, ElementsAre("a.create", "b.create"));

  journal.clear();
  engine.Step();
  // Each phase covers both components before the next begins, so b has started before a's first
  // frame.
  EXPECT_THAT(journal, ElementsAre("a.start", "b.start", "a.frame", "b.frame", "a.gui", "b.gui"));
  journal.clear();
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("a.frame", "b.frame", "a.gui", "b.gui"));
}

// Declares the hooks it is given; its overrides call the base versions before writing.
class BaseCaller : public ComponentOf<BaseCaller> {
 public:
  BaseCaller(std::vector<std::string>& journal, HookSet hooks)
      : journal_(&journal), hooks_(hooks) {}

 protected:
  // The declared set decides which hooks run; both overrides exist in every case, so an undeclared
  // one would show up in the journal if it were called.
  HookSet Hooks() const override { return hooks_; }
  void OnFrame() override {
    Component::OnFrame();
    journal_->push_back("frame");
  }
  void OnGui() override {
    Component::OnGui();
    journal_->push_back("gui");
  }

 private:
  std::vector<std::string>* journal_;
  HookSet hooks_;
};

TEST(EngineLifecycle, DeclaredHooksRunEveryFrameEvenWhenTheyCallTheBaseAndOthersNever) {
  struct Case {
    const char* name;
    HookSet hooks;
    std::vector<std::string> eachFrame;
  };
  const Case cases[] = {
      {"both", {.frame = true, .gui = true}, {"frame", "gui"}},
      {"frame only", {.frame = true}, {"frame"}},
      {"gui only", {.gui = true}, {"gui"}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> journal;
    Engine engine;
    engine.RegisterScene(
        "Only", [&](Engine& e) { e.CreateObject("b").AddComponent<BaseCaller>(journal, c.hooks); });
    engine.Boot();
    // Three frames, so that a hook that ran once and then dropped out would be noticed.
    for (int frame = 0; frame < 3; ++frame) {
      engine.Step();
      EXPECT_EQ(journal, c.eachFrame) << "frame " << frame;
      journal.clear();
    }
  }
}

// Adds a recording component to its own object in its first frame.
class Spawner : public ComponentOf<Spawner> {
 public:
  explicit Spawner(std::vector<std::string>& journal) : journal_(&journal) {}

 protected:
  HookSet Hooks() const override { return {.frame = true}; }
  void OnFrame() override {
    // OnFrame comes back every frame; without this flag each one would add another component.
    if (spawned_) return;
    spawned_ = true;
    sceneObject().AddComponent<RecordingComponent>(*journal_, "late");
  }

 private:
  std::vector<std::string>* journal_;
  bool spawned_ = false;
};

TEST(EngineLifecycle, ComponentAddedDuringAFrameIsCreatedAtOnceAndStartsNextFrame) {
  std::vector<std::string> journal;
  Engine engine;
  engine.RegisterScene("Only",
                       [&](Engine& e) { e.CreateObject("s").AddComponent<Spawner>(journal); });
  engine.Boot();
  engine.Step();
  // The new component gets no start, frame or gui here, although its object is in the middle of a
  // frame.
  EXPECT_THAT(journal, ElementsAre("late.create"));
  journal.clear();
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("late.start", "late.frame", "late.gui"));
}

TEST(EngineObjects, DestroyTakesEffectAtTheEndOfTheFrame) {
  std::vector<std::string> journal;
  Engine engine;
  engine.RegisterScene("Only", [](Engine&) {});
  engine.Boot();
  SceneObject& object = engine.CreateObject("victim");
  object.AddComponent<RecordingComponent>(journal, "v");
  ObjectRef ref = object;
  Ref<RecordingComponent> component = object.GetComponent<RecordingComponent>();

  engine.Destroy(object);
  EXPECT_TRUE(ref);
  EXPECT_EQ(ref->ToString(), "victim");
  // After this step the plain reference object is dangling; ref and component can still be asked,
  // and both report nothing.
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_FALSE(component);
  // Just the last entry is checked, so the test does not fix what else ran in the final frame.
  EXPECT_EQ(journal.back(), "v.destroy");
}

TEST(EngineObjects, ReferencesCompareByLiveObject) {
  Engine engine;
  engine.RegisterScene("Only", [](Engine&) {});
  engine.Boot();
  SceneObject& a = engine.CreateObject("a");
  SceneObject& b = engine.CreateObject("b");
  // The variable nothing is not assigned and stands for an empty reference.
  ObjectRef refA = a, otherRefA = a, refB = b, nothing;
  EXPECT_TRUE(refA == otherRefA);
  EXPECT_FALSE(refA == refB);
  engine.Destroy(a);
  engine.Destroy(b);
  engine.Step();
  EXPECT_TRUE(refA == refB) << "two dead references are both nothing";
  EXPECT_TRUE(refA == nothing);
}

// A host keeps what it derives from the scene's make-up (which objects carry a label or a button)
// for as long as the revision stays: it must move with every object and component that comes or
// goes, even an empty scene loaded again, and never with a frame alone.
TEST(EngineObjects, TheStructureRevisionMovesWhenAnObjectOrAComponentComesOrGoes) {
  std::vector<std::string> journal;
  Engine engine;
  engine.RegisterScene("Only", [](Engine& e) { e.CreateObject("a"); });
  engine.Boot();
  engine.Step();
  uint64_t seen = engine.structureRevision();
  // Remembers the revision it just read, so each call reports only what changed since the call
  // before.
  const auto moved = [&] {
    const bool changed = engine.structureRevision() != seen;
    seen = engine.structureRevision();
    return changed;
  };
  engine.Step();
  EXPECT_FALSE(moved()) << "a frame";
  SceneObject& object = engine.CreateObject("b");
  EXPECT_TRUE(moved()) << "an object";
  object.AddComponent<RecordingComponent>(journal, "b");
  EXPECT_TRUE(moved()) << "a component";
  engine.Clone(object, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(moved()) << "a clone";
  engine.Destroy(object);
  // Destroy and LoadScene act at the end of a frame, so each needs a step before the revision is
  // read.
  engine.Step();
  EXPECT_TRUE(moved()) << "a destroyed object";
  engine.LoadScene("Only");
  engine.Step();
  EXPECT_TRUE(moved()) << "the scene loaded again";
}

TEST(EngineScenes, LoadingReplacesTheSceneAtTheEndOfTheFrame) {
  Engine engine;
  ObjectRef first;
  engine.RegisterScene("First", [&](Engine& e) { first = e.CreateObject("first"); });
  engine.RegisterScene("Second", [](Engine& e) { e.CreateObject("second"); });
  // Two scenes are registered, and Boot starts with the one registered first.
  engine.Boot();
  EXPECT_EQ(engine.sceneName(), "First");
  ASSERT_TRUE(first);

  engine.LoadScene("Second");
  EXPECT_TRUE(first) << "the old scene lives until the end of the frame";
  engine.Step();
  EXPECT_EQ(engine.sceneName(), "Second");
  EXPECT_FALSE(first);
  // Stops the test here on a wrong count, since the next line reads index 0.
  ASSERT_EQ(engine.objects().size(), 1u);
  EXPECT_EQ(engine.objects()[0]->name(), "second");
  EXPECT_TRUE(engine.CanLoadScene("First"));
  EXPECT_FALSE(engine.CanLoadScene("Nowhere"));
}

TEST(EngineObjects, CloneCopiesEveryComponentAndSharesNone) {
  std::vector<std::string> journal;
  Engine engine;
  engine.RegisterScene("Only", [](Engine&) {});
  engine.Boot();
  SceneObject& original = engine.CreateObject("Arciere", /*active=*/false);
  original.transform().localScale = glm::vec3(2.0f);
  // The value moves from its initial 0 to 7, so a clone built afresh rather than copied would be
  // caught.
  original.AddComponent<RecordingComponent>(journal, "r").value = 7;
  EXPECT_TRUE(journal.empty()) << "an inactive template gets no hooks";

  glm::quat halfTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  SceneObject& clone = engine.Clone(original, {1, 2, 3}, halfTurn);
  EXPECT_EQ(clone.name(), "Arciere (clone)");
  EXPECT_EQ(clone.transform().position, glm::vec3(1, 2, 3));
  EXPECT_EQ(clone.transform().rotation, halfTurn);
  EXPECT_EQ(clone.transform().localScale, glm::vec3(2.0f));
  auto* copied = clone.GetComponent<RecordingComponent>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, original.GetComponent<RecordingComponent>());
  EXPECT_EQ(copied->value, 7);
  copied->value = 9;
  EXPECT_EQ(original.GetComponent<RecordingComponent>()->value, 7);
  // The copied component must point at its new owner; a plain member copy would leave it on the
  // template.
  EXPECT_EQ(&copied->sceneObject(), &clone);
  // The lone create comes from the clone, which is therefore active although its template is not.
  // It reaches this journal because copying keeps the pointer to it.
  EXPECT_THAT(journal, ElementsAre("r.create"));
}

class Thrower : public ComponentOf<Thrower> {
 protected:
  HookSet Hooks() const override { return {.frame = true}; }
  void OnFrame() override { throw std::runtime_error("broken frame"); }
};

TEST(EngineFailures, AnExceptionFromAHookIsReportedAndTheFrameGoesOn) {
  LogCapture capture;
  std::vector<std::string> journal;
  Engine engine;
  // The thrower is created first, so its exception comes before the recorder's turn in the same
  // frame.
  engine.RegisterScene("Only", [&](Engine& e) {
    e.CreateObject("t").AddComponent<Thrower>();
    e.CreateObject("r").AddComponent<RecordingComponent>(journal, "r");
  });
  engine.Boot();
  engine.Step();
  engine.Step();
  // Two frames give two lines: a component that threw is still called in the next frame.
  EXPECT_THAT(capture.Lines(), ElementsAre("Exception: broken frame", "Exception: broken frame"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.frame"), 2);
}

TEST(EngineInput, BackKeyIsDownOnlyInTheFrameItWentDown) {
  Engine engine;
  engine.RegisterScene("Only", [](Engine&) {});
  engine.Boot();
  engine.PressKey(KeyCode::kEscape);
  // A press made between frames shows after the next step and is gone after the one following it.
  engine.Step();
  EXPECT_TRUE(engine.GetKeyDown(KeyCode::kEscape));
  engine.Step();
  EXPECT_FALSE(engine.GetKeyDown(KeyCode::kEscape));
}

TEST(EngineClock, FixedStepTimeFollowsTheFrameCount) {
  Engine engine(nullptr, 60);
  engine.RegisterScene("Only", [](Engine&) {});
  engine.Boot();
  // Runs 121 frames: the first has time 0, so the last is 120 steps later, and 120 / 60 = 2 s.
  for (int i = 0; i <= 120; ++i) engine.Step();
  EXPECT_EQ(engine.frameCount(), 121);
  EXPECT_DOUBLE_EQ(engine.time(), 2.0);
}

}  // namespace
}  // namespace sitewalk
