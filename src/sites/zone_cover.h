#pragma once

#include <string>
#include <vector>

namespace sitewalk {

// The largest zone radius a site may ask for, metres: about 1,500 cells.
inline constexpr double kMaxZoneRadiusMeters = 1000;

// The tokens of the zone-level cells that the circle of `radiusMeters` (0 to
// kMaxZoneRadiusMeters) around `lat`/`lon` (degrees, in range) touches: the cell of the point
// first, then the others in token order. A radius of 0 gives the cell of the point alone.
std::vector<std::string> ZoneCellsWithin(double lat, double lon, double radiusMeters);

}  // namespace sitewalk
