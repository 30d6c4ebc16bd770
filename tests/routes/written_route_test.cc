/*
 * Holds ReadWrittenRoute, which accepts only one fixed textual form of a track, to the results of
 * the general ParseTrack. One test runs both readers over each built-in walk and over a walk
 * generated from the built-in site table, and compares them point by point. The other feeds the
 * strict reader text outside its form and expects the exact error message.
 */
#include "tracks/written_route.h"

#include <gtest/gtest.h>

#include <string>

#include "placement/built_in_sites.h"
#include "placement/site_table.h"
#include "route_builder/site_route.h"
#include "routes/builtin_routes.h"

namespace sitewalk {
namespace {

void ExpectSamePoints(std::string_view gpx, std::string_view name) {
  SCOPED_TRACE(std::string(name));
  Result<Track> parsed = ParseTrack(gpx, name);
  Result<Track> written = ReadWrittenRoute(gpx, name);
  ASSERT_TRUE(parsed) << parsed.error();
  ASSERT_TRUE(written) << written.error();
  // The sizes have to match before the loop, which indexes both lists with one counter.
  ASSERT_EQ(written->points.size(), parsed->points.size());
  for (size_t i = 0; i < parsed->points.size(); ++i) {
    const TrackPoint& a = parsed->points[i];
    const TrackPoint& b = written->points[i];
    // Equality without a tolerance: both readers must turn the same decimal text into the same
    // value.
    ASSERT_EQ(b.latitude, a.latitude) << "point " << i;
    ASSERT_EQ(b.longitude, a.longitude) << "point " << i;
    ASSERT_EQ(b.elevation, a.elevation) << "point " << i;
    ASSERT_EQ(b.time, a.time) << "point " << i;
    ASSERT_EQ(b.line, a.line) << "point " << i;
  }
}

// The browser build reads these walks without the GPX reader: every value must come out the same.
TEST(WrittenRouteTest, ReadsTheBuiltInAndSiteWalksAsTheGpxReaderDoes) {
  for (std::string_view name : BuiltinRouteNames()) ExpectSamePoints(BuiltinRoute(name), name);
  Result<std::string> sites =
      SiteRouteGpx(*SiteTable::From(BuiltInSites()).value(), "sites.geojson");
  ASSERT_TRUE(sites) << sites.error();
  ExpectSamePoints(*sites, "sites.geojson");
}

TEST(WrittenRouteTest, RefusesPointsInAnotherForm) {
  struct Case {
    std::string_view gpx;
    std::string_view error;
  };
  constexpr Case kCases[] = {
      {"<gpx></gpx>", "walk.gpx: no track point"},
      {"<gpx>\n<trkpt lat=\"44.5\" lon=\"11.2\"><ele>95.0</ele></trkpt>\n</gpx>",
       "walk.gpx: line 2: a point not in the written form"},
      {"<trkpt lat=\"44,5\" lon=\"11.2\"><ele>95.0</ele><time>2026-05-16T09:00:00.000Z</time>"
       "</trkpt>\n",
       "walk.gpx: line 1: a value that does not read"},
  };
  for (const Case& c : kCases) {
    Result<Track> read = ReadWrittenRoute(c.gpx, "walk.gpx");
    ASSERT_FALSE(read) << c.gpx;
    EXPECT_EQ(read.error(), c.error);
  }
}

}  // namespace
}  // namespace sitewalk
