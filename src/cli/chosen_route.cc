/*
 * Turns the command's route choice into a track, from built-in GPX text or from the site table.
 */
#include "cli/chosen_route.h"

#include "cli/terminal_text.h"
#include "placement/site_table.h"
#include "route_builder/site_route.h"
#include "routes/builtin_routes.h"

namespace sitewalk {

Result<Track> ChosenRoute(const std::optional<std::string>& route,
                          const std::optional<std::string>& sitesFile) {
  if (!route && sitesFile) return SiteRoute(*SiteTableInUse(), *sitesFile);
  const std::string name = route.value_or(kDefaultRoute);
  std::string_view gpx = BuiltinRoute(name);
  // An unknown name shows up as empty text, caught here so that the error names the option instead
  // of a parse failure.
  if (gpx.empty()) {
    return Result<Track>::Error("--route: " + QuotedForTerminal(name) + " is not one of park|town");
  }
  return ParseTrack(gpx, name + ".gpx");
}

}  // namespace sitewalk
