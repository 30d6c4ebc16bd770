/*
 * Tests ZoneCellsWithin from both sides: no sampled point of the circle may fall outside the
 * returned cells, and no returned cell may lie beyond the circle. Offset and the lambda local
 * convert between metres and degrees on a flat map, close enough at these radii.
 */
#include "sites/zone_cover.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "geofence/s2_cell_id.h"

namespace sitewalk {
namespace {

constexpr double kMetersPerDegree = 6371008.8 * std::numbers::pi / 180;

// The point `east`/`north` metres from `lat`/`lon`.
S2CellId::LatLon Offset(double lat, double lon, double east, double north) {
  // A degree of longitude shrinks with the cosine of the latitude. Going west from -179.9995 the
  // result passes -180 and is not wrapped here.
  return {lat + north / kMetersPerDegree,
          lon + east / (kMetersPerDegree * std::cos(lat * std::numbers::pi / 180))};
}

std::string CellAt(const S2CellId::LatLon& at) {
  return S2CellId::FromLatLngDegrees(at.lat, at.lon, 17).ToToken();
}

TEST(ZoneCover, TheCellsAreExactlyThoseTheCircleTouches) {
  const struct {
    double lat, lon, radius;
  } kCases[] = {{44.5, 11.28, 0},
                {44.5, 11.28, 40},
                {44.499367, 11.282365, 150},
                {-33.86, 151.2, 75},
                {64.1, -179.9995, 60}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon) + " " +
                 std::to_string(c.radius));
    const std::vector<std::string> cells = ZoneCellsWithin(c.lat, c.lon, c.radius);
    EXPECT_EQ(cells.front(), CellAt({c.lat, c.lon}));
    // Only the cells after the first are in order; the centre's cell is put in front.
    EXPECT_TRUE(std::is_sorted(cells.begin() + 1, cells.end()));
    // Every point of the disc, rim included, lies in a cell of the zone.
    for (double angle = 0; angle < 2 * std::numbers::pi; angle += 0.01) {
      // Steps are at least 1 m, which also ends the loop for radius 0 after the centre.
      for (double r = 0; r <= c.radius; r += std::max(1.0, c.radius / 20)) {
        const std::string cell =
            CellAt(Offset(c.lat, c.lon, r * std::cos(angle), r * std::sin(angle)));
        ASSERT_NE(std::find(cells.begin(), cells.end(), cell), cells.end()) << cell;
      }
    }
    // And no cell of the zone lies wholly beyond the circle: its nearest vertex or edge point is
    // within the radius.
    for (const std::string& token : cells) {
      const S2CellId cell = S2CellId::FromToken(token);
      const auto local = [&](const S2CellId::LatLon& at) {
        double dLon = at.lon - c.lon;
        // Brings a vertex across the 180th meridian back beside the centre: 359.9994 becomes
        // -0.0006.
        if (dLon > 180) dLon -= 360;
        if (dLon < -180) dLon += 360;
        return std::pair{dLon * kMetersPerDegree * std::cos(c.lat * std::numbers::pi / 180),
                         (at.lat - c.lat) * kMetersPerDegree};
      };
      double nearest = INFINITY;
      for (int k = 0; k < 4; ++k) {
        const auto [ax, ay] = local(cell.VertexLatLon(k));
        const auto [bx, by] = local(cell.VertexLatLon((k + 1) % 4));
        for (double t = 0; t <= 1; t += 0.001) {
          nearest = std::min(nearest, std::hypot(ax + t * (bx - ax), ay + t * (by - ay)));
        }
      }
      // The centre's cell is exempt: it holds the centre, though its edges may be farther off than
      // the radius, as with radius 0.
      if (token != cells.front()) {
        // The 0.1 m allows for the sampled edges and the flat map.
        EXPECT_LE(nearest, c.radius + 0.1) << token;
      }
    }
  }
}

}  // namespace
}  // namespace sitewalk
