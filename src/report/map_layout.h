#pragma once

#include <cstddef>
#include <vector>

#include "geofence/s2_cell_id.h"
#include "report/report.h"

namespace sitewalk {

// Metres east and north of a projection's centre.
struct Planar {
  double x = 0;
  double y = 0;
};

// The equirectangular projection around a centre, in metres, north up. Over the few kilometres of
// one map it is within a fraction of a per cent of true distances. Longitudes are taken the short
// way round from the centre's, across the antimeridian too.
class LocalProjection {
 public:
  LocalProjection(double latitude, double longitude);
  Planar Forward(double latitude, double longitude) const;

 private:
  double latitude_;
  double longitude_;
  double metresPerDegreeEast_;
};

// Things closer than this to each other always share a map; things more than twice as far apart
// never do, unless something between them links them (a walk, say).
inline constexpr double kLinkMeters = 500;

// One map of a report: the things that lie together, as indices into the report's vectors, and
// their extent in metres around the map's centre.
struct MapArea {
  std::vector<size_t> sites;
  std::vector<size_t> zones;
  std::vector<size_t> placements;
  std::vector<size_t> pathPoints;  // ascending
  std::vector<size_t> fixPoints;   // ascending
  double centreLatitude = 0;
  double centreLongitude = 0;
  double west = 0;  // metres from the centre; west <= east and south <= north
  double east = 0;
  double south = 0;
  double north = 0;
};

// The site's coordinates are a placeholder (0/0), not a position.
bool IsPlaceholder(const ReportSite& site);

// The cell a zone names; the invalid id when its token names none.
S2CellId ZoneCell(const ReportZone& zone);

// The maps of a report: the main one first (the one with the most of the walk, then the most
// placements, then the most sites and zones), each of the others far from it. Empty when there is
// nothing to draw. Things whose coordinates are not on Earth (NaN, latitudes past the poles,
// longitudes past +-180) are on no map. Longitudes are laid out unwrapped around the walk, so
// that a walk across the antimeridian is one map; a map's centre longitude is in [-180, 180].
std::vector<MapArea> LayOutMaps(const Report& report);

}  // namespace sitewalk
