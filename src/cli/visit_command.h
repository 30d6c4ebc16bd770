#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/visit_options.h"
#include "platform/result.h"

namespace CLI {
class App;
}

namespace sitewalk {

// The options of `tour` and `run` as typed, before they are checked. A default-constructed one
// holds every option's default as typed, from the option table in visit_command.cc; that table in
// turn takes each default from a default VisitOptions (and so the simulated device's own).
struct VisitArguments {
  VisitArguments();

  std::string controller;
  std::vector<std::string> presses;
  bool noPresses = false;
  std::string permission;
  std::string answerAfter;
  std::string secondAnswer;
  bool locationOff = false;
  std::string gpsWarmup;
  bool gpsFail = false;
  std::string gpsNoise;
  std::string gpsNoiseTau;
  std::string zoneHold;
  std::optional<std::string> maxAccuracy;
  std::string seed;
  std::string planesAfter;
  bool noPlanes = false;
  bool noArFeatures = false;
  std::string screen;
  std::string fps;
  std::optional<std::string> settingsDir;
  bool freshSettings = false;
  std::optional<std::string> until;
  std::string logFormat;
  std::optional<std::string> events;
  std::optional<std::string> report;
  bool noProgress = false;
};

// Declares the options shared by `tour` and `run` on `command`, with their help texts and the
// defaults they show.
void AddVisitArguments(CLI::App& command, VisitArguments& arguments);

// Checks the typed options; the error is one line that names the option.
Result<VisitOptions> ResolveVisitArguments(const VisitArguments& arguments);

}  // namespace sitewalk
