#pragma once

#include <string_view>
#include <vector>

#include "platform/result.h"
#include "route_builder/walk_plan.h"

namespace sitewalk {

struct GeoPosition {
  double lat = 0;  // degrees
  double lon = 0;  // degrees
};

// One point of the finished walk, as it is written out: the coordinates are exactly the values of
// their 7-decimal text.
struct RoutePoint {
  GeoPosition position;
  double seconds = 0;  // since the start of the walk, whole milliseconds
};

// The walk's speed, and the longest time between two written points.
inline constexpr double kWalkingSpeed = 1.4;  // metres per second
inline constexpr double kPointInterval = 2;   // seconds

// Metres between `a` and `b` along the WGS84 ellipsoid.
double Distance(const GeoPosition& a, const GeoPosition& b);

// Whether `token` is the exact token of a level-17 cell, so that a walk can enter it.
bool IsZoneCell(std::string_view token);

// The waypoints of a plan. Fails for a token that is not a level-17 cell, or fewer than two stops.
Result<std::vector<GeoPosition>> ResolveStops(const WalkPlan& plan);

struct RouteWalk {
  std::vector<RoutePoint> points;
  double lengthMeters = 0;  // geodesic, along the waypoints
};

// The walk along the polyline of `waypoints` (two or more) at kWalkingSpeed: every waypoint, and
// between two of them evenly spaced points at most kPointInterval seconds apart.
RouteWalk WalkAlong(const std::vector<GeoPosition>& waypoints);

// Where the walker is at `seconds`: on the straight line between the two points around it, in
// latitude and longitude, as the simulated visitor walks a track. `points` is not empty.
GeoPosition PositionAt(const std::vector<RoutePoint>& points, double seconds);

}  // namespace sitewalk
