#include "route_builder/site_route.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "geofence/static_locations.h"
#include "route_builder/gpx_writer.h"
#include "route_builder/route_path.h"
#include "route_builder/walk_plan.h"

namespace sitewalk {
namespace {

// The GPX needs a height; a site file gives none for the ground, so the walk keeps to sea level.
constexpr double kElevation = 0;

// The zone sides the start may lie beyond, in the order they are tried: the south first, as the
// park's gate is.
// How far off the straight way home the walk may bend, in steps.
constexpr double kHomeDetourMetres = 50;
constexpr int kHomeDetourSteps = 10;
constexpr double kDegreesToRadians = std::numbers::pi / 180;

constexpr Side kStartSides[] = {Side::kSouth, Side::kWest, Side::kNorth, Side::kEast};

// The enterable zones in the order the walk takes them: the first of the file first, then each
// time the nearest of those not yet taken, so that the walk never doubles back across the table.
std::vector<std::string_view> WalkOrder(std::vector<std::string_view> zones,
                                        std::vector<GeoPosition> centres) {
  std::vector<std::string_view> order;
  size_t next = 0;
  while (!zones.empty()) {
    order.push_back(zones[next]);
    const GeoPosition from = centres[next];
    zones.erase(zones.begin() + static_cast<long>(next));
    centres.erase(centres.begin() + static_cast<long>(next));
    if (zones.empty()) break;
    next = static_cast<size_t>(std::min_element(centres.begin(), centres.end(),
                                                [&](const GeoPosition& a, const GeoPosition& b) {
                                                  return Distance(from, a) < Distance(from, b);
                                                }) -
                               centres.begin());
  }
  return order;
}

// Whether the walk along `waypoints`, once out of the zone it starts in, stays out of every zone.
bool StaysOutside(const SiteTable& table, const std::vector<GeoPosition>& waypoints) {
  const std::vector<RoutePoint> points = WalkAlong(waypoints).points;
  const std::string first = table.ZoneAt(points.front().position.lat, points.front().position.lon);
  bool left = false;
  for (const RoutePoint& point : points) {
    const std::string zone = table.ZoneAt(point.position.lat, point.position.lon);
    left = left || zone != first;
    if (left && zone != StaticLocations::NO_ZONE) return false;
  }
  return true;
}

// A point to bend the way home at, so that it enters no zone again and no object is shown twice:
// nothing when the straight way does, else the nearest of the points off its middle, either side,
// that does. Nothing as well when none does, and the walk goes straight.
std::optional<GeoPosition> WayHome(const SiteTable& table, const GeoPosition& from,
                                   const GeoPosition& to) {
  if (StaysOutside(table, {from, to})) return std::nullopt;
  const GeoPosition middle{(from.lat + to.lat) / 2, (from.lon + to.lon) / 2};
  const double metresPerDegree = 111320;
  const double eastScale = std::cos(middle.lat * kDegreesToRadians);
  const double east = (to.lon - from.lon) * eastScale;
  const double north = to.lat - from.lat;
  const double length = std::hypot(east, north) * metresPerDegree;
  for (int step = 1; step <= kHomeDetourSteps; ++step) {
    for (int sign : {1, -1}) {
      const double offset = sign * step * kHomeDetourMetres / length;
      const GeoPosition bend{middle.lat + east * offset, middle.lon - north * offset / eastScale};
      if (StaysOutside(table, {from, bend, to})) return bend;
    }
  }
  return std::nullopt;
}

}  // namespace

Result<std::string> SiteRouteGpx(const SiteTable& table, std::string_view sourceName) {
  std::vector<std::string_view> zones;
  for (const SiteEntry& site : table.sites()) {
    for (const std::string& zone : site.zones) {
      if (IsZoneCell(zone)) zones.push_back(zone);
    }
  }
  if (zones.empty()) {
    return Result<std::string>::Error(
        fmt::format("{}: no site has a zone a walk can enter (a level-17 cell token)", sourceName));
  }

  // One resolution gives the centres of the zones and the cells round the first one.
  std::vector<Stop> survey;
  for (Side side : kStartSides) survey.push_back(Beside(zones.front(), side));
  for (std::string_view zone : zones) survey.push_back(Through(zone));
  const WalkPlan surveyPlan{sourceName, "", kElevation, survey};
  Result<std::vector<GeoPosition>> surveyed = ResolveStops(surveyPlan);
  if (!surveyed) return Result<std::string>::Error(surveyed.error());
  const auto sideCount = static_cast<long>(std::size(kStartSides));
  const auto freeSide = std::find_if(
      surveyed->begin(), surveyed->begin() + sideCount, [&](const GeoPosition& centre) {
        return table.ZoneAt(centre.lat, centre.lon) == StaticLocations::NO_ZONE;
      });
  if (freeSide == surveyed->begin() + sideCount) {
    return Result<std::string>::Error(
        fmt::format("{}: every cell beside zone {} is a zone, so the walk has nowhere to start",
                    sourceName, zones.front()));
  }
  const Side startSide = kStartSides[freeSide - surveyed->begin()];

  std::vector<Stop> stops{Beside(zones.front(), startSide)};
  for (std::string_view zone :
       WalkOrder(zones, std::vector<GeoPosition>(surveyed->begin() + sideCount, surveyed->end())))
    stops.push_back(Through(zone));
  const std::vector<GeoPosition> ends =
      ResolveStops({sourceName, "", kElevation, std::vector<Stop>{stops.back(), stops.front()}})
          .value();
  if (const std::optional<GeoPosition> bend = WayHome(table, ends[0], ends[1]))
    stops.push_back(At(bend->lat, bend->lon));
  stops.push_back(stops.front());
  const WalkPlan plan{sourceName, "Walk through the sites", kElevation, stops};
  Result<std::vector<GeoPosition>> waypoints = ResolveStops(plan);
  if (!waypoints) return Result<std::string>::Error(waypoints.error());
  const RouteWalk walk = WalkAlong(*waypoints);

  std::string sites;
  for (const SiteEntry& site : table.sites()) {
    if (std::none_of(site.zones.begin(), site.zones.end(),
                     [](const std::string& zone) { return IsZoneCell(zone); }))
      continue;
    sites += sites.empty() ? "" : ", ";
    sites += site.name;
  }
  const std::string description = fmt::format("Through the zones of {}: {:.0f} m at {} m/s.", sites,
                                              walk.lengthMeters, kWalkingSpeed);
  return GpxText(plan, description, walk.points);
}

}  // namespace sitewalk
