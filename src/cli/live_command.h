#pragma once

#include <string>

#include "cli/visit_command.h"

namespace CLI {
class App;
}

namespace sitewalk {

// The options of `live` as typed.
struct LiveArguments {
  VisitArguments visit;
  std::string gpsd = "localhost:2947";
};

// Declares `live` on `app`: the options of `run` that make sense with a real location service
// (none that shape the simulated fixes), and --gpsd HOST:PORT. Returns the subcommand.
CLI::App* AddLiveCommand(CLI::App& app, LiveArguments& arguments);

// `sitewalk live`: the app in real time with its fixes from gpsd, the rest of the device
// simulated; the camera stays where the session began. It runs until --until, until the app
// quits, or until SIGINT or SIGTERM, each of which ends it cleanly after the current frame (a
// second one ends the process at once). A button name typed on standard input, one per line,
// presses that button at the start of the next frame. The system log goes to standard output, a
// line at a time; notes and the summary to standard error. Outputs are checked before it starts.
// Returns the exit status as FinishVisit does, or kUsageError for bad options or outputs, with one
// line on standard error.
int RunLiveCommand(const LiveArguments& arguments);

}  // namespace sitewalk
