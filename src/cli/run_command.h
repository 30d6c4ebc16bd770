#pragma once

#include <string>

#include "cli/visit_command.h"

namespace CLI {
class App;
}

namespace sitewalk {

// The options of `run` as typed.
struct RunArguments {
  VisitArguments visit;
  std::string trackFile;
  std::string maxGap = "600";
};

// Declares `run` on `app`: --track, --max-gap and the options of a visit. Returns the subcommand.
CLI::App* AddRunCommand(CLI::App& app, RunArguments& arguments);

// `sitewalk run`: the visit along a recorded walk, its gaps shortened to --max-gap, with the
// settings store in its default directory unless the arguments say otherwise. Returns the exit
// status as ReplayVisit does.
int RunRunCommand(const RunArguments& arguments);

}  // namespace sitewalk
