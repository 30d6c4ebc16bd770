/*
 * Writes a site file to the given stream: the built-in table, a new one made from GPX waypoints,
 * or an existing one with its zones made again. RunSitesCommand chooses by the parsed subcommand.
 * The paths that read input build the whole text first and call Write only when no step has
 * failed, so an error leaves no partial site file in the output.
 */
#include "cli/sites_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <fstream>
#include <sstream>

#include "cli/exit_status.h"
#include "cli/numbers.h"
#include "placement/built_in_sites.h"
#include "sites/gpx_waypoints.h"
#include "sites/site_file.h"
#include "sites/zone_cover.h"

namespace sitewalk {
namespace {

// Returns the success status, so that a caller can end with it just as it ends with Fail on an
// error.
int Write(const std::string& text, std::FILE* out) {
  std::fwrite(text.data(), 1, text.size(), out);
  return 0;
}

// A site at the waypoint with the reader's defaults written out, so that an author sees each one.
SiteEntry SiteAt(const Waypoint& waypoint, double radiusMeters) {
  SiteEntry site;
  site.name = waypoint.name;
  site.lat = static_cast<float>(waypoint.lat);
  site.lon = static_cast<float>(waypoint.lon);
  // Computed from the coordinates already narrowed to float, the ones the site keeps. Near the
  // edge of a cell the waypoint's doubles could fall in a neighbouring cell.
  site.zones = ZoneCellsWithin(site.lat, site.lon, radiusMeters);
  site.plane.placement.meters = 5;
  site.coordinates.placement.latitude = site.lat;
  site.coordinates.placement.longitude = site.lon;
  site.model = DefaultFileName(site.name, ".glb");
  return site;
}

// Has three outcomes: an error for bad text, an empty optional when the option was not given, and
// a value in range.
Result<std::optional<double>> Radius(const std::optional<std::string>& text) {
  if (!text) return std::optional<double>();
  Result<double> radius = ParseNumber(*text, "--radius");
  if (!radius) return radius.status();
  // Put as a negated range so that a NaN, for which both comparisons are false, would be refused
  // too.
  if (!(*radius >= 0 && *radius <= kMaxZoneRadiusMeters)) {
    return Status::Error(fmt::format("--radius must be from 0 to {} metres", kMaxZoneRadiusMeters));
  }
  return std::optional<double>(*radius);
}

int FromGpx(const std::string& path, std::optional<double> radius, std::FILE* out) {
  Result<std::vector<Waypoint>> waypoints = ReadGpxWaypoints(path);
  if (!waypoints) return Fail(waypoints.error());
  if (waypoints->empty()) return Fail(path + ": no <wpt> with a <name>");
  std::vector<SiteEntry> sites;
  // Without --radius the circle shrinks to the point itself, which gives the cell it lies in.
  for (const Waypoint& waypoint : *waypoints) sites.push_back(SiteAt(waypoint, radius.value_or(0)));
  // The table is built only to have the sites checked together; what gets written comes from
  // `sites`.
  Result<std::shared_ptr<const SiteTable>> table = SiteTable::From(sites);
  if (!table) return Fail(path + ": " + table.error() + " (move one of the waypoints)");
  // The waypoints' names meet the site file's rules only once written: a file this command
  // writes must be one the guide reads. A radius stays in the file beside its cells, so that
  // `sites zones` makes them again once a point has moved.
  const std::string text = WriteSiteFile(sites);
  // Tests whether the option was given, not its value: --radius 0 takes this branch and goes
  // through WriteZonesFromRadius, while no option at all leaves the text as it is.
  if (radius) {
    Result<std::string> sized = WriteZonesFromRadius(text, path, radius);
    if (!sized) return Fail(sized.error());
    return Write(*sized, out);
  }
  Result<SiteFile> written = ParseSiteFile(text, path);
  if (!written) return Fail(written.error());
  return Write(text, out);
}

int Zones(const std::string& path, std::optional<double> radius, std::FILE* out) {
  // Binary mode keeps line ends as they are in the file, since the rest of the text is to stay as
  // it was.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path + ": cannot open the site file");
  std::ostringstream text;
  text << in.rdbuf();
  // An empty radius leaves each site to its own radius from the file; a given one is applied to
  // all sites.
  Result<std::string> written = WriteZonesFromRadius(text.str(), path, radius);
  if (!written) return Fail(written.error());
  return Write(*written, out);
}

}  // namespace

CLI::App* AddSitesCommand(CLI::App& app, SitesArguments& arguments) {
  CLI::App* sites = app.add_subcommand(
      "sites", "Site files: a walk's own site table, which --sites gives in place of the built-in");
  // Exactly one subcommand per call, which lets from-gpx and zones bind the same two fields of
  // `arguments`.
  sites->require_subcommand(1);
  sites->add_subcommand("export", "Write the built-in site table as a site file");
  CLI::App* fromGpx = sites->add_subcommand(
      "from-gpx",
      "Write a starting site file from a GPX file's named waypoints: one site per <wpt>, its zone "
      "the cell it lies in (or the cells within --radius), every placement property at its "
      "default");
  fromGpx->add_option("file", arguments.file, "The GPX file")->required()->type_name("FILE");
  fromGpx
      ->add_option("--radius", arguments.radius,
                   fmt::format("Each site's zone: the level-17 cells a circle of this radius "
                               "touches, 0 to {:g} metres, written beside the radius",
                               kMaxZoneRadiusMeters))
      ->type_name("METRES");
  CLI::App* zones = sites->add_subcommand(
      "zones",
      "Write a site file again with the zones of each site that has a radius made the level-17 "
      "cells that circle touches; everything else as it was");
  zones->add_option("file", arguments.file, "The site file")->required()->type_name("FILE");
  zones
      ->add_option(
          "--radius", arguments.radius,
          fmt::format("Give every site this radius first, 0 to {:g} metres", kMaxZoneRadiusMeters))
      ->type_name("METRES");
  sites->footer(
      "Writes the site file to standard output. Exit status: 0 on success; 2 for bad usage, an "
      "unreadable or bad input file, a GPX file without named waypoints, or zones that two sites "
      "would claim.");
  return sites;
}

int RunSitesCommand(const CLI::App& sites, const SitesArguments& arguments, std::FILE* out) {
  // Export takes neither a file nor a radius, so it is handled before the radius is read. It
  // writes the built-in sites, not the table in use.
  if (sites.got_subcommand("export")) return Write(WriteSiteFile(BuiltInSites()), out);
  Result<std::optional<double>> radius = Radius(arguments.radius);
  if (!radius) return Fail(radius.error());
  if (sites.got_subcommand("zones")) return Zones(arguments.file, *radius, out);
  // With export and zones ruled out, only from-gpx is left. `*radius` is itself an optional, so
  // "not given" is passed on.
  return FromGpx(arguments.file, *radius, out);
}

}  // namespace sitewalk
