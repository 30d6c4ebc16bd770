/*
 * Gets the track by parsing the GPX text of the walk; a failed build's message is passed on
 * unchanged.
 */
#include "route_builder/site_route.h"

namespace sitewalk {

Result<Track> SiteRoute(const SiteTable& table, std::string_view sourceName) {
  Result<std::string> gpx = SiteRouteGpx(table, sourceName);
  if (!gpx) return Result<Track>::Error(gpx.error());
  return ParseTrack(*gpx, sourceName);
}

}  // namespace sitewalk
