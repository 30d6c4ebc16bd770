#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/note_sink.h"
#include "platform/sim/press_script.h"
#include "platform/sim/sim_ar_device.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_location_device.h"
#include "platform/sim/sim_permissions.h"
#include "platform/sim/walker.h"

namespace sitewalk {

class SettingsStore;

struct SimDeviceConfig {
  SimLocationConfig location;
  SimArConfig ar;
  SimPermissionConfig permissions;
  int screenWidth = 1080;
  int screenHeight = 2340;
};

// The simulated phone: a visitor walking a track, the device services that follow them, and the
// presses a script makes. The camera follows the true path; the location service reports the
// fixes, which may differ from it (noise).
class SimDevice : public Host {
 public:
  // `truePath` moves the camera; `fixes` are what the location service reports, unless
  // `location` stands in for the simulated service (it must outlive the device). The device's
  // notes go to `notes`.
  SimDevice(Walker truePath, Walker fixes, SettingsStore& settings, const SimDeviceConfig& config,
            NoteSink notes, LocationDevice* location = nullptr);
  ~SimDevice() override;

  LocationDevice& location() override { return externalLocation_ ? *externalLocation_ : location_; }
  SettingsStore& settings() override { return settings_; }
  PermissionService& permissions() override { return permissions_; }
  DialogToolkit& dialogs() override { return dialogs_; }
  ArDevice& ar() override { return ar_; }

  void BeforeFrame(Engine& engine) override;
  void AfterFrame(Engine& engine) override;
  void ObjectCloned(SceneObject& clone) override;
  void Note(std::string_view note) override;

  // Observers of the visit, for its summary.
  std::function<void(SceneObject&)> onClone;
  std::function<void(Engine&)> onFrameEnd;

  // Presses fall due at their time; a press whose button is not on screen then is a note and
  // does nothing.
  void SchedulePress(const ScriptedPress& press);
  // Presses at once, at the start of the next frame.
  void PressNow(const PressTarget& target);

  const Walker& truePath() const { return truePath_; }
  const Walker& fixes() const { return fixes_; }

 private:
  void Press(Engine& engine, const ScriptedPress& press);

  SimClock clock_;
  Walker truePath_;
  Walker fixes_;
  SettingsStore& settings_;
  NoteSink notes_;
  SimLocationDevice location_;
  LocationDevice* externalLocation_;
  SimArDevice ar_;
  SimPermissions permissions_;
  SimDialogs dialogs_;
  std::vector<ScriptedPress> presses_;  // in time order, those not done yet
};

}  // namespace sitewalk
