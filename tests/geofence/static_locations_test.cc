#include "geofence/static_locations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <vector>

#include "geofence/s2_cell_id.h"

namespace sitewalk {
namespace {

enum class Where { kInZone, kInEdgeNeighbour, kFarFromZone, kNoZone };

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

// Cells of one level that share an edge share exactly two vertices, computed identically.
int SharedVertices(S2CellId a, S2CellId b) {
  int shared = 0;
  for (int k = 0; k < 4; ++k) {
    for (int m = 0; m < 4; ++m) {
      const S2CellId::LatLon va = a.VertexLatLon(k);
      const S2CellId::LatLon vb = b.VertexLatLon(m);
      if (va.lat == vb.lat && va.lon == vb.lon) ++shared;
    }
  }
  return shared;
}

// The zone of a site is its table token, not the cell of its coordinates; this is where each
// site's coordinates fall relative to its zone.
TEST(StaticLocations, SiteCoordinatesRelativeToTheirZones) {
  struct Case {
    std::string_view site;
    Where where;
  };
  constexpr Case kCases[] = {
      {"testgo1", Where::kFarFromZone},
      {"testgo2", Where::kInZone},
      {"Arciere", Where::kInZone},
      {"ScagliaPietra", Where::kInEdgeNeighbour},
      {"ScagliaPietra2", Where::kInZone},
      {"PietreForate", Where::kInZone},
      {"AlberoMuscoloso", Where::kInZone},
      {"Medusa", Where::kInZone},
      {"Chimera", Where::kInZone},
      {"Chimera2", Where::kInZone},
      {"Chimera3", Where::kInZone},
      {"SpiritoFuoco", Where::kInZone},
      {"SerpentePietra", Where::kInEdgeNeighbour},
      {"Buddha", Where::kNoZone},
  };
  ASSERT_EQ(std::size(kCases), StaticLocations::kSites.size());
  for (size_t n = 0; n < std::size(kCases); ++n) {
    const Case& c = kCases[n];
    const SiteRecord& site = StaticLocations::kSites[n];
    SCOPED_TRACE(c.site);
    ASSERT_EQ(site.name, c.site);
    const S2CellId own = S2CellId::FromLatLngDegrees(site.lat, site.lon).parent(17);
    const S2CellId zone = S2CellId::FromToken(site.cell17);
    switch (c.where) {
      case Where::kInZone:
        EXPECT_EQ(own, zone);
        break;
      case Where::kInEdgeNeighbour:
        EXPECT_NE(own, zone);
        EXPECT_EQ(SharedVertices(own, zone), 2);
        break;
      case Where::kFarFromZone: {
        const S2CellId::LatLon centre = zone.CenterLatLon();
        EXPECT_NEAR(DistanceMetres(site.lat, site.lon, centre.lat, centre.lon), 3600, 100);
        break;
      }
      case Where::kNoZone:
        EXPECT_FALSE(zone.is_valid());
        break;
    }
  }
}

TEST(StaticLocations, ZoneTokensAreTheLevel17CellsOfTheTableInTheWalksOrder) {
  constexpr std::string_view kExpected[] = {"477e2b3a1c", "477fd4ee04", "477fd4191c", "477fd4109c",
                                            "477fd4104c", "477fd4177c", "477fd42194", "477fd41034",
                                            "477fd421dc", "477fd41f4c", "___",        "477fd4199c",
                                            "477fd4103c", "477fd4198c", "477fd419c4"};
  ASSERT_TRUE(std::equal(std::begin(kExpected), std::end(kExpected),
                         StaticLocations::fixedPos2mt.begin(), StaticLocations::fixedPos2mt.end()));

  std::vector<std::string_view> tableZones;
  for (const SiteRecord& site : StaticLocations::kSites) {
    tableZones.push_back(site.cell17);
    if (!site.cell17Second.empty()) tableZones.push_back(site.cell17Second);
  }
  std::vector<std::string_view> listed(StaticLocations::fixedPos2mt.begin(),
                                       StaticLocations::fixedPos2mt.end());
  std::sort(tableZones.begin(), tableZones.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(tableZones, listed);

  for (std::string_view token : StaticLocations::fixedPos2mt) {
    if (token == StaticLocations::BuddhaCell17) continue;
    SCOPED_TRACE(token);
    const S2CellId zone = S2CellId::FromToken(token);
    EXPECT_EQ(zone.level(), 17);
    EXPECT_EQ(zone.ToToken(), token);
    EXPECT_NE(token, StaticLocations::NO_ZONE);
  }
  for (const SiteRecord& site : StaticLocations::kSites) {
    if (site.cell18 == StaticLocations::BuddhaCell18) continue;
    SCOPED_TRACE(site.name);
    EXPECT_EQ(S2CellId::FromToken(site.cell18).level(), 18);
  }
}

TEST(StaticLocations, NamedConstantsKeepTheirDeclaredTypesAndValues) {
  static_assert(std::is_same_v<decltype(StaticLocations::ArciereLat), const float>);
  static_assert(std::is_same_v<decltype(StaticLocations::ArciereDist), const int>);
  static_assert(std::is_same_v<decltype(StaticLocations::ArciereAlt), const float>);
  static_assert(std::is_same_v<decltype(StaticLocations::BuddhaAlt), const int>);
  static_assert(std::is_same_v<decltype(StaticLocations::ArciereFront), const bool>);
  EXPECT_EQ(static_cast<double>(StaticLocations::testgo1Lat), 44.48737716674805);
  EXPECT_EQ(StaticLocations::ArciereCell17, "477fd4191c");
  EXPECT_EQ(StaticLocations::PietreForateCell17_2, "477fd419c4");
  EXPECT_EQ(StaticLocations::ChimeraAlt, -2.0f);
  EXPECT_EQ(StaticLocations::BuddhaAlt, 5);
  EXPECT_FALSE(StaticLocations::kSites[0].front.has_value());
  EXPECT_FALSE(StaticLocations::PietreForateFront);
  EXPECT_EQ(StaticLocations::NO_ZONE, "XXXXXXXXXX");
}

}  // namespace
}  // namespace sitewalk
