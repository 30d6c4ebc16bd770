#include "cli/sites_command.h"

#include <CLI/CLI.hpp>

#include "cli/exit_status.h"
#include "geofence/s2_geofence.h"
#include "placement/built_in_sites.h"
#include "sites/gpx_waypoints.h"
#include "sites/site_file.h"

namespace sitewalk {
namespace {

constexpr int kZoneLevel = 17;

int Write(const std::vector<SiteEntry>& sites, std::FILE* out) {
  const std::string text = WriteSiteFile(sites);
  std::fwrite(text.data(), 1, text.size(), out);
  return 0;
}

// `name` with every character that would lead out of the site folder replaced, for file names.
std::string FileStem(std::string name) {
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == '.') c = '_';
  }
  return name;
}

// A site at the waypoint with the reader's defaults written out, so that an author sees each one.
SiteEntry SiteAt(const Waypoint& waypoint) {
  SiteEntry site;
  site.name = waypoint.name;
  site.lat = static_cast<float>(waypoint.lat);
  site.lon = static_cast<float>(waypoint.lon);
  site.zones = {S2Geofence::CellIdFromCoord(site.lat, site.lon, kZoneLevel)};
  site.plane.placement.meters = 5;
  site.coordinates.placement.latitude = site.lat;
  site.coordinates.placement.longitude = site.lon;
  site.model = FileStem(site.name) + ".glb";
  return site;
}

int FromGpx(const std::string& path, std::FILE* out) {
  Result<std::vector<Waypoint>> waypoints = ReadGpxWaypoints(path);
  if (!waypoints) return Fail(waypoints.error());
  if (waypoints->empty()) return Fail(path + ": no <wpt> with a <name>");
  std::vector<SiteEntry> sites;
  for (const Waypoint& waypoint : *waypoints) sites.push_back(SiteAt(waypoint));
  Result<std::shared_ptr<const SiteTable>> table = SiteTable::From(sites);
  if (!table) return Fail(path + ": " + table.error() + " (move one of the waypoints)");
  return Write(sites, out);
}

}  // namespace

CLI::App* AddSitesCommand(CLI::App& app, SitesArguments& arguments) {
  CLI::App* sites = app.add_subcommand(
      "sites", "Site files: a walk's own site table, which --sites gives in place of the built-in");
  sites->require_subcommand(1);
  sites->add_subcommand("export", "Write the built-in site table as a site file");
  CLI::App* fromGpx = sites->add_subcommand(
      "from-gpx",
      "Write a starting site file from a GPX file's named waypoints: one site per <wpt>, its zone "
      "the cell it lies in, every placement property at its default");
  fromGpx->add_option("file", arguments.gpxFile, "The GPX file")->required()->type_name("FILE");
  sites->footer(
      "Writes the site file to standard output. Exit status: 0 on success; 2 for bad usage, an "
      "unreadable GPX file, one without named waypoints or two waypoints in one zone.");
  return sites;
}

int RunSitesCommand(const CLI::App& sites, const SitesArguments& arguments, std::FILE* out) {
  if (sites.got_subcommand("export")) return Write(BuiltInSites(), out);
  return FromGpx(arguments.gpxFile, out);
}

}  // namespace sitewalk
