#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "hosts/sim/sim_device.h"
#include "hosts/sim/walker.h"
#include "platform/settings.h"

namespace sitewalk::testing {

// Settings in memory. With `failWrites` every write throws, as a store in a directory that cannot
// be written does, and nothing is stored.
class MemorySettings : public SettingsStore {
 public:
  int GetInt(std::string_view key) override {
    auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
  }
  void SetInt(std::string_view key, int value) override {
    if (failWrites) {
      throw SettingsWriteError("cannot write setting \"" + std::string(key) +
                               "\" to /nonexistent/settings.sqlite3: read-only file system");
    }
    values[std::string(key)] = value;
  }

  std::map<std::string, int, std::less<>> values;
  bool failWrites = false;
};

// The simulated device as the app's scene tests set it up: location switched off by the user, so
// that the location service gives up at once, and no plane ever tracked, so that nothing is
// placed; the user answers permission prompts as `permissions` says.
inline SimDeviceConfig SceneTestConfig(SimPermissionConfig permissions = {}) {
  SimDeviceConfig config;
  config.location.enabledByUser = false;
  config.ar.noPlanes = true;
  config.permissions = permissions;
  return config;
}

// Where the visitor of a test device stands when the test gives no walk.
inline constexpr WalkPoint kTestDevicePlace{.latitude = 44.5, .longitude = 11.28};

// The simulated device with its settings in memory, where a test reads and fills them. A test
// replaces any other service it needs through `services`.
class TestDevice : public SimDevice {
 public:
  // The visitor stands at kTestDevicePlace.
  explicit TestDevice(const SimDeviceConfig& config = SceneTestConfig(), SimServices services = {})
      : TestDevice(Walker({kTestDevicePlace}), Walker({kTestDevicePlace}), config, services) {}
  TestDevice(Walker truePath, Walker fixes, const SimDeviceConfig& config,
             SimServices services = {})
      // The device keeps a reference to `store`, which it first uses once it runs.
      : SimDevice(std::move(truePath), std::move(fixes), store, config, services) {}

  MemorySettings store;
};

// The lines of `lines` that start with "<tag>: ".
inline std::vector<std::string> LinesTagged(const std::vector<std::string>& lines,
                                            std::string_view tag) {
  std::string prefix = std::string(tag) + ": ";
  std::vector<std::string> tagged;
  for (const std::string& line : lines) {
    if (line.compare(0, prefix.size(), prefix) == 0) tagged.push_back(line);
  }
  return tagged;
}

// Steps the engine until its clock has moved on by `seconds`.
inline void StepFor(Engine& engine, double seconds) {
  double until = engine.time() + seconds;
  while (engine.time() < until) engine.Step();
}

}  // namespace sitewalk::testing
