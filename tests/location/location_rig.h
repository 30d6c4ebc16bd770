#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log_capture.h"
#include "hosts/sim/sim_location_device.h"
#include "hosts/sim/walker.h"
#include "location/location_content.h"
#include "location/location_service.h"
#include "test_device.h"

namespace sitewalk::testing {

// A log line and the engine time of the frame that wrote it.
using TimedLine = std::pair<double, std::string>;

// An engine at 60 frames per second on a simulated location device, booting into "MainARScene",
// which holds the location content with `cell` as the label's cell text, and an empty scene
// "Elsewhere" to leave it for.
struct LocationRig {
  explicit LocationRig(SimLocationConfig config, std::vector<WalkPoint> points)
      : host(Walker(points), Walker(points), DeviceConfig(config)),
        device(host.simLocation()),
        engine(&host) {
    engine.RegisterScene("MainARScene", [this](Engine& e) { AddLocationContent(e, cell); });
    engine.RegisterScene("Elsewhere", [](Engine&) {});
    engine.Boot();
  }

  // Runs every frame up to and including the one at `seconds`; returns the lines they logged.
  std::vector<TimedLine> RunUntil(double seconds) {
    std::vector<TimedLine> lines;
    const int64_t lastFrame = std::llround(seconds * engine.framesPerSecond());
    while (engine.frameCount() <= lastFrame) {
      const double time = static_cast<double>(engine.frameCount()) / engine.framesPerSecond();
      size_t before = capture.Lines().size();
      engine.Step();
      for (size_t i = before; i < capture.Lines().size(); ++i) {
        lines.emplace_back(time, capture.Lines()[i]);
      }
    }
    return lines;
  }

  // The first component of kind T on the scene's object named `name`, or nullptr.
  template <typename T>
  T* Find(std::string_view name) const {
    for (const auto& object : engine.objects()) {
      if (object->name() == name) return object->GetComponent<T>();
    }
    return nullptr;
  }

  static SimDeviceConfig DeviceConfig(const SimLocationConfig& location) {
    SimDeviceConfig config;
    config.location = location;
    return config;
  }

  LogCapture capture;
  std::string cell;
  TestDevice host;
  SimLocationDevice& device;
  Engine engine;
};

}  // namespace sitewalk::testing
