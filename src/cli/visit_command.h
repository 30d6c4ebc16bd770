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

// The options of `tour` and `run` as typed, before they are checked.
struct VisitArguments {
  std::string controller = "plane";
  std::vector<std::string> presses;
  bool noPresses = false;
  std::string permission = "grant";
  std::string answerAfter = "2";
  std::string secondAnswer = "grant";
  bool locationOff = false;
  std::string gpsWarmup = "1";
  bool gpsFail = false;
  std::string gpsNoise = "0";
  std::string gpsNoiseTau = "0";
  std::string zoneHold = "0";
  std::string seed = "1";
  std::string planesAfter = "2";
  bool noPlanes = false;
  bool noArFeatures = false;
  std::string screen = "1080x2340";
  std::string fps = "60";
  std::optional<std::string> settingsDir;
  bool freshSettings = false;
  std::optional<std::string> until;
  std::string logFormat = "plain";
  std::optional<std::string> events;
  std::optional<std::string> report;
  bool noProgress = false;
};

// Declares the options shared by `tour` and `run` on `command`, with their help texts.
void AddVisitArguments(CLI::App& command, VisitArguments& arguments);

// Checks the typed options; the error is one line that names the option.
Result<VisitOptions> ResolveVisitArguments(const VisitArguments& arguments);

}  // namespace sitewalk
