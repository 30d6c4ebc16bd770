/*
 * Finds the GPX text for a route name, written from the site table in use or taken from the
 * built-in routes, and has the same reader turn either into a track.
 */
#include "preview/preview_walk.h"

#include <string>

#include "placement/site_table.h"
#include "route_builder/site_route.h"
#include "routes/builtin_routes.h"
#include "tracks/written_route.h"

namespace sitewalk {

Result<Track> PreviewTrack(std::string_view route, std::string_view siteFileName) {
  // Tested first, so a built-in route of this name could not be reached.
  if (route == kSiteFileRoute) {
    const std::shared_ptr<const SiteTable>& table = SiteTableInUse();
    if (!table) return Result<Track>::Error("route sites: the page has no site file");
    Result<std::string> gpx = SiteRouteGpx(*table, siteFileName);
    if (!gpx) return Result<Track>::Error(gpx.error());
    return ReadWrittenRoute(*gpx, siteFileName);
  }
  const std::string_view gpx = BuiltinRoute(route);
  if (gpx.empty()) return Result<Track>::Error("route " + std::string(route) + ": not a route");
  return ReadWrittenRoute(gpx, std::string(route) + ".gpx");
}

}  // namespace sitewalk
