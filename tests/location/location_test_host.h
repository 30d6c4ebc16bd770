#pragma once

#include <stdexcept>

#include "platform/dialogs.h"
#include "platform/engine.h"
#include "platform/host.h"
#include "platform/sim/sim_clock.h"

namespace sitewalk::testing {

// Draws nothing and is never clicked: the engine frames every GUI pass with it.
class NoDialogs : public DialogToolkit {
 public:
  int ScreenWidth() const override { return 0; }
  int ScreenHeight() const override { return 0; }
  void ModalWindow(int, ScreenRect, const std::function<void(int)>&, std::string_view) override {}
  void Label(ScreenRect, std::string_view) override {}
  bool Button(ScreenRect, std::string_view) override { return false; }
};

// A host that offers a location device and no dialogs; asking for any other service throws, which
// the engine reports in the log, where the test sees it. It moves `clock` to the engine's time at
// the start of every frame, as the simulated device does.
class LocationTestHost : public Host {
 public:
  LocationTestHost(LocationDevice& location, SimClock& clock)
      : location_(&location), clock_(&clock) {}

  LocationDevice& location() override { return *location_; }
  SettingsStore& settings() override { throw std::logic_error("no settings in this test"); }
  PermissionService& permissions() override {
    throw std::logic_error("no permissions in this test");
  }
  DialogToolkit& dialogs() override { return dialogs_; }
  ArDevice& ar() override { throw std::logic_error("no AR in this test"); }
  void BeforeFrame(Engine& engine) override { clock_->now = engine.time(); }

 private:
  LocationDevice* location_;
  SimClock* clock_;
  NoDialogs dialogs_;
};

}  // namespace sitewalk::testing
