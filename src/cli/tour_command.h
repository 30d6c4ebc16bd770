#pragma once

#include <optional>
#include <string>

#include "cli/visit_command.h"

namespace CLI {
class App;
}

namespace sitewalk {

// The options of `tour` as typed.
struct TourArguments {
  VisitArguments visit;
  std::optional<std::string> route;  // park when neither it nor a site file is given
};

// Declares `tour` on `app`: --route and the options of a visit. Returns the subcommand.
CLI::App* AddTourCommand(CLI::App& app, TourArguments& arguments);

// `sitewalk tour`: a whole visit along the built-in route, or along the walk made from
// `sitesFile` (the site table in use, read from there) when it is given without --route, with a
// throw-away settings store unless the arguments name one. Returns the exit status as
// ReplayVisit does.
int RunTourCommand(const TourArguments& arguments, const std::optional<std::string>& sitesFile);

}  // namespace sitewalk
