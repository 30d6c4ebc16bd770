#include "geofence/static_locations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "geofence/s2_cell_id.h"
#include "geofence/s2_geofence.h"

namespace sitewalk {
namespace {

// Great-circle distance on a sphere of the Earth's mean radius, metres.
double DistanceMetres(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kToRadians = std::numbers::pi / 180;
  const double dLat = (lat2 - lat1) * kToRadians;
  const double dLon = (lon2 - lon1) * kToRadians;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * kToRadians) * std::cos(lat2 * kToRadians) * std::sin(dLon / 2) *
                       std::sin(dLon / 2);
  return 2 * 6371008.8 * std::asin(std::sqrt(h));
}

// Every zone of every site, in table order, with the site it belongs to.
struct Zone {
  const SiteRecord* site;
  std::string_view token;
};
std::vector<Zone> TableZones() {
  std::vector<Zone> zones;
  for (const SiteRecord& site : StaticLocations::kSites) {
    zones.push_back({&site, site.cell17});
    if (!site.cell17Second.empty()) zones.push_back({&site, site.cell17Second});
  }
  return zones;
}

// A visitor standing in a zone is in that site's zone: the token names a level-17 cell, the
// geofence finds it from a position inside, and it is none of the markers for "no zone". Only the
// site that is never shown has a zone no position produces.
TEST(StaticLocations, AVisitorInsideAZoneIsFoundInIt) {
  int neverEntered = 0;
  for (const Zone& zone : TableZones()) {
    SCOPED_TRACE(zone.site->name);
    const S2CellId cell = S2CellId::FromToken(zone.token);
    if (!cell.is_valid()) {
      ++neverEntered;
      EXPECT_EQ(zone.site->name, "Buddha");
      continue;
    }
    EXPECT_EQ(cell.level(), 17);
    const S2CellId::LatLon centre = cell.CenterLatLon();
    EXPECT_EQ(S2Geofence::CellIdFromCoord(centre.lat, centre.lon, 17), zone.token);
    EXPECT_NE(zone.token, StaticLocations::NO_ZONE);
  }
  EXPECT_EQ(neverEntered, 1);
}

// The walk's order of zones and the table cannot drift apart: each zone of the table is in the
// walk's list once, and no zone belongs to two sites.
TEST(StaticLocations, TheWalksZonesAreTheTablesEachOnce) {
  std::vector<std::string_view> table;
  for (const Zone& zone : TableZones()) table.push_back(zone.token);
  std::vector<std::string_view> walk(StaticLocations::fixedPos2mt.begin(),
                                     StaticLocations::fixedPos2mt.end());
  std::sort(table.begin(), table.end());
  std::sort(walk.begin(), walk.end());
  EXPECT_EQ(walk, table);
  EXPECT_EQ(std::adjacent_find(table.begin(), table.end()), table.end());
}

// A site's coordinates are where the visitor meets its object: each zone lies beside them, but
// that of the first test site, which the table puts kilometres from its coordinates.
TEST(StaticLocations, EachZoneLiesByItsSite) {
  for (const Zone& zone : TableZones()) {
    const S2CellId cell = S2CellId::FromToken(zone.token);
    if (!cell.is_valid()) continue;
    SCOPED_TRACE(zone.token);
    const S2CellId::LatLon centre = cell.CenterLatLon();
    const double away = DistanceMetres(zone.site->lat, zone.site->lon, centre.lat, centre.lon);
    if (zone.site->name == "testgo1") {
      EXPECT_GT(away, 3000);
    } else {
      EXPECT_LT(away, 150) << zone.site->name;
    }
  }
}

}  // namespace
}  // namespace sitewalk
