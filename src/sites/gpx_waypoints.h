#pragma once

#include <string>
#include <vector>

#include "platform/result.h"

namespace sitewalk {

// A place marked in the field: a GPX <wpt> with its <name>.
struct Waypoint {
  std::string name;
  double lat = 0;  // degrees north
  double lon = 0;  // degrees east
};

// The named waypoints of the GPX file at `path`, in file order; waypoints without a name are
// skipped. Read in blocks, in bounded memory. A failure names the file and line: XML that does not
// parse, or a waypoint whose lat or lon is no decimal number in range.
Result<std::vector<Waypoint>> ReadGpxWaypoints(const std::string& path);

}  // namespace sitewalk
