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
};

// One row per zone of every site, in the site table's order.
std::vector<ZoneCheck> CheckZones();

// The table that `sitewalk zones` prints.
std::string FormatZoneTable(const std::vector<ZoneCheck>& checks);

}  // namespace sitewalk
