/*
 * Compares the declared sites with their geofence zones and prints the result as a table.
 * CheckZones makes one check per pair of site and zone, then a second pass marks the sites that
 * lie in at least one of their zones. FormatZoneTable uses that mark to tell a zone around a site
 * from one that misses it.
 */
#include "cli/zone_check.h"

#include <fmt/format.h>
#include <GeographicLib/LocalCartesian.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "cli/terminal_text.h"
#include "geofence/s2_cell_id.h"
#include "geofence/s2_geofence.h"
#include "geofence/zone_level.h"
#include "placement/site_table.h"

namespace sitewalk {
namespace {

struct Planar {
  double x;
  double y;
};

// Projects p onto the line through a and b and clamps to the ends. From (0,0) to the segment
// (3,-4)-(3,4), t is 0.5 and the distance 3; to (3,4)-(3,8), t is -1, clamped to 0, and the
// distance 5. A segment of no length counts as the point a.
double SegmentDistance(Planar p, Planar a, Planar b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Metres from the point to the cell's boundary, in the tangent plane at the point; the cell edges
// are geodesics, so over a few hundred metres the straight lines between projected vertices are
// well within a centimetre of them.
double DistanceToCell(double latitude, double longitude, S2CellId cell) {
  // The origin is the point itself, so the distances below are measured from (0, 0), in metres.
  GeographicLib::LocalCartesian plane(latitude, longitude, 0);
  Planar vertices[4];
  for (int k = 0; k < 4; ++k) {
    S2CellId::LatLon vertex = cell.VertexLatLon(k);
    double z = 0;
    plane.Forward(vertex.lat, vertex.lon, 0, vertices[k].x, vertices[k].y, z);
  }
  double nearest = INFINITY;
  for (int k = 0; k < 4; ++k) {
    // The modulo closes the outline: the last edge runs from vertex 3 back to vertex 0.
    nearest = std::min(nearest, SegmentDistance({0, 0}, vertices[k], vertices[(k + 1) % 4]));
  }
  return nearest;
}

// A zone counts as enterable only if its token is a valid cell of exactly kZoneLevel, the level at
// which the coordinates are looked up.
ZoneCheck Check(SitePoint site, std::string_view declaredCell18, std::string_view zone) {
  double latitude = static_cast<double>(site.latitude);
  double longitude = static_cast<double>(site.longitude);
  S2CellId cell = S2CellId::FromToken(zone);
  ZoneCheck check{site.name,
                  site.latitude,
                  site.longitude,
                  zone,
                  cell.is_valid() && cell.level() == kZoneLevel,
                  false,
                  0,
                  declaredCell18,
                  S2Geofence::CellIdFromCoord(latitude, longitude, 18)};
  // For such a zone coordinatesInside stays false and the distance 0, so read `enterable` first.
  if (!check.enterable) return check;
  check.coordinatesInside = S2Geofence::CellIdFromCoord(latitude, longitude, kZoneLevel) == zone;
  // DistanceToCell measures to the boundary and would not give 0 for a point inside, so it is
  // asked only for points outside.
  if (!check.coordinatesInside) check.distanceMeters = DistanceToCell(latitude, longitude, cell);
  return check;
}

// Marks each check whose site's coordinates lie in one of the site's zones.
std::vector<ZoneCheck> WithSitesInside(std::vector<ZoneCheck> checks) {
  // Two passes are needed, because the zone that holds the site may come after the others in the
  // list. Sites are matched by name.
  std::unordered_set<std::string_view> inside;
  for (const ZoneCheck& check : checks) {
    if (check.coordinatesInside) inside.insert(check.site);
  }
  for (ZoneCheck& check : checks) check.siteInside = inside.count(check.site) > 0;
  return checks;
}

}  // namespace

// A site without zones gives no check here, though SitesInUse still lists it.
std::vector<ZoneCheck> CheckZones() {
  std::vector<ZoneCheck> checks;
  for (const DeclaredSite& site : SiteTableInUse()->declared()) {
    for (const std::string& zone : site.zones) {
      checks.push_back(Check({site.name, site.lat, site.lon}, site.cell18, zone));
    }
  }
  return WithSitesInside(std::move(checks));
}

std::vector<SitePoint> SitesInUse() {
  std::vector<SitePoint> sites;
  for (const DeclaredSite& site : SiteTableInUse()->declared()) {
    sites.push_back({site.name, site.lat, site.lon});
  }
  return sites;
}

std::string FormatZoneTable(const std::vector<ZoneCheck>& checks) {
  // The first pass settles the column layout, which the header and the rows must share.
  size_t nameWidth = 16;
  bool declared = false;
  for (const ZoneCheck& check : checks) {
    nameWidth = std::max(nameWidth, TerminalWidth(check.site));
    declared = declared || !check.declaredCell18.empty();
  }
  // A table whose sites declare no level-18 token shows only the one of their coordinates.
  std::string out = fmt::format(
      "{:<{}} {:>10} {:>10}  {:<10}  {:<24}  {}\n", "site", nameWidth, "latitude", "longitude",
      "zone", "coordinates",
      declared ? fmt::format("{:<10} {:<10}", "cell18", "of coords") : "cell18 of coords");
  for (const ZoneCheck& check : checks) {
    std::string where;
    if (!check.enterable) {
      where = "never entered";
    } else if (check.coordinatesInside) {
      where = "inside";
    } else if (check.siteInside) {
      where = fmt::format("around, {:.0f} m away", check.distanceMeters);
    } else {
      where = fmt::format("outside, {:.0f} m away", check.distanceMeters);
    }
    // "(differs)" appears only when a site declares a token and it is not the one of its
    // coordinates; a site without one gets a blank column.
    const std::string cells =
        declared ? fmt::format("{:<10} {:<10}{}", check.declaredCell18, check.cell18OfCoordinates,
                               check.declaredCell18.empty() ||
                                       check.declaredCell18 == check.cell18OfCoordinates
                                   ? ""
                                   : " (differs)")
                 : check.cell18OfCoordinates;
    // The coordinates become text first, in the shortest form that reads back as the same number,
    // and are then padded to the column.
    out += fmt::format("{:<{}} {:>10} {:>10}  {:<10}  {:<24}  {}\n", check.site, nameWidth,
                       fmt::format("{}", check.latitude), fmt::format("{}", check.longitude),
                       check.zone, where, cells);
  }
  return out;
}

}  // namespace sitewalk
