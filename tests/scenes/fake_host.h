#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ar_device.h"
#include "platform/engine.h"
#include "platform/host.h"
#include "platform/location.h"
#include "platform/settings.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_permissions.h"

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

// An AR device with a chosen number of feature providers that counts what it is asked to do.
class FakeArDevice : public ArDevice {
 public:
  bool InitializeLoader() override {
    ++loaderInitializations;
    return true;
  }
  void GetFeatureDescriptors(ArFeature feature, std::vector<ArFeatureDescriptor>& out) override {
    out.clear();
    int count = feature == ArFeature::kPlaneDetection ? planeProviders : raycastProviders;
    for (int i = 0; i < count; ++i) out.push_back({"provider " + std::to_string(i)});
  }
  void BeginSession() override { ++sessionsBegun; }
  void ResetSession() override { ++sessionResets; }
  int TrackedPlaneCount() const override { return 0; }
  Transform CameraPose() const override { return {}; }

  int planeProviders = 1;
  int raycastProviders = 1;
  int loaderInitializations = 0;
  int sessionsBegun = 0;
  int sessionResets = 0;
};

// Location switched off by the user: the location service gives up at once and places nothing.
class NoLocation : public LocationDevice {
 public:
  bool IsEnabledByUser() const override { return false; }
  void EnableCompass(bool) override {}
  void Start(float, float) override {}
  LocationStatus Status() const override { return LocationStatus::kStopped; }
  LocationFix LastFix() const override { return {}; }
};

// A device with scripted permission answers and the simulated dialog toolkit, in-memory settings
// and a counting AR device. Like the simulated device, it moves the clock and delivers the
// permission answers that fall due at the start of every frame.
class FakeHost : public Host {
 public:
  explicit FakeHost(SimPermissionConfig permissionConfig = {})
      : simPermissions(clock, permissionConfig) {}

  LocationDevice& location() override { return noLocation; }
  SettingsStore& settings() override { return store; }
  PermissionService& permissions() override { return simPermissions; }
  DialogToolkit& dialogs() override { return simDialogs; }
  ArDevice& ar() override { return arDevice; }
  void BeforeFrame(Engine& engine) override {
    clock.now = engine.time();
    simPermissions.DeliverDue();
  }

  SimClock clock;
  MemorySettings store;
  FakeArDevice arDevice;
  NoLocation noLocation;
  SimPermissions simPermissions;
  SimDialogs simDialogs;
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
