#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace sitewalk {

// The options of `study` as typed, before they are checked.
struct StudyArguments {
  std::optional<std::string> route;
  std::optional<std::string> track;
  std::string runs = "100";
  std::string seed = "1";
  std::string gpsNoise = "5";
  std::string gpsNoiseTau = "0";
  std::string zoneHold = "0";
  std::optional<std::string> maxAccuracy;
  std::string controller = "plane";
  std::optional<std::string> jobs;
  std::optional<std::string> json;
  std::optional<std::string> report;
  bool noProgress = false;
};

// Declares `study` on `app` with its options and help texts.
CLI::App* AddStudyCommand(CLI::App& app, StudyArguments& arguments);

// Runs the study along the walk the arguments name, or the one made from `sitesFile` (the site
// table in use, read from there) when they name none, and writes its outputs; the exit status.
int RunStudyCommand(const StudyArguments& arguments, const std::optional<std::string>& sitesFile);

}  // namespace sitewalk
