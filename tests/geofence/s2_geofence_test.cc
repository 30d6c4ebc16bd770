/*
 * Checks the geofence by its log, by a table of known positions and against a reference S2
 * implementation. For the last, a cloud of points is built from the zone table itself, every point
 * goes both to AmIinCellId and to the reference lookup, and the two answers must be the same
 * string. The random points come from a fixed seed, so a mismatch shows again on the next run.
 */
#include "geofence/s2_geofence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "geofence/s2_cell_id.h"
#include "geofence/static_locations.h"
#include "reference_s2.h"

namespace sitewalk {
namespace {

using SL = StaticLocations;

TEST(S2Geofence, EachConstructionLogsStartThroughANewTaggedLogger) {
  sitewalk::testing::LogCapture capture;
  // mLogger belongs to the class and not to an instance, so the test compares it before and after
  // each construction instead of expecting a particular value at the start.
  const LoggerRef before = S2Geofence::mLogger;
  const S2Geofence first;
  const LoggerRef afterFirst = S2Geofence::mLogger;
  const S2Geofence second;
  EXPECT_NE(afterFirst, before);
  EXPECT_NE(S2Geofence::mLogger, afterFirst);
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"S2Geofence: Start", "S2Geofence: Start"}));
}

TEST(S2Geofence, CellTokensAndZoneAnswersForKnownPositions) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::string noZone(SL::NO_ZONE);
  // token is what CellIdFromCoord gives and answer what AmIinCellId gives. They differ where the
  // cell is real but is not a zone: at level 18 Medusa's token is 477fd41031, which the zone table
  // lacks, so the answer is noZone.
  struct Case {
    const char* what;
    double lat;
    double lon;
    int level;
    std::string token;
    std::string answer;
  };
  // Levels outside 0 to 30 and coordinates that are not finite give the token "X". Going over the
  // pole works because 180 - lat flips the sign of the latitude's cosine and lon - 180 flips it
  // back, which leaves the same point.
  const Case kCases[] = {
      {"Medusa", SL::MedusaLat, SL::MedusaLon, 17, "477fd41034", "477fd41034"},
      {"Medusa, level 18", SL::MedusaLat, SL::MedusaLon, 18, "477fd41031", noZone},
      {"Medusa, level 0", SL::MedusaLat, SL::MedusaLon, 0, "5", noZone},
      {"Arciere", SL::ArciereLat, SL::ArciereLon, 17, "477fd4191c", "477fd4191c"},
      {"Arciere, level 18", SL::ArciereLat, SL::ArciereLon, 18, "477fd4191d", noZone},
      {"PietreForate", SL::PietreForateLat, SL::PietreForateLon, 17, "477fd4198c", "477fd4198c"},
      {"testgo2", SL::testgo2Lat, SL::testgo2Lon, 17, "477fd4ee04", "477fd4ee04"},
      // Coordinates outside their own zone.
      {"testgo1", SL::testgo1Lat, SL::testgo1Lon, 17, "477fd4ee74", noZone},
      {"ScagliaPietra", SL::ScagliaPietraLat, SL::ScagliaPietraLon, 17, "477fd41974", noZone},
      {"SerpentePietra", SL::SerpentePietraLat, SL::SerpentePietraLon, 17, "477fd421d4", noZone},
      {"0/0 is a position like any other", 0, 0, 17, "1000000004", noZone},
      // Angles beyond +-90 / +-180 name the same point on the sphere.
      {"Medusa, longitude + 360", SL::MedusaLat, SL::MedusaLon + 360.0, 17, "477fd41034",
       "477fd41034"},
      {"Medusa, over the pole", 180.0 - SL::MedusaLat, SL::MedusaLon - 180.0, 17, "477fd41034",
       "477fd41034"},
      {"level 31", SL::MedusaLat, SL::MedusaLon, 31, "X", noZone},
      {"level -1", SL::MedusaLat, SL::MedusaLon, -1, "X", noZone},
      {"NaN latitude", kNaN, SL::MedusaLon, 17, "X", noZone},
      {"NaN longitude", SL::MedusaLat, kNaN, 17, "X", noZone},
      {"infinite latitude", kInf, SL::MedusaLon, 17, "X", noZone},
      {"infinite longitude", SL::MedusaLat, -kInf, 17, "X", noZone},
  };
  const S2Geofence geofence;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(S2Geofence::CellIdFromCoord(c.lat, c.lon, c.level), c.token);
    EXPECT_EQ(geofence.AmIinCellId(c.lat, c.lon, c.level), c.answer);
  }
}

// The answer the definition gives: the reference library's level-17 token, looked up among the
// zone tokens.
std::string ReferenceAnswer(double lat, double lon) {
  // The reference starts from the leaf cell and climbs to its level-17 ancestor, the level of the
  // zone tokens, so the tokens can be compared as text.
  const std::string token = reference::Token(reference::Parent(reference::LeafId(lat, lon), 17));
  const auto& zones = SL::fixedPos2mt;
  const bool listed = std::find(zones.begin(), zones.end(), token) != zones.end();
  return listed ? token : std::string(SL::NO_ZONE);
}

// Positions over and around every zone, on a float grid, and right at the zone edges.
std::vector<S2CellId::LatLon> AroundTheZones() {
  std::vector<S2CellId::LatLon> points;
  for (std::string_view token : SL::fixedPos2mt) {
    const S2CellId zone = S2CellId::FromToken(token);
    // A table entry that names no cell has no outline to sample, so it adds no points.
    if (!zone.is_valid()) continue;
    // The box starts inside out, so the first corner sets all four bounds.
    double latMin = 90, latMax = -90, lonMin = 180, lonMax = -180;
    for (int k = 0; k < 4; ++k) {
      const S2CellId::LatLon from = zone.VertexLatLon(k);
      // The last edge asks for vertex 4, so the outline closes only if VertexLatLon counts modulo
      // 4.
      const S2CellId::LatLon to = zone.VertexLatLon(k + 1);
      latMin = std::min(latMin, from.lat);
      latMax = std::max(latMax, from.lat);
      lonMin = std::min(lonMin, from.lon);
      lonMax = std::max(lonMax, from.lon);
      for (int n = 0; n <= 50; ++n) {
        // The offset of 1e-7 degrees, about a centimetre of latitude, puts points just beside the
        // edge as well as on it, where a rounding difference would show first.
        for (double offset : {-1e-7, 0.0, 1e-7}) {
          const double lat = from.lat + (to.lat - from.lat) * n / 50 + offset;
          const double lon = from.lon + (to.lon - from.lon) * n / 50 - offset;
          points.push_back({lat, lon});
          // At latitude 44.5 neighbouring floats lie about 3.8e-6 degrees apart, some 40 cm, so
          // the rounded point can land on the other side of the edge.
          points.push_back({static_cast<float>(lat), static_cast<float>(lon)});
        }
      }
    }
    // With 30 percent added on each side the grid spans 1.6 times the zone's box, so it takes in
    // ground outside the zone too.
    const double latPad = (latMax - latMin) * 0.3;
    const double lonPad = (lonMax - lonMin) * 0.3;
    for (int a = 0; a <= 60; ++a) {
      for (int b = 0; b <= 60; ++b) {
        const double lat = latMin - latPad + (latMax - latMin + 2 * latPad) * a / 60;
        const double lon = lonMin - lonPad + (lonMax - lonMin + 2 * lonPad) * b / 60;
        points.push_back({static_cast<float>(lat), static_cast<float>(lon)});
      }
    }
  }
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<float> lat(44.48f, 44.52f);
  std::uniform_real_distribution<float> lon(11.26f, 11.34f);
  // A braced list is evaluated from left to right, so latitude is drawn before longitude and the
  // sequence stays fixed.
  for (int n = 0; n < 50000; ++n) points.push_back({lat(rng), lon(rng)});
  return points;
}

TEST(S2Geofence, AnswersAsTheReferenceTokenLookupAroundEveryZone) {
  const S2Geofence geofence;
  std::map<std::string, int> hits;
  int mismatches = 0;
  for (const S2CellId::LatLon& p : AroundTheZones()) {
    const std::string answer = geofence.AmIinCellId(p.lat, p.lon, 17);
    const std::string expected = ReferenceAnswer(p.lat, p.lon);
    // The counter moves only when the answers differ; the first five are printed and the rest just
    // counted, which keeps a broad failure readable.
    if (answer != expected && ++mismatches <= 5) {
      ADD_FAILURE() << "lat " << p.lat << " lon " << p.lon << ": " << answer << " != " << expected;
    }
    ++hits[answer];
    ASSERT_EQ(geofence.AmIinCellId(p.lat, p.lon, 18), SL::NO_ZONE);
  }
  EXPECT_EQ(mismatches, 0);
  // Agreement alone would also hold if no point ever fell in a zone, so each zone has to be hit.
  // The Buddha token must be skipped here: operator[] would insert it with a count of 0, and the
  // last check, that it is absent from the map, would fail.
  for (std::string_view token : SL::fixedPos2mt) {
    if (token != SL::BuddhaCell17) {
      EXPECT_GT(hits[std::string(token)], 0) << token;
    }
  }
  EXPECT_EQ(hits.count(std::string(SL::BuddhaCell17)), 0u);
}

}  // namespace
}  // namespace sitewalk
