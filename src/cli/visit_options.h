#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/log_output.h"
#include "hosts/sim/press_script.h"
#include "hosts/sim/sim_device.h"
#include "scenes/app_scenes.h"

namespace sitewalk {

// Everything a simulated visit can be told, from the command line or a test.
struct VisitOptions {
  AppOptions app;
  SimDeviceConfig device;
  std::vector<ScriptedPress> presses;
  double gpsNoiseMeters = 0;
  double gpsNoiseTauSeconds = 0;  // correlation time of the noise; 0: independent fixes
  uint64_t seed = 1;
  int framesPerSecond = 60;
  // Where the settings live; a throw-away directory when empty.
  std::optional<std::string> settingsDirectory;
  // A throw-away store even where the command would fill in a default directory.
  bool freshSettings = false;
  // End of the run in seconds since the app started; default: 10 s after the walk's last fix.
  std::optional<double> until;
  LogFormat logFormat = LogFormat::kPlain;
  std::optional<std::string> eventsFile;
  std::optional<std::string> reportFile;  // the HTML map of the visit
  bool progress = true;
};

}  // namespace sitewalk
