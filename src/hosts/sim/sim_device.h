#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "hosts/dialogs/recorded_dialogs.h"
#include "hosts/sim/press_script.h"
#include "hosts/sim/sim_ar_device.h"
#include "hosts/sim/sim_clock.h"
#include "hosts/sim/sim_location_device.h"
#include "hosts/sim/sim_permissions.h"
#include "hosts/sim/walker.h"
#include "platform/host.h"
#include "platform/note_sink.h"

namespace sitewalk {

class SettingsStore;

struct SimDeviceConfig {
  SimLocationConfig location;
  SimArConfig ar;
  SimPermissionConfig permissions;
  int screenWidth = RecordedDialogs::kDefaultWidth;
  int screenHeight = RecordedDialogs::kDefaultHeight;
};

// Services that stand in for the simulated ones (live GPS, or a test's own); each must outlive
// the device. The simulated service is still made, and left unused.
struct SimServices {
  LocationDevice* location = nullptr;
  PermissionService* permissions = nullptr;
  // Where the device's notes go (a press whose button is not on screen, an unknown scene).
  NoteSink notes = NoteOnStandardError;
};

// The simulated phone: a visitor walking a track, the device services that follow them, and the
// presses a script makes. The camera follows the true path; the location service reports the
// fixes, which may differ from it (noise).
class SimDevice : public Host {
 public:
  // `truePath` moves the camera; `fixes` are what the location service reports, unless
  // `services` stand in for it.
  SimDevice(Walker truePath, Walker fixes, SettingsStore& settings, const SimDeviceConfig& config,
            SimServices services = {});
  ~SimDevice() override;

  LocationDevice& location() override {
    return services_.location ? *services_.location : location_;
  }
  SettingsStore& settings() override { return settings_; }
  PermissionService& permissions() override {
    return services_.permissions ? *services_.permissions : permissions_;
  }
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
  // The walks grow while the device runs: `point`, no earlier than the last one, is added at the
  // end, and the camera or the location service follows it from its time on.
  void ExtendTruePath(const WalkPoint& point);
  void ExtendFixes(const WalkPoint& point);

  // The simulated services, for what a test reads of them and sets on them; each is there even
  // when `services` stand in for it.
  SimLocationDevice& simLocation() { return location_; }
  SimArDevice& simAr() { return ar_; }
  SimPermissions& simPermissions() { return permissions_; }
  const SimPermissions& simPermissions() const { return permissions_; }
  RecordedDialogs& simDialogs() { return dialogs_; }
  const RecordedDialogs& simDialogs() const { return dialogs_; }

 private:
  void Press(Engine& engine, const ScriptedPress& press);

  SimClock clock_;
  Walker truePath_;
  Walker fixes_;
  SettingsStore& settings_;
  SimLocationDevice location_;
  SimServices services_;
  SimArDevice ar_;
  SimPermissions permissions_;
  RecordedDialogs dialogs_;
  std::vector<ScriptedPress> presses_;  // in time order, those not done yet
};

}  // namespace sitewalk
