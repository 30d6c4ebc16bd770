/*
 * Answers which recognised zone, if any, a position stands in. The first query builds a table of
 * valid zone cells with their tokens and bounding boxes, and later queries share it. The boxes
 * turn most distant positions away before the costlier cell computation, whose id is then compared
 * with the table.
 */
#include "geofence/s2_geofence.h"

#include <array>

#include "geofence/s2_cell_id.h"
#include "geofence/static_locations.h"
#include "geofence/zone_boxes.h"

namespace sitewalk {
namespace {

// The recognised zones that are cells: entries of fixedPos2mt that are no token of any cell
// ("___") can never match and are left out.
struct ZoneIndex {
  std::array<S2CellId, StaticLocations::fixedPos2mt.size()> cells;
  std::array<std::string_view, StaticLocations::fixedPos2mt.size()> tokens;
  size_t count = 0;
  ZoneBoxes boxes;
};

ZoneIndex BuildZoneIndex() {
  ZoneIndex index;
  for (std::string_view token : StaticLocations::fixedPos2mt) {
    const S2CellId cell = S2CellId::FromToken(token);
    // The round trip also drops spellings ToToken never writes, such as uppercase digits or
    // trailing zeros.
    if (!cell.is_valid() || cell.ToToken() != token) continue;
    index.cells[index.count] = cell;
    index.tokens[index.count++] = token;
    index.boxes.Add(cell);
  }
  return index;
}

const ZoneIndex& Zones() {
  // Built once, on the first call, even when several threads arrive together.
  static const ZoneIndex index = BuildZoneIndex();
  return index;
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
  if (index.boxes.MayContain(lat, lon)) {
    const S2CellId cell = S2CellId::FromLatLngDegrees(lat, lon, level);
    for (size_t k = 0; k < index.count; ++k) {
      // The id includes its level, so a level other than the zone's own matches nothing.
      if (index.cells[k] == cell) return std::string(index.tokens[k]);
    }
  }
  return std::string(StaticLocations::NO_ZONE);
}

}  // namespace sitewalk
