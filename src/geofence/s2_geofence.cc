#include "geofence/s2_geofence.h"

#include <array>
#include <cmath>

#include "geofence/s2_cell_id.h"
#include "geofence/static_locations.h"

namespace sitewalk {
namespace {

// A recognised zone with a latitude/longitude box around it. A position outside every box cannot
// be in a zone, which settles almost every call without any trigonometry. The box spans the
// cell's vertices plus a margin far wider than both the bulge of a cell edge between its vertices
// (under a millimetre for a level-17 cell) and every rounding error on the way to the cell.
// That holds for cells that neither straddle longitude 180 nor touch a pole, as the walk's do, and
// only for positions given inside +-90 / +-180.
struct Box {
  double latMin = 90;
  double latMax = -90;
  double lonMin = 180;
  double lonMax = -180;

  void Add(double lat, double lon) {
    latMin = std::fmin(latMin, lat);
    latMax = std::fmax(latMax, lat);
    lonMin = std::fmin(lonMin, lon);
    lonMax = std::fmax(lonMax, lon);
  }
  bool Contains(double lat, double lon) const {
    return lat >= latMin && lat <= latMax && lon >= lonMin && lon <= lonMax;
  }
};

struct Zone {
  S2CellId cell;
  std::string_view token;
  int level = -1;
  Box box;
};

constexpr double kBoxMarginDegrees = 1e-5;

// All zones, and one box around all their boxes that turns most positions away at once.
struct ZoneIndex {
  std::array<Zone, StaticLocations::fixedPos2mt.size()> zones;
  size_t count = 0;
  Box all;
};

// Entries of fixedPos2mt that are no token of any cell ("___") can never match and are left out.
ZoneIndex BuildZoneIndex() {
  ZoneIndex index;
  for (std::string_view token : StaticLocations::fixedPos2mt) {
    const S2CellId cell = S2CellId::FromToken(token);
    if (!cell.is_valid() || cell.ToToken() != token) continue;
    Zone zone{cell, token, cell.level(), Box()};
    for (int k = 0; k < 4; ++k) {
      const S2CellId::LatLon vertex = cell.VertexLatLon(k);
      for (double dLat : {-kBoxMarginDegrees, kBoxMarginDegrees}) {
        for (double dLon : {-kBoxMarginDegrees, kBoxMarginDegrees}) {
          zone.box.Add(vertex.lat + dLat, vertex.lon + dLon);
          index.all.Add(vertex.lat + dLat, vertex.lon + dLon);
        }
      }
    }
    index.zones[index.count++] = zone;
  }
  return index;
}

const ZoneIndex& Zones() {
  static const ZoneIndex index = BuildZoneIndex();
  return index;
}

bool MayBeInZone(const ZoneIndex& index, double lat, double lon, int level) {
  if (!(std::fabs(lat) <= 90 && std::fabs(lon) <= 180)) return true;
  if (!index.all.Contains(lat, lon)) return false;
  for (size_t k = 0; k < index.count; ++k) {
    const Zone& zone = index.zones[k];
    if (zone.level == level && zone.box.Contains(lat, lon)) return true;
  }
  return false;
}

}  // namespace

S2Geofence::S2Geofence() {
  mLogger = CreateTaggedLogger();
  mLogger->Log(kTAG, "Start");
}

std::string S2Geofence::CellIdFromCoord(double lat, double lon, int level) {
  return S2CellId::FromLatLngDegrees(lat, lon, level).ToToken();
}

std::string S2Geofence::AmIinCellId(double lat, double lon, int level) const {
  const ZoneIndex& index = Zones();
  if (MayBeInZone(index, lat, lon, level)) {
    const S2CellId cell = S2CellId::FromLatLngDegrees(lat, lon, level);
    for (size_t k = 0; k < index.count; ++k) {
      if (index.zones[k].cell == cell) return std::string(index.zones[k].token);
    }
  }
  return std::string(StaticLocations::NO_ZONE);
}

}  // namespace sitewalk
