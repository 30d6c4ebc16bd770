#pragma once

#include <stdexcept>

#include "platform/engine.h"
#include "platform/host.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_dialogs.h"

namespace sitewalk::testing {

// A host that offers a location device and a dialog toolkit nobody clicks; asking for any other
// service throws, which the engine reports in the log, where the test sees it. It moves `clock` to
// the engine's time at the start of every frame, as the simulated device does.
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
  SimDialogs dialogs_;
};

}  // namespace sitewalk::testing
