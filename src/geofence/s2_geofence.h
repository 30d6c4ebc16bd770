#pragma once

#include <string>
#include <string_view>

#include "diagnostics/tagged_logger.h"

namespace sitewalk {

// The cell geofence: turns a position into the token of its S2 cell and tells whether that cell
// is one of the recognised zones of StaticLocations::fixedPos2mt. Holds no state of its own.
class S2Geofence {
 public:
  static constexpr std::string_view kTAG = "S2Geofence";
  static inline LoggerRef mLogger = EngineLogger();

  // Replaces mLogger by a new tagged logger and logs "Start".
  S2Geofence();

  // The token of the cell at `level` (0..30) that holds latitude `lat`, longitude `lon`
  // (degrees). "X" when either is NaN or infinite or `level` is out of range.
  static std::string CellIdFromCoord(double lat, double lon, int level);

  // CellIdFromCoord(lat, lon, level) when that token is one of fixedPos2mt, else NO_ZONE.
  std::string AmIinCellId(double lat, double lon, int level) const;
};

}  // namespace sitewalk
