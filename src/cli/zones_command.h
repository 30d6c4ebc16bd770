#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace sitewalk {

// The options of `zones` as typed.
struct ZonesArguments {
  std::optional<std::string> report;
};

// Declares `zones` on `app` with --report. Returns the subcommand.
CLI::App* AddZonesCommand(CLI::App& app, ZonesArguments& arguments);

// `sitewalk zones`: the zone check of the site table in use as a table on standard output, and as
// a map when --report names a file. Returns 0, or kUsageError with one line on standard error when
// the map cannot be written.
int RunZonesCommand(const ZonesArguments& arguments);

}  // namespace sitewalk
