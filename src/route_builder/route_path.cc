/*
 * Turns the stops of a walk plan into a timed route. ResolveStops makes one waypoint of each stop,
 * WalkAlong places points between the waypoints at walking speed, and PositionAt reads a position
 * back from those points for a given time. Cell stops have to name a cell of the zone level, and
 * lengths are measured on the WGS84 ellipsoid.
 */
#include "route_builder/route_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include <fmt/format.h>
#include <GeographicLib/Geodesic.hpp>

#include "geofence/s2_cell_id.h"
#include "geofence/zone_level.h"

namespace sitewalk {
namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180;

GeoPosition Centre(S2CellId cell) {
  const S2CellId::LatLon centre = cell.CenterLatLon();
  return {centre.lat, centre.lon};
}

// Unit vector of a side on the local map: east, north.
struct MapDirection {
  double east;
  double north;
};

// Indexed by the value of Side, so the order north, east, south, west has to match its
// enumerators.
constexpr MapDirection kSideDirections[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

// The cell across the edge whose midpoint lies most nearly in the direction of `side` from the
// centre: the point as far beyond that midpoint as the centre is before it lies in it.
GeoPosition CentreBeside(S2CellId cell, Side side) {
  const GeoPosition centre = Centre(cell);
  // A degree of longitude shrinks with latitude, to half at 60 degrees; without this the
  // directions would be skewed.
  const double eastScale = std::cos(centre.lat * kDegreesToRadians);
  const MapDirection want = kSideDirections[static_cast<int>(side)];
  GeoPosition best;
  double bestScore = -1;
  for (int k = 0; k < 4; ++k) {
    const S2CellId::LatLon a = cell.VertexLatLon(k);
    const S2CellId::LatLon b = cell.VertexLatLon(k + 1);
    const GeoPosition mid{(a.lat + b.lat) / 2, (a.lon + b.lon) / 2};
    const double east = (mid.lon - centre.lon) * eastScale;
    const double north = mid.lat - centre.lat;
    // Cosine of the angle between the edge's direction and the wanted one: 1 is an exact match.
    const double score = (east * want.east + north * want.north) / std::hypot(east, north);
    if (score > bestScore) {
      bestScore = score;
      best = mid;
    }
  }
  // Mirrors the centre in the midpoint: 50.0 and 50.1 give 50.2.
  const GeoPosition across{2 * best.lat - centre.lat, 2 * best.lon - centre.lon};
  return Centre(S2CellId::FromLatLngDegrees(across.lat, across.lon).parent(kZoneLevel));
}

// The position as written with 7 decimals and read back.
GeoPosition AsWritten(const GeoPosition& p) {
  // Keeps the points in memory equal to what a reader of the written route gets.
  return {std::strtod(fmt::format("{:.7f}", p.lat).c_str(), nullptr),
          std::strtod(fmt::format("{:.7f}", p.lon).c_str(), nullptr)};
}

}  // namespace

double Distance(const GeoPosition& a, const GeoPosition& b) {
  double meters = 0;
  GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, meters);
  return meters;
}

// Comparing with ToToken rejects other spellings of the same cell.
bool IsZoneCell(std::string_view token) {
  const S2CellId cell = S2CellId::FromToken(token);
  return cell.is_valid() && cell.level() == kZoneLevel && cell.ToToken() == token;
}

Result<std::vector<GeoPosition>> ResolveStops(const WalkPlan& plan) {
  if (plan.stops.size() < 2) {
    return Result<std::vector<GeoPosition>>::Error(
        fmt::format("{}: fewer than two stops", plan.name));
  }
  std::vector<GeoPosition> waypoints;
  for (const Stop& stop : plan.stops) {
    if (stop.kind == Stop::Kind::kPoint) {
      waypoints.push_back({stop.lat, stop.lon});
      continue;
    }
    if (!IsZoneCell(stop.cell)) {
      return Result<std::vector<GeoPosition>>::Error(
          fmt::format("{}: \"{}\" is not a level-{} cell token", plan.name, stop.cell, kZoneLevel));
    }
    const S2CellId cell = S2CellId::FromToken(stop.cell);
    waypoints.push_back(stop.kind == Stop::Kind::kZone ? Centre(cell)
                                                       : CentreBeside(cell, stop.side));
  }
  return waypoints;
}

// Needs at least one waypoint.
RouteWalk WalkAlong(const std::vector<GeoPosition>& waypoints) {
  RouteWalk walk;
  walk.points.push_back({AsWritten(waypoints.front()), 0});
  const double step = kWalkingSpeed * kPointInterval;
  for (size_t k = 1; k < waypoints.size(); ++k) {
    const GeoPosition& a = waypoints[k - 1];
    const GeoPosition& b = waypoints[k];
    const double length = Distance(a, b);
    if (length == 0) continue;
    // Every waypoint is a point of its own, so that the walk turns exactly there.
    const int steps = static_cast<int>(std::ceil(length / step));
    for (int j = 1; j <= steps; ++j) {
      const double f = static_cast<double>(j) / steps;
      // Counted from the total length so far, so rounding to milliseconds doesn't add up.
      // lengthMeters may therefore grow only after the leg.
      const double seconds = (walk.lengthMeters + length * f) / kWalkingSpeed;
      walk.points.push_back({AsWritten({a.lat + (b.lat - a.lat) * f, a.lon + (b.lon - a.lon) * f}),
                             std::round(seconds * 1000) / 1000});
    }
    walk.lengthMeters += length;
  }
  return walk;
}

// Needs points, in order of time; times outside the walk give its first or last position.
GeoPosition PositionAt(const std::vector<RoutePoint>& points, double seconds) {
  auto after =
      std::upper_bound(points.begin(), points.end(), seconds,
                       [](double t, const RoutePoint& point) { return t < point.seconds; });
  if (after == points.begin()) return points.front().position;
  if (after == points.end()) return points.back().position;
  const RoutePoint& a = *(after - 1);
  const RoutePoint& b = *after;
  // upper_bound leaves a.seconds <= seconds < b.seconds, so the divisor is positive. Between 10 s
  // and 14 s, 11 s gives 0.25.
  const double f = (seconds - a.seconds) / (b.seconds - a.seconds);
  return {a.position.lat + (b.position.lat - a.position.lat) * f,
          a.position.lon + (b.position.lon - a.position.lon) * f};
}

}  // namespace sitewalk
