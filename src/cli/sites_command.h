#pragma once

#include <cstdio>
#include <string>

namespace CLI {
class App;
}

namespace sitewalk {

// What `sitewalk sites` was asked: `export`, or `from-gpx` with its GPX file.
struct SitesArguments {
  std::string gpxFile;
};

// Adds `sitewalk sites` with its subcommands `export` and `from-gpx FILE` to `app`; they fill
// `arguments`. Returns the `sites` command.
CLI::App* AddSitesCommand(CLI::App& app, SitesArguments& arguments);

// Runs the subcommand of `sites` that was parsed: writes a site file on `out`. Returns the exit
// status: 0, or kUsageError with one line on standard error for an unreadable GPX file, one
// without named waypoints or two waypoints in one zone.
int RunSitesCommand(const CLI::App& sites, const SitesArguments& arguments, std::FILE* out);

}  // namespace sitewalk
