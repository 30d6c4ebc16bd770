#pragma once

#include <string>

#include "geofence/s2_geofence.h"
#include "geofence/static_locations.h"
#include "report/report.h"

namespace sitewalk::testing {

// The compiled-in sites and their zones as a report holds them, without a walk.
inline Report SiteTableReport() {
  Report report;
  for (const SiteRecord& site : StaticLocations::kSites) {
    report.sites.push_back({std::string(site.name), site.lat, site.lon});
    for (std::string_view zone : {site.cell17, site.cell17Second}) {
      if (zone.empty()) continue;
      bool inside = S2Geofence::CellIdFromCoord(site.lat, site.lon, 17) == zone;
      report.zones.push_back(
          {std::string(site.name), std::string(zone), inside, inside ? 0.0 : 5.0});
    }
  }
  return report;
}

// A straight walk of `points` points, 2 s apart, from one position to another.
inline std::vector<ReportPoint> StraightWalk(double fromLat, double fromLon, double toLat,
                                             double toLon, int points) {
  std::vector<ReportPoint> walk;
  for (int i = 0; i < points; ++i) {
    double f = static_cast<double>(i) / (points - 1);
    walk.push_back({2.0 * i, fromLat + f * (toLat - fromLat), fromLon + f * (toLon - fromLon)});
  }
  return walk;
}

}  // namespace sitewalk::testing
