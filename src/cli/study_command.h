#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace sitewalk {

// The options of `study` as typed, before they are checked.
struct StudyArguments {
  std::string route = "park";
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

// Runs the study and writes its outputs; the exit status.
int RunStudyCommand(const StudyArguments& arguments);

}  // namespace sitewalk
