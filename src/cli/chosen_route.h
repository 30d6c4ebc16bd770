#pragma once

#include <optional>
#include <string>

#include "platform/result.h"
#include "tracks/track.h"

namespace sitewalk {

// The route of a command given neither a route, a recorded walk nor a site file.
inline constexpr const char* kDefaultRoute = "park";

// The walk of a command given no recorded one: the built-in route `route` names, else, with a
// site file (the table in use, read from `sitesFile`), the walk made from its zones, else
// kDefaultRoute. The error is one line: an unknown route, or a site file no walk can be made from.
Result<Track> ChosenRoute(const std::optional<std::string>& route,
                          const std::optional<std::string>& sitesFile);

}  // namespace sitewalk
