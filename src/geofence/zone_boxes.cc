/*
 * Rules out positions far from the zones by plain comparisons. Add grows one margin-padded box per
 * cell and merges it into an overall box; MayContain tests the overall box first, then the single
 * ones.
 */
#include "geofence/zone_boxes.h"

#include <cmath>

#include "platform/lat_lon.h"

namespace sitewalk {
namespace {

constexpr double kBoxMarginDegrees = 1e-5;
// A box this wide in longitude has wrapped round the antimeridian; near the poles longitude
// boxes stop bounding cells at all.
constexpr double kWidestBoxDegrees = 90;
constexpr double kPolarLatitude = 89;

}  // namespace

void ZoneBoxes::Box::Add(double lat, double lon) {
  latMin = std::fmin(latMin, lat);
  latMax = std::fmax(latMax, lat);
  lonMin = std::fmin(lonMin, lon);
  lonMax = std::fmax(lonMax, lon);
}

// The other box must not be empty: its inverted starting limits would widen this one to the whole
// globe.
void ZoneBoxes::Box::Add(const Box& other) {
  Add(other.latMin, other.lonMin);
  Add(other.latMax, other.lonMax);
}

bool ZoneBoxes::Box::Contains(double lat, double lon) const {
  return lat >= latMin && lat <= latMax && lon >= lonMin && lon <= lonMax;
}

void ZoneBoxes::Add(S2CellId cell) {
  Box box;
  for (int k = 0; k < 4; ++k) {
    const S2CellId::LatLon vertex = cell.VertexLatLon(k);
    for (double dLat : {-kBoxMarginDegrees, kBoxMarginDegrees}) {
      for (double dLon : {-kBoxMarginDegrees, kBoxMarginDegrees}) {
        box.Add(vertex.lat + dLat, vertex.lon + dLon);
      }
    }
  }
  // Vertices at 179.9 and -179.9 give a width of 359.8, not 0.2.
  if (box.lonMax - box.lonMin > kWidestBoxDegrees || std::fabs(box.latMin) > kPolarLatitude ||
      std::fabs(box.latMax) > kPolarLatitude) {
    unboxed_ = true;
    return;
  }
  boxes_.push_back(box);
  all_.Add(box);
}

bool ZoneBoxes::MayContain(double lat, double lon) const {
  // Tested first, because all_ does not cover cells that got no box.
  if (unboxed_ || !OnEarth(lat, lon)) return true;
  if (!all_.Contains(lat, lon)) return false;
  for (const Box& box : boxes_) {
    if (box.Contains(lat, lon)) return true;
  }
  return false;
}

}  // namespace sitewalk
