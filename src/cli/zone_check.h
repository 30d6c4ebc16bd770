#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sitewalk {

// What the site table promises against what the cells say, per zone of a site.
struct ZoneCheck {
  std::string_view site;
  float latitude;
  float longitude;
  std::string_view zone;   // level-17 token
  bool enterable;          // false for a zone no position produces
  bool coordinatesInside;  // the site's coordinates lie in this zone
  double distanceMeters;   // from the coordinates to the zone's nearest edge; 0 inside
  std::string_view declaredCell18;
  std::string cell18OfCoordinates;
  // The site's coordinates lie in one of its zones: a zone of several cells is sound when one of
  // them holds the coordinates, and the others lie around it.
  bool siteInside = false;
};

// One row per declared zone of every site of the table in use (SiteTableInUse), in the order its
// source declares them. The rows view that table.
std::vector<ZoneCheck> CheckZones();

// A site of the table in use, where it stands.
struct SitePoint {
  std::string_view name;
  float latitude;
  float longitude;
};

// The sites of the table CheckZones reads, in its order.
std::vector<SitePoint> SitesInUse();

// The table that `sitewalk zones` prints.
std::string FormatZoneTable(const std::vector<ZoneCheck>& checks);

}  // namespace sitewalk
