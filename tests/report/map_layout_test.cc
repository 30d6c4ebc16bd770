/*
 * Checks how LayOutMaps divides a report's sites, zones, walk, fixes and placements among maps,
 * and how LocalProjection turns degrees into metres. A MapArea refers to the report's items by
 * index, so the helpers below turn the indices back into site names for comparison. The cases
 * cover far-off groups, a walk that joins or splits them, the antimeridian and coordinates that
 * are no place on Earth.
 */
#include "report/map_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "site_table.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Names go into a set, so the order of the indices does not matter and repeats fold into one.
std::set<std::string> SitesOf(const Report& report, const MapArea& area) {
  std::set<std::string> names;
  for (size_t i : area.sites) names.insert(report.sites[i].name);
  return names;
}

// A zone is named by its site, so a site with two zones shows once here; the number of zones needs
// a check of its own.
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
  // An assertion that stops the test, as the lines below index the maps.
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
  // A zone can have a map without its site, when the site's coordinates lie too far off.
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
  // The placement stands at the walk's first point and so belongs on the walk's map.
  report.placements.push_back({"testgo1", "477e2b3a1c", 30, 70, 44.4827, 11.3752});
  std::vector<MapArea> maps = LayOutMaps(report);
  // One map fewer than without the walk, which bridges the two test areas.
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(SitesOf(report, maps[0]), (std::set<std::string>{"testgo1", "testgo2"}));
  EXPECT_EQ(ZoneSitesOf(report, maps[0]), (std::set<std::string>{"testgo1", "testgo2"}));
  EXPECT_THAT(maps[0].placements, ElementsAre(0u));
  EXPECT_EQ(maps[0].pathPoints.size(), report.path.size());
  // The park, first when there is no walk, now comes second.
  EXPECT_EQ(SitesOf(report, maps[1]), kParkSites);
}

TEST(LayOutMaps, AJumpInTheWalkSplitsItAcrossMaps) {
  Report report;
  // A gap in the recording: the walk goes on 8 km away.
  std::vector<ReportPoint> here = testing::StraightWalk(44.50, 11.28, 44.501, 11.281, 20);
  std::vector<ReportPoint> there = testing::StraightWalk(44.50, 11.38, 44.501, 11.381, 10);
  report.path = here;
  // The joined path holds points 0 to 19 here and 20 to 29 there.
  report.path.insert(report.path.end(), there.begin(), there.end());
  std::vector<MapArea> maps = LayOutMaps(report);
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].pathPoints.size(), 20u);
  EXPECT_EQ(maps[0].pathPoints.front(), 0u);
  EXPECT_EQ(maps[1].pathPoints.size(), 10u);
  // Indices count through the whole path, so the second map starts at 20, not at 0.
  EXPECT_EQ(maps[1].pathPoints.front(), 20u);
}

TEST(LayOutMaps, NothingToDrawGivesNoMap) {
  Report report;
  // Neither coordinates 0/0 nor the tokens "___" and "X" give anything to draw.
  report.sites.push_back({"Buddha", 0, 0});
  report.zones.push_back({"Buddha", "___", false, 0});
  report.zones.push_back({"Buddha", "X", false, 0});
  EXPECT_THAT(LayOutMaps(report), IsEmpty());
  EXPECT_THAT(LayOutMaps(Report{}), IsEmpty());
}

TEST(LayOutMaps, AWalkAcrossTheAntimeridianIsOneSmallMap) {
  Report report;
  // About 1.1 km eastwards across 180 degrees on the equator, and the same in Fiji.
  const std::pair<double, double> kWalks[] = {{0.0, 179.995}, {-16.5, 179.995}};
  for (const auto& [latitude, from] : kWalks) {
    SCOPED_TRACE(latitude);
    report.path = testing::StraightWalk(latitude, from, latitude, from + 0.01, 11);
    // The straight walk runs on to 180.005; points past 180 are rewritten as a recording would
    // hold them, so 180.005 becomes -179.995.
    for (ReportPoint& point : report.path) {
      if (point.longitude > 180) point.longitude -= 360;
    }
    report.placements = {{"Medusa", "477fd41034", 10, std::nullopt, latitude, -179.998}};
    std::vector<MapArea> maps = LayOutMaps(report);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].pathPoints.size(), 11u);
    EXPECT_THAT(maps[0].placements, ElementsAre(0u));
    // The centre may come out as 180 or -180, which are the same meridian.
    EXPECT_NEAR(std::fabs(maps[0].centreLongitude), 180, 1e-6);
    // The width is 0.01 degrees of longitude, 1112 m on the equator and about 1066 m at 16.5
    // degrees south. A layout that took the longitudes as plain numbers would stretch round the
    // globe.
    EXPECT_NEAR(maps[0].east - maps[0].west, 0.01 * 111195 * std::cos(latitude * M_PI / 180), 5);
    EXPECT_LT(maps[0].north - maps[0].south, 1);
  }
}

TEST(LayOutMaps, CoordinatesOffTheEarthAreOnNoMap) {
  // Besides NaN, infinities and huge numbers, the list has 500 and -180.5, finite but outside the
  // range of both latitude and longitude.
  const double kWild[] = {NAN, INFINITY, -INFINITY, 1.7e308, -1e300, 500, -180.5};
  for (double wild : kWild) {
    SCOPED_TRACE(wild);
    Report report;
    report.path = testing::StraightWalk(44.50, 11.28, 44.501, 11.281, 5);
    report.fixes = report.path;
    // The wild value stands once as latitude and once as longitude, each beside a sound partner,
    // so both checks are needed to drop the two fixes.
    report.fixes.push_back({10, wild, 11.28});
    report.fixes.push_back({12, 44.5, wild});
    report.placements = {{"Medusa", "477fd41034", 4, std::nullopt, wild, wild}};
    std::vector<MapArea> maps = LayOutMaps(report);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].pathPoints.size(), 5u);
    EXPECT_EQ(maps[0].fixPoints.size(), 5u);
    EXPECT_THAT(maps[0].placements, IsEmpty());
    // The five good points span 0.001 degrees, about 79 m; a wild one let in would show as a wider
    // map.
    EXPECT_LT(maps[0].east - maps[0].west, 100);
  }
  Report nothing;
  nothing.path = {{0, NAN, NAN}};
  EXPECT_THAT(LayOutMaps(nothing), IsEmpty());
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
  // Across the antimeridian the short way round.
  LocalProjection dateLine(0, 179.9995);
  // From 179.9995 to -179.9995 is 0.001 degrees eastwards, not 359.999 westwards.
  EXPECT_NEAR(dateLine.Forward(0, -179.9995).x, 111.19, 0.01);
  // -180 is the meridian of 180, so 179.999 lies just west of it and x is negative.
  EXPECT_NEAR(LocalProjection(0, -180).Forward(0, 179.999).x, -111.19, 0.01);
}

}  // namespace
}  // namespace sitewalk
