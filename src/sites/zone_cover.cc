#include "sites/zone_cover.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "geofence/s2_cell_id.h"
#include "geofence/zone_level.h"

namespace sitewalk {
namespace {

constexpr double kEarthRadiusMeters = 6371008.8;
// A zone cell is at least 45 m wide, so a grid this fine has a point in every cell near the
// circle, however the cell lies.
constexpr double kSampleStepMeters = 20;
// Longer than the longest diagonal of a zone cell (about 118 m), so that a cell the circle only
// grazes lies wholly in the sampled square.
constexpr double kSampleMarginMeters = 130;

struct Point {
  double x = 0;  // metres east of the centre
  double y = 0;  // metres north of the centre
};

// A plane tangent at the centre: over a zone's few hundred metres it is true to millimetres.
struct LocalPlane {
  double lat0;
  double lon0;
  double metersPerDegree = kEarthRadiusMeters * std::numbers::pi / 180;

  Point Of(double lat, double lon) const {
    double east = lon - lon0;
    if (east > 180) east -= 360;
    if (east < -180) east += 360;
    return {east * metersPerDegree * std::cos(lat0 * std::numbers::pi / 180),
            (lat - lat0) * metersPerDegree};
  }
};

double DistanceToSegment(Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? -(a.x * dx + a.y * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x + t * dx, a.y + t * dy);
}

// The distance from the centre (the origin) to the cell: 0 inside it.
double DistanceToCell(const S2CellId& cell, const LocalPlane& plane) {
  Point corners[4];
  for (int k = 0; k < 4; ++k) {
    const S2CellId::LatLon vertex = cell.VertexLatLon(k);
    corners[k] = plane.Of(vertex.lat, vertex.lon);
  }
  bool inside = true;
  double nearest = INFINITY;
  for (int k = 0; k < 4; ++k) {
    const Point a = corners[k], b = corners[(k + 1) % 4];
    if (a.x * (b.y - a.y) - a.y * (b.x - a.x) < 0) inside = false;
    nearest = std::min(nearest, DistanceToSegment(a, b));
  }
  return inside ? 0 : nearest;
}

}  // namespace

std::vector<std::string> ZoneCellsWithin(double lat, double lon, double radiusMeters) {
  const S2CellId centre = S2CellId::FromLatLngDegrees(lat, lon, kZoneLevel);
  if (radiusMeters <= 0) return {centre.ToToken()};
  const LocalPlane plane{lat, lon};
  const double reach = radiusMeters + kSampleMarginMeters;
  const double latStep = kSampleStepMeters / plane.metersPerDegree;
  const double lonStep = latStep / std::max(std::cos(lat * std::numbers::pi / 180), 1e-6);
  const int steps = static_cast<int>(std::ceil(reach / kSampleStepMeters));
  std::set<S2CellId> checked{centre};
  std::set<std::string> tokens;
  for (int i = -steps; i <= steps; ++i) {
    const double sampleLat = std::clamp(lat + i * latStep, -90.0, 90.0);
    for (int j = -steps; j <= steps; ++j) {
      double sampleLon = lon + j * lonStep;
      if (sampleLon > 180) sampleLon -= 360;
      if (sampleLon < -180) sampleLon += 360;
      const S2CellId cell = S2CellId::FromLatLngDegrees(sampleLat, sampleLon, kZoneLevel);
      if (!checked.insert(cell).second) continue;
      if (DistanceToCell(cell, plane) <= radiusMeters) tokens.insert(cell.ToToken());
    }
  }
  std::vector<std::string> cells{centre.ToToken()};
  cells.insert(cells.end(), tokens.begin(), tokens.end());
  return cells;
}

}  // namespace sitewalk
