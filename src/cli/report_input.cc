/*
 * Turns the results of a visit or a zone check into a Report: title, facts, points for the map and
 * tables whose cells are already text. VisitReport and ZonesReport share AddSitesAndZones and
 * ZoneTable, so both present the check alike. The sites come from SitesInUse() at the time of the
 * call, so the table must not change between the check and the report.
 */
#include "cli/report_input.h"

#include <fmt/format.h>

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>

#include <string>
#include <utility>

#include "placement/ar_scene_content.h"
#include "platform/named_values.h"

namespace sitewalk {
namespace {

// Six decimals resolve about 0.11 m of latitude, as one degree is about 111 km.
std::string Degrees(double latitude, double longitude) {
  return fmt::format("{:.6f}, {:.6f}", latitude, longitude);
}

ReportTable Table(std::string caption, std::vector<std::string> header) {
  ReportTable table;
  table.caption = std::move(caption);
  table.header = std::move(header);
  return table;
}

std::string Seconds(double seconds) {
  return fmt::format("{:.2f} s", seconds);
}

// Appends to the report, so a second call on the same one would list each site and zone twice.
void AddSitesAndZones(Report& report, const std::vector<ZoneCheck>& checks) {
  for (const SitePoint& site : SitesInUse()) {
    report.sites.push_back({std::string(site.name), site.latitude, site.longitude});
  }
  for (const ZoneCheck& check : checks) {
    report.zones.push_back({std::string(check.site), std::string(check.zone),
                            check.coordinatesInside, check.distanceMeters});
  }
}

ReportTable ZoneTable(const std::vector<ZoneCheck>& checks) {
  // A table whose sites declare no level-18 token has no column for them.
  const bool declared = std::any_of(checks.begin(), checks.end(), [](const ZoneCheck& check) {
    return !check.declaredCell18.empty();
  });
  std::vector<std::string> header = {"site", "latitude", "longitude", "zone", "coordinates"};
  if (declared) header.push_back("cell18 declared");
  header.push_back("cell18 of coordinates");
  ReportTable table = Table("Zone check", std::move(header));
  table.links = ReportTable::Links::kZones;
  for (const ZoneCheck& check : checks) {
    // The first match wins. A zone that cannot be entered gets no distance, whatever the other
    // fields say. Past that, a zone without the coordinates is "around" when siteInside holds and
    // "outside" when it does not: with a distance of 37.6 and siteInside false the cell reads
    // "outside, 38 m away".
    std::string where = !check.enterable          ? "never entered"
                        : check.coordinatesInside ? "inside"
                        : check.siteInside
                            ? fmt::format("around, {:.0f} m away", check.distanceMeters)
                            : fmt::format("outside, {:.0f} m away", check.distanceMeters);
    std::vector<std::string> row = {std::string(check.site), fmt::format("{}", check.latitude),
                                    fmt::format("{}", check.longitude), std::string(check.zone),
                                    where};
    // The same condition as for the header keeps the columns aligned: seven cells with the
    // declared token, six without.
    if (declared) row.emplace_back(check.declaredCell18);
    row.push_back(check.cell18OfCoordinates);
    table.rows.push_back(std::move(row));
  }
  return table;
}

// The points of `points` up to `end` seconds; with `interpolate`, the walk's position at `end`
// closes it, as the walker stood there when the run stopped.
std::vector<ReportPoint> Until(const WalkPoints& points, double end, bool interpolate) {
  std::vector<ReportPoint> kept;
  // Needs the points in ascending time, because the loop ends at the first one past `end`. If the
  // walk finishes before `end`, all points are kept and none is added.
  for (size_t i = 0; i < points.size(); ++i) {
    const WalkPoint& p = points[i];
    if (p.time <= end) {
      kept.push_back({p.time, p.latitude, p.longitude});
      continue;
    }
    // When even the first point is later than `end` there is nothing to interpolate from, and the
    // result is empty.
    if (interpolate && i > 0) {
      const WalkPoint& before = points[i - 1];
      // The divisor is positive, since the previous point was kept and so before.time <= end <
      // p.time. With points at 10 s and 20 s and an end of 15 s, f is 0.5 and the position is
      // halfway.
      double f = (end - before.time) / (p.time - before.time);
      kept.push_back({end, before.latitude + f * (p.latitude - before.latitude),
                      before.longitude + f * (p.longitude - before.longitude)});
    }
    break;
  }
  return kept;
}

ReportTable PlacementTable(const VisitSummary& summary) {
  ReportTable table = Table("Objects shown",
                            {"site", "zone", "appeared", "removed", "visitor at", "fix the app had",
                             "fix off by", "object at (x, y, z)", "turned", "scale"});
  table.emptyText = "No object appeared.";
  table.links = ReportTable::Links::kPlacements;
  const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
  for (const PlacementRecord& p : summary.placements) {
    double offBy = 0;
    // Solves the geodesic on the WGS84 ellipsoid and stores its length in metres in offBy: how far
    // the app's fix lay from the visitor.
    earth.Inverse(p.visitor.latitude, p.visitor.longitude, p.fix.latitude, p.fix.longitude, offBy);
    // The ten cells follow the order of the header above; a column added to one needs its
    // counterpart in the other.
    table.rows.push_back({
        p.site,
        p.zone,
        Seconds(p.placedAt),
        p.removedAt ? Seconds(*p.removedAt) : std::string("still shown"),
        Degrees(p.visitor.latitude, p.visitor.longitude),
        Degrees(p.fix.latitude, p.fix.longitude),
        fmt::format("{:.1f} m", offBy),
        fmt::format("({:.1f}, {:.1f}, {:.1f})", p.position.x, p.position.y, p.position.z),
        fmt::format("{:.0f} deg", p.rotationY),
        fmt::format("{}", p.scale.x),
    });
  }
  return table;
}

}  // namespace

Report VisitReport(const Track& track, const Walk& walk, const VisitOptions& options,
                   const VisitSummary& summary) {
  Report report;
  // A track without a name is titled by its source.
  report.title = "sitewalk visit: " + (track.name.empty() ? track.source : track.name);
  report.facts = {
      {"track", track.name.empty() ? "(no name)" : track.name},
      {"file", track.source},
      {"fixes", fmt::format("{}", walk.fixes.size())},
      {"controller", std::string(NameOf(kPlacementControllerNames, options.app.controller))},
      {"GPS noise", options.gpsNoiseMeters > 0
                        ? fmt::format("{} m, seed {}", options.gpsNoiseMeters, options.seed)
                        : std::string("none")},
      {"objects shown", fmt::format("{}", summary.placements.size())},
  };
  // Checked once and used for both the map and the table, so the two agree.
  std::vector<ZoneCheck> checks = CheckZones();
  AddSitesAndZones(report, checks);
  // The true path is closed at the moment the run stopped, but the fixes are not: a fix is a
  // single reading, and an interpolated one would show a position the app was not given.
  report.path = Until(walk.truePath, summary.simulatedSeconds, true);
  if (options.gpsNoiseMeters > 0) report.fixes = Until(walk.fixes, summary.simulatedSeconds, false);
  for (const PlacementRecord& p : summary.placements) {
    // The map gets the visitor's position, not the fix; the table shows both.
    report.placements.push_back(
        {p.site, p.zone, p.placedAt, p.removedAt, p.visitor.latitude, p.visitor.longitude});
  }
  report.tables.push_back(PlacementTable(summary));
  ReportTable run = Table("Run", {"frames", "simulated", "ended", "log lines"});
  run.rows.push_back({fmt::format("{}", summary.frames), Seconds(summary.simulatedSeconds),
                      summary.quit ? "the app quit" : "end of the run",
                      fmt::format("{}", summary.logLines)});
  report.tables.push_back(std::move(run));
  ReportTable zones = ZoneTable(checks);
  // Here the check is background to the visit, so it comes last and collapsed; ZonesReport leaves
  // the same table as it is.
  zones.collapsed = true;
  report.tables.push_back(std::move(zones));
  return report;
}

Report ZonesReport(const std::vector<ZoneCheck>& checks) {
  Report report;
  report.title = "sitewalk zones: the site table against its cells";
  int cells = 0, outside = 0;
  for (const ZoneCheck& check : checks) {
    // A bool adds 0 or 1. Three checks, two of them enterable and one of those two without
    // siteInside, give cells = 2 and outside = 1. Zones are counted, not sites, so one site can
    // add several.
    cells += check.enterable;
    outside += check.enterable && !check.siteInside;
  }
  report.facts = {
      {"sites", fmt::format("{}", SitesInUse().size())},
      {"zones", fmt::format("{} ({} of them cells)", checks.size(), cells)},
      {"zones without their site's coordinates", fmt::format("{}", outside)},
  };
  AddSitesAndZones(report, checks);
  report.tables.push_back(ZoneTable(checks));
  return report;
}

}  // namespace sitewalk
