// A visitor stands in the Medusa zone and presses reload every time the site's object appears,
// thousands of times over, on the simulated phone. Each reload must leave the app exactly as the
// one before did: the same log lines, each once; nothing of the earlier scenes alive; no memory
// held beyond the log-handler link each tagged logger adds to the chain by design.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/my_log_handler.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "hosts/sim/press_script.h"
#include "hosts/sim/sim_device.h"
#include "platform/settings.h"
#include "scenes/app_scenes.h"
#include "scenes/scene_names.h"

#include "heap_bytes.h"

namespace sitewalk {
namespace {

// SITEWALK_SOAK_RELOADS in the environment overrides the count, for a longer soak or a quick look.
constexpr int kReloads = 10000;
constexpr int kMeasuredReload = 100;
// A placement comes a few simulated seconds after a load; far beyond that something is stuck.
constexpr int kMaxFramesPerReload = 60 * 60;

int Reloads() {
  const char* text = std::getenv("SITEWALK_SOAK_RELOADS");
  int count = text ? std::atoi(text) : kReloads;
  return count > kMeasuredReload ? count : kMeasuredReload + 1;
}

// The pass-through links in front of the default handler.
size_t HandlerLinks() {
  size_t links = 0;
  const LogHandler* handler = EngineLogger()->handler().get();
  while (const auto* link = dynamic_cast<const MyLogHandler*>(handler)) {
    ++links;
    handler = link->next().get();
  }
  return links;
}

// What one link costs, measured by adding links to the chain as every tagged logger does.
double BytesPerHandlerLink() {
  constexpr int kLinks = 64;
  const size_t before = testing::LiveHeapBytes();
  for (int i = 0; i < kLinks; ++i) MyLogHandler::Create();
  return static_cast<double>(testing::LiveHeapBytes() - before) / kLinks;
}

// The lines of the current reload cycle; the capacity is kept from cycle to cycle.
class CycleLog : public LogSink {
 public:
  CycleLog() : previous_(SetLogSink(this)) {}
  ~CycleLog() override { SetLogSink(previous_); }
  CycleLog(const CycleLog&) = delete;
  CycleLog& operator=(const CycleLog&) = delete;

  void WriteLine(LogType, std::string_view text) override { lines.emplace_back(text); }

  std::vector<std::string> lines;

 private:
  LogSink* previous_;
};

class AcceptedNotice : public SettingsStore {
 public:
  int GetInt(std::string_view key) override { return key == kDisclaimerAcceptKey ? 1 : 0; }
  void SetInt(std::string_view, int) override {}
};

// References to every object of the scene and to each of their components.
void CollectScene(const Engine& engine, std::vector<Ref<EngineObject>>& refs) {
  for (const auto& object : engine.objects()) {
    refs.emplace_back(object.get());
    for (const auto& component : object->components()) refs.emplace_back(component.get());
  }
}

size_t AliveCount(const std::vector<Ref<EngineObject>>& refs) {
  size_t alive = 0;
  for (const Ref<EngineObject>& ref : refs) alive += ref ? 1 : 0;
  return alive;
}

struct Snapshot {
  size_t liveObjects = 0;
  size_t heldBytes = 0;
  size_t links = 0;
};

Snapshot Take() {
  return {EngineObject::LiveCount(), testing::LiveHeapBytes(), HandlerLinks()};
}

TEST(ReloadSoak, EveryReloadLeavesTheAppAsTheOneBeforeDid) {
  const int reloads = Reloads();
  CycleLog log;
  AcceptedNotice settings;
  const WalkPoint medusa{.time = 0, .latitude = 44.50473, .longitude = 11.290804};
  std::vector<std::string> notes;
  SimDevice device(Walker({medusa}), Walker({medusa}), settings, SimDeviceConfig{},
                   {.notes = [&notes](std::string_view note) { notes.emplace_back(note); }});
  int placements = 0;
  device.onClone = [&](SceneObject&) { ++placements; };

  Engine engine(&device);
  RegisterAppScenes(engine, {});
  const double bytesPerLink = BytesPerHandlerLink();
  ASSERT_GT(bytesPerLink, 0);

  // Runs frames until the site's object has been placed in the current scene.
  auto untilPlaced = [&] {
    placements = 0;
    for (int frame = 0; placements == 0 && frame < kMaxFramesPerReload; ++frame) engine.Step();
    return placements == 1;
  };
  engine.Boot();
  ASSERT_TRUE(untilPlaced()) << "no placement after boot";
  ASSERT_EQ(engine.sceneName(), kMainArScene);

  const PressTarget& reload = *FindPressTarget("reload");
  // Cycle n runs from the n-th press of reload to the placement in the scene it loads.
  std::vector<std::string> firstCycle;
  std::vector<Ref<EngineObject>> firstScene;
  std::vector<Ref<EngineObject>> previousScene;
  CollectScene(engine, firstScene);
  Snapshot measured;
  Snapshot last;
  for (int cycle = 1; cycle <= reloads; ++cycle) {
    previousScene.clear();
    CollectScene(engine, previousScene);
    log.lines.clear();
    const int64_t loads = engine.scenesLoaded();
    device.PressNow(reload);
    engine.Step();
    ASSERT_EQ(engine.scenesLoaded(), loads + 1) << "reload " << cycle << " loaded no scene";
    ASSERT_EQ(AliveCount(previousScene), 0u) << "objects of the scene before reload " << cycle;
    // Both measurements at the same point of a cycle: right after the reload.
    if (cycle == kMeasuredReload) measured = Take();
    if (cycle == reloads) last = Take();
    ASSERT_TRUE(untilPlaced()) << "no placement after reload " << cycle;
    // Lines of the same frame may come in another order from cycle to cycle, as the location
    // service's once-a-second routine lands before or after the placement: compare them sorted.
    std::sort(log.lines.begin(), log.lines.end());
    if (cycle == 1) {
      firstCycle = log.lines;
    } else if (log.lines != firstCycle) {
      // Stop at the first cycle that differs, naming the lines it has too many or too few of.
      std::map<std::string, int> counts;
      for (const std::string& line : firstCycle) ++counts[line];
      for (const std::string& line : log.lines) --counts[line];
      for (const auto& [line, missing] : counts) {
        if (missing != 0) {
          ADD_FAILURE() << "reload " << cycle << ": \"" << line << "\" "
                        << (missing > 0 ? "missing" : "extra") << " x" << std::abs(missing);
        }
      }
      FAIL() << "reload " << cycle << " logged " << log.lines.size() << " lines, the first "
             << firstCycle.size();
    }
  }
  EXPECT_EQ(notes, std::vector<std::string>{});
  EXPECT_EQ(AliveCount(firstScene), 0u);
  EXPECT_EQ(std::count(firstCycle.begin(), firstCycle.end(),
                       "BackButton: all object destroyed, reloading..."),
            1);
  EXPECT_EQ(last.liveObjects, measured.liveObjects);
  const double linkBytes = static_cast<double>(last.links - measured.links) * bytesPerLink;
  EXPECT_LE(static_cast<double>(last.heldBytes) - static_cast<double>(measured.heldBytes),
            linkBytes)
      << "after reload " << kMeasuredReload << ": " << measured.heldBytes << " bytes, "
      << measured.links << " links; after reload " << reloads << ": " << last.heldBytes
      << " bytes, " << last.links << " links of " << bytesPerLink << " bytes";
}

}  // namespace
}  // namespace sitewalk
