#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <GeographicLib/Geodesic.hpp>

#include "geofence/s2_geofence.h"
#include "geofence/static_locations.h"
#include "routes/builtin_routes.h"
#include "tracks/track.h"

namespace sitewalk {
namespace {

constexpr int kZoneLevel = 17;
constexpr double kFixRefreshSeconds = 2;  // how often the location service takes a new fix

struct RouteCase {
  std::string_view name;
  std::string_view title;
  bool town;  // the two test sites rather than the park's
};

constexpr RouteCase kRoutes[] = {
    {"park", "Park walk", false},
    {"town", "Town walk", true},
};

bool IsTownSite(std::string_view site) {
  return site == "testgo1" || site == "testgo2";
}

// Every site the walk must show, and all of their zones.
struct Expected {
  std::set<std::string_view> sites;
  std::set<std::string> zones;
};

Expected ExpectedFor(const RouteCase& route) {
  Expected expected;
  for (const SiteRecord& site : StaticLocations::kSites) {
    if (site.cell17 == StaticLocations::BuddhaCell17 || IsTownSite(site.name) != route.town) {
      continue;
    }
    expected.sites.insert(site.name);
    expected.zones.insert(std::string(site.cell17));
    if (!site.cell17Second.empty()) expected.zones.insert(std::string(site.cell17Second));
  }
  return expected;
}

std::string_view SiteOfZone(std::string_view zone) {
  for (const SiteRecord& site : StaticLocations::kSites) {
    if (site.cell17 == zone || site.cell17Second == zone) return site.name;
  }
  return "";
}

Track ParseBuiltin(const RouteCase& route) {
  Result<Track> track = ParseTrack(BuiltinRoute(route.name), route.name);
  EXPECT_TRUE(track.ok()) << track.error();
  return track.ok() ? track.value() : Track{};
}

// The geofence's answers at each refresh of the fix, `phase` seconds after the first point and then
// every kFixRefreshSeconds, with equal answers in a row merged: the zone and how many refreshes
// gave it. The fix is the latest point at or before the refresh, in single precision.
struct ZoneRun {
  std::string zone;
  int refreshes = 0;
};

std::vector<ZoneRun> ReplayRuns(const Track& track, double phase) {
  const S2Geofence geofence;
  std::vector<ZoneRun> runs;
  const double start = *track.points.front().time;
  const double end = *track.points.back().time;
  size_t latest = 0;
  for (double t = start + phase; t <= end; t += kFixRefreshSeconds) {
    while (latest + 1 < track.points.size() && *track.points[latest + 1].time <= t) ++latest;
    const float lat = static_cast<float>(track.points[latest].latitude);
    const float lon = static_cast<float>(track.points[latest].longitude);
    std::string zone = geofence.AmIinCellId(lat, lon, kZoneLevel);
    if (runs.empty() || runs.back().zone != zone) runs.push_back({std::move(zone), 0});
    ++runs.back().refreshes;
  }
  return runs;
}

TEST(BuiltinRouteTest, NamesEachWalkAndNothingElse) {
  const std::span<const std::string_view> names = BuiltinRouteNames();
  ASSERT_EQ(names.size(), std::size(kRoutes));
  for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(names[k], kRoutes[k].name);
  for (std::string_view other : {"", "Park", "park.gpx", "parks", "tow", "data/town.gpx"}) {
    EXPECT_EQ(BuiltinRoute(other), "") << other;
  }
}

// The embedding is redone whenever a file changes; a stale copy would replay an old walk.
TEST(BuiltinRouteTest, EmbedsTheDataFilesByteForByte) {
  for (const RouteCase& route : kRoutes) {
    SCOPED_TRACE(route.name);
    std::ifstream file(std::string(SITEWALK_DATA_DIR "/") + std::string(route.name) + ".gpx",
                       std::ios::binary);
    ASSERT_TRUE(file);
    const std::string content{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(BuiltinRoute(route.name), content);
  }
}

TEST(BuiltinRouteTest, IsATimedWalkWithAPointEveryFewSteps) {
  const GeographicLib::Geodesic& earth = GeographicLib::Geodesic::WGS84();
  for (const RouteCase& route : kRoutes) {
    SCOPED_TRACE(route.name);
    const Track track = ParseBuiltin(route);
    ASSERT_GE(track.points.size(), 2u);
    EXPECT_EQ(track.name, route.title);
    EXPECT_TRUE(track.warnings.empty());
    for (size_t k = 1; k < track.points.size(); ++k) {
      const TrackPoint& a = track.points[k - 1];
      const TrackPoint& b = track.points[k];
      ASSERT_TRUE(a.time && b.time && a.elevation && b.elevation) << "point " << k;
      double meters = 0;
      earth.Inverse(a.latitude, a.longitude, b.latitude, b.longitude, meters);
      EXPECT_LE(meters, 5) << "point " << k;
      // Coordinates to 1 cm and times to 1 ms leave the speed of a short step that uncertain.
      EXPECT_NEAR(meters / (*b.time - *a.time), 1.4, 0.02) << "point " << k;
    }
  }
}

// Whatever the phase of the location service's refreshes against the walk, each site's object is
// placed once: every zone of it is seen at two refreshes in a row or more, another site's zone
// never directly follows it, and the walk starts and ends outside every zone.
TEST(BuiltinRouteTest, ReplayFindsEverySiteOnceWithNoZoneBetweenSites) {
  for (const RouteCase& route : kRoutes) {
    const Track track = ParseBuiltin(route);
    ASSERT_FALSE(track.points.empty());
    const Expected expected = ExpectedFor(route);
    for (double phase : {0.0, 0.5, 1.0, 1.5}) {
      SCOPED_TRACE(testing::Message() << route.name << " phase " << phase);
      const std::vector<ZoneRun> runs = ReplayRuns(track, phase);
      ASSERT_FALSE(runs.empty());
      EXPECT_EQ(runs.front().zone, StaticLocations::NO_ZONE);
      EXPECT_EQ(runs.back().zone, StaticLocations::NO_ZONE);

      std::vector<std::string_view> visits;  // sites, in the order they are entered
      std::set<std::string> zonesFound;
      for (size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].zone == StaticLocations::NO_ZONE) continue;
        const std::string_view site = SiteOfZone(runs[k].zone);
        EXPECT_GE(runs[k].refreshes, 2) << runs[k].zone;
        zonesFound.insert(runs[k].zone);
        if (!visits.empty() && visits.back() == site) continue;
        if (k > 0) {
          EXPECT_EQ(runs[k - 1].zone, StaticLocations::NO_ZONE) << "before " << site;
        }
        visits.push_back(site);
      }
      EXPECT_EQ(std::set<std::string_view>(visits.begin(), visits.end()), expected.sites);
      EXPECT_EQ(visits.size(), expected.sites.size()) << "a site entered twice";
      EXPECT_EQ(zonesFound, expected.zones);
    }
  }
}

}  // namespace
}  // namespace sitewalk
