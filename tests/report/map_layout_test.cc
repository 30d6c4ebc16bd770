#include "report/map_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "site_table.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::set<std::string> SitesOf(const Report& report, const MapArea& area) {
  std::set<std::string> names;
  for (size_t i : area.sites) names.insert(report.sites[i].name);
  return names;
}

std::set<std::string> ZoneSitesOf(const Report& report, const MapArea& area) {
  std::set<std::string> names;
  for (size_t i : area.zones) names.insert(report.zones[i].site);
  return names;
}

const std::set<std::string> kParkSites = {
    "Arciere", "ScagliaPietra", "ScagliaPietra2", "PietreForate", "AlberoMuscoloso", "Medusa",
    "Chimera", "Chimera2",      "Chimera3",       "SpiritoFuoco", "SerpentePietra"};

TEST(LayOutMaps, TheParkGetsItsOwnMapAndTheFarOffTestSitesTheirs) {
  Report report = testing::SiteTableReport();
  std::vector<MapArea> maps = LayOutMaps(report);
  ASSERT_EQ(maps.size(), 3u);

  EXPECT_EQ(SitesOf(report, maps[0]), kParkSites);
  EXPECT_EQ(ZoneSitesOf(report, maps[0]), kParkSites);
  EXPECT_EQ(maps[0].zones.size(), 12u);  // PietreForate has two
  // The park is about a kilometre across; no kilometres of town stretch it.
  EXPECT_LT(maps[0].east - maps[0].west, 1300);
  EXPECT_LT(maps[0].north - maps[0].south, 1300);

  // testgo1's zone lies kilometres from both test sites' coordinates.
  EXPECT_EQ(SitesOf(report, maps[1]), (std::set<std::string>{"testgo1", "testgo2"}));
  EXPECT_EQ(ZoneSitesOf(report, maps[1]), (std::set<std::string>{"testgo2"}));
  EXPECT_THAT(maps[2].sites, IsEmpty());
  EXPECT_EQ(ZoneSitesOf(report, maps[2]), (std::set<std::string>{"testgo1"}));
  EXPECT_LT(maps[2].east - maps[2].west, 100) << "one cell";

  // The placeholder site and its zone "___" are on no map.
  for (const MapArea& map : maps) {
    EXPECT_EQ(SitesOf(report, map).count("Buddha"), 0u);
    EXPECT_EQ(ZoneSitesOf(report, map).count("Buddha"), 0u);
  }
}

TEST(LayOutMaps, AWalkJoinsWhatItPassesAndItsMapComesFirst) {
  Report report = testing::SiteTableReport();
  // From testgo1's zone to the test sites' coordinates, about 3.6 km.
  report.path = testing::StraightWalk(44.4827, 11.3752, 44.4874, 11.3300, 1500);
  report.placements.push_back({"testgo1", "477e2b3a1c", 30, 70, 44.4827, 11.3752});
  std::vector<MapArea> maps = LayOutMaps(report);
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(SitesOf(report, maps[0]), (std::set<std::string>{"testgo1", "testgo2"}));
  EXPECT_EQ(ZoneSitesOf(report, maps[0]), (std::set<std::string>{"testgo1", "testgo2"}));
  EXPECT_THAT(maps[0].placements, ElementsAre(0u));
  EXPECT_EQ(maps[0].pathPoints.size(), report.path.size());
  EXPECT_EQ(SitesOf(report, maps[1]), kParkSites);
}

TEST(LayOutMaps, AJumpInTheWalkSplitsItAcrossMaps) {
  Report report;
  // A gap in the recording: the walk goes on 8 km away.
  std::vector<ReportPoint> here = testing::StraightWalk(44.50, 11.28, 44.501, 11.281, 20);
  std::vector<ReportPoint> there = testing::StraightWalk(44.50, 11.38, 44.501, 11.381, 10);
  report.path = here;
  report.path.insert(report.path.end(), there.begin(), there.end());
  std::vector<MapArea> maps = LayOutMaps(report);
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].pathPoints.size(), 20u);
  EXPECT_EQ(maps[0].pathPoints.front(), 0u);
  EXPECT_EQ(maps[1].pathPoints.size(), 10u);
  EXPECT_EQ(maps[1].pathPoints.front(), 20u);
}

TEST(LayOutMaps, NothingToDrawGivesNoMap) {
  Report report;
  report.sites.push_back({"Buddha", 0, 0});
  report.zones.push_back({"Buddha", "___", false, 0});
  report.zones.push_back({"Buddha", "X", false, 0});
  EXPECT_THAT(LayOutMaps(report), IsEmpty());
  EXPECT_THAT(LayOutMaps(Report{}), IsEmpty());
}

TEST(LocalProjection, GivesMetresEastAndNorthOfItsCentre) {
  LocalProjection projection(44.5, 11.28);
  Planar centre = projection.Forward(44.5, 11.28);
  EXPECT_DOUBLE_EQ(centre.x, 0);
  EXPECT_DOUBLE_EQ(centre.y, 0);
  // A thousandth of a degree is 111.2 m north and, at 44.5 degrees, 79.3 m east.
  Planar northEast = projection.Forward(44.501, 11.281);
  EXPECT_NEAR(northEast.y, 111.19, 0.01);
  EXPECT_NEAR(northEast.x, 79.30, 0.01);
}

}  // namespace
}  // namespace sitewalk
