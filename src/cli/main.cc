#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cell_command.h"
#include "cli/exit_status.h"
#include "cli/live_command.h"
#include "cli/numbers.h"
#include "cli/output_files.h"
#include "cli/report_input.h"
#include "cli/sites_command.h"
#include "cli/study_command.h"
#include "cli/terminal_text.h"
#include "cli/visit.h"
#include "cli/visit_command.h"
#include "cli/visit_outputs.h"
#include "cli/zone_check.h"
#include "geofence/zone_level.h"
#include "placement/site_table.h"
#include "platform/sim/settings_location.h"
#include "report/report_html.h"
#include "route_builder/site_route.h"
#include "routes/builtin_routes.h"
#include "sites/site_file.h"
#include "tracks/track.h"

namespace sitewalk {
namespace {

// The walk settings of a site file stand in for the options of `command` that the command line
// does not give.
void TakeWalkSettings(const WalkSettings& walk, const CLI::App& command, std::string& zoneHold,
                      std::optional<std::string>& maxAccuracy) {
  if (command.get_option("--zone-hold")->count() == 0) {
    zoneHold = FormatNumber(walk.zoneHoldSeconds);
  }
  if (!maxAccuracy && walk.maxAccuracyMeters) maxAccuracy = FormatNumber(*walk.maxAccuracyMeters);
}

// Runs a visit along `track`, read from `inputs` (none for a built-in route), and writes its
// summary; the exit status. The track's points go as the walk is made from them: the visit needs
// only the walk, and a days-long track would otherwise be held twice.
int Visit(Track track, const VisitArguments& arguments, std::optional<std::string> defaultSettings,
          std::vector<NamedFile> inputs) {
  Result<VisitOptions> resolved = ResolveVisitArguments(arguments);
  if (!resolved) return Fail(resolved.error());
  VisitOptions options = std::move(resolved).value();
  if (!options.settingsDirectory && !options.freshSettings)
    options.settingsDirectory = std::move(defaultSettings);
  Status outputs = CheckVisitOutputs(options, std::move(inputs));
  if (!outputs) return Fail(outputs.error());
  for (const std::string& warning : track.warnings) std::fprintf(stderr, "%s\n", warning.c_str());

  Walk walk =
      TakeWalkFromTrack(track, options.gpsNoiseMeters, options.seed, options.gpsNoiseTauSeconds);
  Result<VisitSummary> summary = RunVisit(walk, options, stdout, stderr);
  if (!summary) return Fail(summary.error());
  return FinishVisit(track, walk, options, *summary);
}

int Main(int argc, char** argv) {
  CLI::App app{
      "sitewalk: a location-based AR guide for an outdoor walk, on a simulated phone.\n"
      "Runs a visit frame by frame (replayed, or live from gpsd) and writes the phone's system "
      "log to standard output."};
  app.set_version_flag("--version", std::string("sitewalk ") + SITEWALK_VERSION);
  app.footer(fmt::format(
      "Exit status: 0 on success; {} for bad usage, unreadable input or an output file that "
      "cannot be written; {} when a visit ran but the settings store could not be written.",
      kUsageError, kSettingsNotWritten));
  app.require_subcommand(1);

  VisitArguments tourArguments;
  std::string route = "park";
  CLI::App* tour = app.add_subcommand(
      "tour", "A whole visit along a built-in route: boot, menu, permission, every site");
  CLI::Option* routeOption =
      tour->add_option("--route", route,
                       "Built-in route: park (every park site) or town (the two test sites in "
                       "town); with --sites and no --route, a walk made from the file: from "
                       "just outside its first zone through the centre of every zone, nearest "
                       "next, and back")
          ->default_str("park")
          ->type_name("park|town");
  AddVisitArguments(*tour, tourArguments);

  VisitArguments runArguments;
  std::string trackFile;
  std::string maxGap = "600";
  CLI::App* run = app.add_subcommand("run", "The same visit along a recorded walk (GPX or NMEA)");
  run->add_option("--track", trackFile, "The recorded walk: GPX 1.0/1.1 or an NMEA 0183 log")
      ->required()
      ->type_name("FILE");
  run->add_option("--max-gap", maxGap,
                  "Shorten every gap between fixes longer than this many seconds to it")
      ->default_str("600")
      ->type_name("SECONDS");
  AddVisitArguments(*run, runArguments);

  std::optional<std::string> latitude, longitude;
  std::string level = std::to_string(kZoneLevel);
  CLI::App* cell = app.add_subcommand(
      "cell",
      "The cell token of a latitude/longitude; without coordinates, reads \"lat lon "
      "[level]\" lines from standard input");
  cell->add_option("lat", latitude, "Latitude in degrees")->type_name("LAT");
  cell->add_option("lon", longitude, "Longitude in degrees")->type_name("LON");
  cell->add_option("--level", level, "Cell level, 0 to 30")->default_str(level)->type_name("N");

  CLI::App* zones = app.add_subcommand("zones",
                                       "The site table: each site's zone and whether its "
                                       "coordinates lie in it");
  std::optional<std::string> zonesReport;
  zones
      ->add_option("--report", zonesReport,
                   "Also write the zones and sites on a map as one self-contained HTML file")
      ->type_name("FILE.html");

  StudyArguments studyArguments;
  CLI::App* study = AddStudyCommand(app, studyArguments);

  LiveArguments liveArguments;
  CLI::App* live = AddLiveCommand(app, liveArguments);

  std::optional<std::string> sitesFile;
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

  try {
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
    UseSiteTable(file->table);
    TakeWalkSettings(file->walk, *tour, tourArguments.zoneHold, tourArguments.maxAccuracy);
    TakeWalkSettings(file->walk, *run, runArguments.zoneHold, runArguments.maxAccuracy);
    TakeWalkSettings(file->walk, *live, liveArguments.visit.zoneHold,
                     liveArguments.visit.maxAccuracy);
    TakeWalkSettings(file->walk, *study, studyArguments.zoneHold, studyArguments.maxAccuracy);
  }

  if (tour->parsed()) {
    if (sitesFile && routeOption->count() == 0) {
      Result<Track> track = SiteRoute(*SiteTableInUse(), *sitesFile);
      if (!track) return Fail(track.error());
      return Visit(std::move(track).value(), tourArguments, std::nullopt, {});
    }
    std::string_view gpx = BuiltinRoute(route);
    if (gpx.empty())
      return Fail("--route: " + QuotedForTerminal(route) + " is not one of park|town");
    Result<Track> track = ParseTrack(gpx, route + ".gpx");
    if (!track) return Fail(track.error());
    return Visit(std::move(track).value(), tourArguments, std::nullopt, {});
  }
  if (run->parsed()) {
    Result<double> gap = ParseNumber(maxGap, "--max-gap");
    if (!gap || *gap < 0) return Fail(gap ? "--max-gap must not be negative" : gap.error());
    Result<Track> track = ReadTrackFile(trackFile);
    if (!track) return Fail(track.error());
    Track walk = std::move(track).value();
    ShortenTimeGaps(walk, *gap);
    return Visit(std::move(walk), runArguments, DefaultSettingsDirectory(),
                 {{"input track", trackFile}});
  }
  if (cell->parsed()) {
    Result<long long> cellLevel = ParseInteger(level, "--level", 0, 30);
    if (!cellLevel) return Fail(cellLevel.error());
    if (latitude.has_value() != longitude.has_value()) {
      return Fail("cell: give both LAT and LON, or neither to read standard input");
    }
    return RunCellCommand(latitude, longitude, static_cast<int>(*cellLevel), std::cin, stdout,
                          stderr);
  }
  if (zones->parsed()) {
    std::vector<ZoneCheck> checks = CheckZones();
    std::fputs(FormatZoneTable(checks).c_str(), stdout);
    if (zonesReport) {
      Status written = WriteReport(ZonesReport(checks), *zonesReport);
      if (!written) return Fail(written.error());
    }
    return 0;
  }
  if (study->parsed()) return RunStudyCommand(studyArguments);
  if (live->parsed()) return RunLiveCommand(liveArguments);
  if (sites->parsed()) return RunSitesCommand(*sites, sitesArguments, stdout);
  return kUsageError;
}

}  // namespace
}  // namespace sitewalk

int main(int argc, char** argv) {
  return sitewalk::Main(argc, argv);
}
