#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace sitewalk {

// What `sitewalk sites` was asked: `export`, `from-gpx` with its GPX file or `zones` with its
// site file, each of the last two with an optional radius.
struct SitesArguments {
  std::string file;
  std::optional<std::string> radius;
};

// Adds `sitewalk sites` with its subcommands `export`, `from-gpx FILE [--radius METRES]` and
// `zones FILE [--radius METRES]` to `app`; they fill `arguments`. Returns the `sites` command.
CLI::App* AddSitesCommand(CLI::App& app, SitesArguments& arguments);

// Runs the subcommand of `sites` that was parsed: writes a site file on `out`. Returns the exit
// status: 0, or kUsageError with one line on standard error for an unreadable or bad input file,
// a GPX file without named waypoints, or zones two sites would claim.
int RunSitesCommand(const CLI::App& sites, const SitesArguments& arguments, std::FILE* out);

}  // namespace sitewalk
