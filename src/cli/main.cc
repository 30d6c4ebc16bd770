/*
 * Builds the command line parser, reads the arguments and runs the one subcommand that was given.
 * Each Add call binds options to an arguments struct that lives in Main, so parsing fills the
 * structs and the matching Run call reads them. A site file is applied between the two steps: its
 * table replaces the one in use and its walk settings fill options left out.
 */
#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "cli/cell_command.h"
#include "cli/exit_status.h"
#include "cli/live_command.h"
#include "cli/numbers.h"
#include "cli/run_command.h"
#include "cli/sites_command.h"
#include "cli/study_command.h"
#include "cli/tour_command.h"
#include "cli/zones_command.h"
#include "placement/site_table.h"
#include "sites/site_file.h"

namespace sitewalk {
namespace {

// The walk settings of a site file stand in for the options of `command` that the command line
// does not give.
void TakeWalkSettings(const WalkSettings& walk, const CLI::App& command, std::string& zoneHold,
                      std::optional<std::string>& maxAccuracy) {
  // count() tells how often the option was typed, so a typed value wins even when it equals the
  // default. get_option throws for an unknown name, so `command` must declare --zone-hold.
  if (command.get_option("--zone-hold")->count() == 0) {
    zoneHold = FormatNumber(walk.zoneHoldSeconds);
  }
  if (!maxAccuracy && walk.maxAccuracyMeters) maxAccuracy = FormatNumber(*walk.maxAccuracyMeters);
}

// The exit status footer a subcommand inherits names status 3 only where its visit can write the
// settings store; a footer of the subcommand's own stays.
void DropSettingsStatus(CLI::App& command) {
  if (command.get_footer() == ExitStatusHelp(true)) command.footer(ExitStatusHelp(false));
  // With an empty filter CLI11 lists all declared subcommands; without an argument it would list
  // the parsed ones, and nothing is parsed yet.
  for (CLI::App* sub : command.get_subcommands({})) DropSettingsStatus(*sub);
}

int Main(int argc, char** argv) {
  CLI::App app{
      "sitewalk: a location-based AR guide for an outdoor walk, on a simulated phone.\n"
      "Runs a visit frame by frame (replayed, or live from gpsd) and writes the phone's system "
      "log to standard output."};
  app.set_version_flag("--version", std::string("sitewalk ") + SITEWALK_VERSION);
  // Must come before the Add calls, because a subcommand copies its parent's footer when it is
  // created.
  app.footer(ExitStatusHelp(true));
  app.require_subcommand(1);

  TourArguments tourArguments;
  CLI::App* tour = AddTourCommand(app, tourArguments);
  RunArguments runArguments;
  CLI::App* run = AddRunCommand(app, runArguments);
  CellArguments cellArguments;
  CLI::App* cell = AddCellCommand(app, cellArguments);
  ZonesArguments zonesArguments;
  CLI::App* zones = AddZonesCommand(app, zonesArguments);
  StudyArguments studyArguments;
  CLI::App* study = AddStudyCommand(app, studyArguments);
  LiveArguments liveArguments;
  CLI::App* live = AddLiveCommand(app, liveArguments);

  std::optional<std::string> sitesFile;
  // One variable serves all five commands, since require_subcommand(1) lets a command line name
  // only one of them.
  for (CLI::App* command : {tour, run, live, study, zones}) {
    command
        ->add_option("--sites", sitesFile,
                     "A site file (GeoJSON, docs/site-file.md) in place of the built-in site "
                     "table, its zoneHold and maxAccuracy in place of options not given; a bad "
                     "one is reported and exits with status 2")
        ->type_name("FILE");
  }

  SitesArguments sitesArguments;
  CLI::App* sites = AddSitesCommand(app, sitesArguments);
  // Runs after AddSitesCommand so that the subcommands nested in `sites` are reached too.
  for (CLI::App* command : {cell, zones, study, sites}) DropSettingsStatus(*command);

  try {
    // The help and version exceptions derive from ParseError, so their handlers must stand before
    // its own; otherwise --help would be reported as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Fail(std::string(e.what()) + " (see sitewalk --help)");
  }

  if (sitesFile) {
    Result<SiteFile> file = ReadSiteFile(*sitesFile);
    if (!file) return Fail(file.error());
    // The table has to be in place before a command runs, as the reports read it through
    // SitesInUse().
    UseSiteTable(file->table);
    TakeWalkSettings(file->walk, *tour, tourArguments.visit.zoneHold,
                     tourArguments.visit.maxAccuracy);
    TakeWalkSettings(file->walk, *run, runArguments.visit.zoneHold, runArguments.visit.maxAccuracy);
    TakeWalkSettings(file->walk, *live, liveArguments.visit.zoneHold,
                     liveArguments.visit.maxAccuracy);
    TakeWalkSettings(file->walk, *study, studyArguments.zoneHold, studyArguments.maxAccuracy);
  }

  const std::pair<CLI::App*, std::function<int()>> commands[] = {
      {tour, [&] { return RunTourCommand(tourArguments, sitesFile); }},
      {run, [&] { return RunRunCommand(runArguments); }},
      {cell, [&] { return RunCellCommand(cellArguments); }},
      {zones, [&] { return RunZonesCommand(zonesArguments); }},
      {study, [&] { return RunStudyCommand(studyArguments, sitesFile); }},
      {live, [&] { return RunLiveCommand(liveArguments); }},
      {sites, [&] { return RunSitesCommand(*sites, sitesArguments, stdout); }},
  };
  for (const auto& [command, runCommand] : commands) {
    if (command->parsed()) return runCommand();
  }
  // Not reached after a successful parse, which guarantees one parsed subcommand, and each of the
  // seven is in the list.
  return kUsageError;
}

}  // namespace
}  // namespace sitewalk

int main(int argc, char** argv) {
  return sitewalk::Main(argc, argv);
}
