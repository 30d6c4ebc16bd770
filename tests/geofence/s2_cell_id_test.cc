/*
 * Holds S2CellId to the reference S2 library bit for bit. Generator functions build lists of
 * positions, many of them where rounding or a tie decides the cell, and the oracle tests run these
 * through both implementations and compare ids, parents, centres and vertices. Token parsing,
 * levels and invalid input are checked with random ids and fixed tables. Generators that need cell
 * corners ask the reference for them, so the test points do not depend on the class under test.
 * The random ones draw from the caller's engine, so the order of calls decides the points.
 */
#include "geofence/s2_cell_id.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geofence/static_locations.h"
#include "reference_s2.h"

namespace sitewalk {
namespace {

using LatLon = S2CellId::LatLon;

constexpr double kRadiansToDegrees = 180 / std::numbers::pi;

// Positions are single precision in the app and widened to double on the way to the geofence.
LatLon FromFloats(float lat, float lon) {
  return {lat, lon};
}

// Moves to the neighbouring representable float once per step, up for positive steps and down for
// negative; zero steps return the value unchanged. Just below 90 the spacing is 2^-17, so
// StepFloat(90, -1) is about 89.9999924.
float StepFloat(float value, int steps) {
  const float toward =
      steps < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  for (int k = 0; k < std::abs(steps); ++k) value = std::nextafter(value, toward);
  return value;
}

// Equal areas of a sphere cover equal ranges of the sine of latitude, so the sine is drawn evenly
// and turned into an angle. A draw of 0.5 gives 30 degrees, and a quarter of the points fall north
// of that. Drawing the latitude itself would crowd the poles.
std::vector<LatLon> UniformOverSphere(std::mt19937_64& rng, int count) {
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_real_distribution<float> lon(-180, 180);
  std::vector<LatLon> points;
  for (int n = 0; n < count; ++n) {
    points.push_back(
        FromFloats(static_cast<float>(std::asin(unit(rng)) * kRadiansToDegrees), lon(rng)));
  }
  return points;
}

// The offset of 0.01 degrees is about 1.1 km of latitude. The sum is made in single precision, so
// the points fall on values a float position can hold.
std::vector<LatLon> AroundSites(std::mt19937_64& rng, int perSite) {
  std::uniform_real_distribution<float> offset(-0.01f, 0.01f);
  std::vector<LatLon> points;
  for (const SiteRecord& site : StaticLocations::kSites) {
    for (int n = 0; n < perSite; ++n) {
      points.push_back(FromFloats(site.lat + offset(rng), site.lon + offset(rng)));
    }
  }
  return points;
}

// Points on the twelve cube edges, where two coordinates tie in magnitude and the face changes,
// and on the eight cube corners, each stepped a few floats either way in both angles.
std::vector<LatLon> CubeEdgesAndCorners() {
  std::vector<LatLon> points;
  // Takes a point on the cube's surface and keeps only its direction, so no scaling to unit length
  // is needed. A reach of 2 adds 5 x 5 = 25 positions and a reach of 8 adds 17 x 17 = 289.
  auto addNudged = [&points](double x, double y, double z, int reach) {
    const auto lat = static_cast<float>(std::atan2(z, std::hypot(x, y)) * kRadiansToDegrees);
    const auto lon = static_cast<float>(std::atan2(y, x) * kRadiansToDegrees);
    for (int dLat = -reach; dLat <= reach; ++dLat) {
      for (int dLon = -reach; dLon <= reach; ++dLon) {
        points.push_back(FromFloats(StepFloat(lat, dLat), StepFloat(lon, dLon)));
      }
    }
  };
  // One coordinate runs along the edge while the other two stay at +-1: 3 axes times 4 sign pairs
  // make the 12 edges. The running coordinate goes from -0.96 to 0.96 in steps of 0.04 and so
  // stops short of the corners.
  for (int free = 0; free < 3; ++free) {
    for (double signA : {-1.0, 1.0}) {
      for (double signB : {-1.0, 1.0}) {
        for (int n = 0; n <= 48; ++n) {
          double p[3];
          p[free] = -0.96 + 0.04 * n;
          p[(free + 1) % 3] = signA;
          p[(free + 2) % 3] = signB;
          addNudged(p[0], p[1], p[2], 2);
        }
        for (double signC : {-1.0, 1.0}) {
          // The three signs alone name a corner, so adding them for each axis would repeat the
          // eight corners three times.
          if (free == 0) addNudged(signA, signB, signC, 8);
        }
      }
    }
  }
  return points;
}

std::vector<LatLon> PolesAntimeridianAndAxes() {
  std::vector<LatLon> points;
  for (float pole : {90.0f, -90.0f}) {
    for (int steps = 0; steps <= 12; ++steps) {
      // Steps go from the pole towards the equator, so latitudes stay within +-90. At the pole
      // itself the longitudes name one point on the sphere, but their computed coordinates can
      // still differ by rounding.
      const float lat = StepFloat(pole, pole > 0 ? -steps : steps);
      for (int k = -36; k <= 36; ++k) points.push_back(FromFloats(lat, 5.0f * k));
      points.push_back(FromFloats(lat, 11.285f));
    }
  }
  for (float meridian : {180.0f, -180.0f}) {
    for (int steps = 0; steps <= 6; ++steps) {
      const float lon = StepFloat(meridian, meridian > 0 ? -steps : steps);
      for (int k = -89; k <= 89; ++k) points.push_back(FromFloats(1.0f * k, lon));
      points.push_back(FromFloats(44.5f, lon));
    }
  }
  // 35.26439 degrees is the latitude of the cube corners, atan(1/sqrt(2)); with longitude 45 the
  // three coordinates nearly tie. Negative zero equals zero in comparisons but keeps its sign
  // through the trigonometry, so it is tried separately.
  for (float lat : {0.0f, -0.0f, 35.26439f, -35.26439f, 45.0f, -45.0f, 90.0f, -90.0f}) {
    for (float lon :
         {0.0f, -0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f, -180.0f}) {
      points.push_back(FromFloats(lat, lon));
    }
  }
  return points;
}

// Finite angles beyond +-90 / +-180 name the point on the sphere at those angles.
std::vector<LatLon> BeyondTheUsualRange(std::mt19937_64& rng) {
  std::uniform_real_distribution<float> wide(-1000, 1000);
  std::vector<LatLon> points;
  for (int n = 0; n < 5000; ++n) points.push_back(FromFloats(wide(rng), wide(rng)));
  constexpr double kMaxDouble = std::numeric_limits<double>::max();
  constexpr double kMaxFloat = std::numeric_limits<float>::max();
  // The first row passes over the pole: latitude 90.5 at longitude 10 is the point at 89.5, -170.
  // The huge values test how the angles are reduced, and the last row uses the smallest steps away
  // from zero.
  const std::vector<LatLon> rows = {
      {90.5, 10},
      {-200, 400},
      {44.50473 + 360, 11.290804 - 720},
      {1e30, 1e30},
      {kMaxFloat, -kMaxFloat},
      {kMaxDouble, -kMaxDouble},
      {-kMaxDouble, 1e300},
      {std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min()},
  };
  points.insert(points.end(), rows.begin(), rows.end());
  return points;
}

// The double counterpart of StepFloat. Near 45 degrees one step is 2^-47, about 7e-15 degrees.
double StepDouble(double value, int steps) {
  const double toward = steps < 0 ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
  for (int k = 0; k < std::abs(steps); ++k) value = std::nextafter(value, toward);
  return value;
}

// Positions where two coordinates of the point tie exactly in magnitude, so that only the tie
// rule picks the face: found by walking a few doubles across each kind of face boundary and
// keeping the positions whose computed coordinates tie.
std::vector<LatLon> ExactFaceTies() {
  constexpr double kToRadians = std::numbers::pi / 180;
  std::vector<LatLon> candidates;
  for (int steps = -3; steps <= 3; ++steps) {
    // On these four diagonals the sine and cosine of the longitude have equal size, so x and y tie
    // at any latitude. Rounding decides which neighbouring doubles tie exactly, hence the steps.
    for (double lon : {45.0, 135.0, -45.0, -135.0}) {
      for (int lat = -80; lat <= 80; lat += 2)
        candidates.push_back({1.0 * lat, StepDouble(lon, steps)});
    }
    for (int degrees = 1; degrees <= 89; degrees += 2) {
      for (double lon : {1.0 * degrees, -1.0 * degrees, 180.0 - degrees, degrees - 180.0}) {
        // With y = sin(lon)cos(lat) and z = sin(lat), the two tie in size where tan(lat) =
        // |sin(lon)|; for x and z the cosine takes the sine's place. At longitude 1 this gives
        // latitudes of about 1 and 45 degrees.
        const double yzLat = std::atan(std::fabs(std::sin(kToRadians * lon))) / kToRadians;
        const double xzLat = std::atan(std::fabs(std::cos(kToRadians * lon))) / kToRadians;
        for (double lat : {yzLat, -yzLat, xzLat, -xzLat}) {
          candidates.push_back({StepDouble(lat, steps), lon});
        }
      }
    }
  }
  std::vector<LatLon> points;
  for (const LatLon& p : candidates) {
    const double cosPhi = std::cos(kToRadians * p.lat);
    const double x = std::fabs(std::cos(kToRadians * p.lon) * cosPhi);
    const double y = std::fabs(std::sin(kToRadians * p.lon) * cosPhi);
    const double z = std::fabs(std::sin(kToRadians * p.lat));
    // Exact comparison is the point here: a tolerance would let in positions that the tie rule
    // does not decide. Ties between the two smaller coordinates are kept as well, though they do
    // not choose the face.
    if (x == y || y == z || x == z) points.push_back(p);
  }
  return points;
}

// Points at and around the edges of the level-17 cells at and around the sites: the cell of each
// site's coordinates, its zone, and their edge neighbours. Some lie within 1e-7 degrees of an
// edge, tried as doubles and rounded to float; others are the corners of the leaf cells on an
// edge, which lie on the edge to the last bit, stepped a double or so either way.
std::vector<LatLon> NearLevel17Edges(std::mt19937_64& rng) {
  std::vector<uint64_t> cells;
  for (const SiteRecord& site : StaticLocations::kSites) {
    // A site with latitude 0 is skipped whole, so its zone adds no cells either.
    if (site.lat == 0) continue;
    const uint64_t own = reference::Parent(reference::LeafId(site.lat, site.lon), 17);
    const uint64_t zone = reference::FromToken(site.cell17);
    // Each site gives two cells with four neighbours each, ten in all. Where the site's own cell
    // is also its zone the same cells come twice, which only repeats points.
    for (uint64_t cell : {own, zone}) {
      cells.push_back(cell);
      for (uint64_t neighbor : reference::EdgeNeighbors(cell)) cells.push_back(neighbor);
    }
  }
  std::uniform_real_distribution<double> along(0, 1);
  std::vector<LatLon> points;
  for (uint64_t cell : cells) {
    for (int k = 0; k < 4; ++k) {
      const LatLon from = reference::Vertex(cell, k);
      const LatLon to = reference::Vertex(cell, (k + 1) % 4);
      const double dLat = to.lat - from.lat;
      const double dLon = to.lon - from.lon;
      const double length = std::hypot(dLat, dLon);
      for (int n = 0; n < 20; ++n) {
        const double f = along(rng);
        // (-dLon, dLat) / length is a unit vector at right angles to the edge in the plane of
        // degrees, so the offset is the distance from the line in degrees, to either side. The
        // largest, 1e-7, is about a centimetre of latitude.
        for (double offset : {-1e-7, -2e-8, -4e-9, 0.0, 4e-9, 2e-8, 1e-7}) {
          const LatLon p = {from.lat + f * dLat - offset * dLon / length,
                            from.lon + f * dLon + offset * dLat / length};
          points.push_back(p);
          // Near latitude 44.5 floats lie 2^-18, about 4e-6 degrees, apart. That is far more than
          // the offsets, so the rounded copy can land on either side of the edge.
          points.push_back(FromFloats(static_cast<float>(p.lat), static_cast<float>(p.lon)));
        }
        // Every fourth position gets the costlier treatment: 5 leaf cells per edge, each with 4
        // corners and 9 nudges, make 180 more points.
        if (n % 4 != 0) continue;
        const uint64_t leaf = reference::LeafId(from.lat + f * dLat, from.lon + f * dLon);
        for (int corner = 0; corner < 4; ++corner) {
          const LatLon v = reference::Vertex(leaf, corner);
          for (int dLatSteps = -1; dLatSteps <= 1; ++dLatSteps) {
            for (int dLonSteps = -1; dLonSteps <= 1; ++dLonSteps) {
              points.push_back({StepDouble(v.lat, dLatSteps), StepDouble(v.lon, dLonSteps)});
            }
          }
        }
      }
    }
  }
  return points;
}

// The corners of leaf cells all over the sphere, stepped a double either way: positions whose
// cell coordinates sit within a few units in the last place of a cell boundary, where any
// difference in rounding on the way shows.
std::vector<LatLon> CornersOfLeafCells(std::mt19937_64& rng) {
  std::vector<LatLon> points;
  // 5000 leaf cells with 4 corners and 9 nudged positions each make 180000 points.
  for (const LatLon& p : UniformOverSphere(rng, 5000)) {
    const uint64_t leaf = reference::LeafId(p.lat, p.lon);
    for (int corner = 0; corner < 4; ++corner) {
      const LatLon v = reference::Vertex(leaf, corner);
      for (int dLatSteps = -1; dLatSteps <= 1; ++dLatSteps) {
        for (int dLonSteps = -1; dLonSteps <= 1; ++dLonSteps) {
          points.push_back({StepDouble(v.lat, dLatSteps), StepDouble(v.lon, dLonSteps)});
        }
      }
    }
  }
  return points;
}

struct PointSet {
  const char* name;
  std::vector<LatLon> points;
};

TEST(S2CellIdOracle, CellsOfPositionsMatchTheReferenceAtEveryLevel) {
  std::mt19937_64 rng(20240517);
  // A braced list is evaluated from left to right, so the fixed seed gives these sets the same
  // share of draws on each run. Adding or moving a set that uses the engine changes the points of
  // those after it.
  const std::vector<PointSet> sets = {
      {"uniform over the sphere", UniformOverSphere(rng, 100000)},
      {"around the sites", AroundSites(rng, 4000)},
      {"cube edges and corners", CubeEdgesAndCorners()},
      {"exact face ties", ExactFaceTies()},
      {"poles, longitude 180, axes", PolesAntimeridianAndAxes()},
      {"beyond +-90 / +-180", BeyondTheUsualRange(rng)},
      {"near level-17 edges", NearLevel17Edges(rng)},
      {"corners of leaf cells", CornersOfLeafCells(rng)},
  };
  for (const PointSet& set : sets) {
    SCOPED_TRACE(set.name);
    ASSERT_FALSE(set.points.empty());
    int mismatches = 0;
    for (size_t n = 0; n < set.points.size(); ++n) {
      const LatLon& p = set.points[n];
      const S2CellId leaf = S2CellId::FromLatLngDegrees(p.lat, p.lon);
      const uint64_t expected = reference::LeafId(p.lat, p.lon);
      // The count goes up only when the ids differ, and just the first five of a set are printed.
      // The total is checked once at the end of the set.
      if (leaf.id() != expected && ++mismatches <= 5) {
        ADD_FAILURE() << "lat " << p.lat << " lon " << p.lon << ": " << leaf.ToToken()
                      << " != " << reference::Token(expected);
      }
      // The index runs through levels 0 to 30 in turn, so each point costs one level while the set
      // covers them all. The level is reached in two ways, as parent of the leaf and directly from
      // the position, and both must agree with the reference.
      const int level = static_cast<int>(n % 31);
      EXPECT_EQ(leaf.parent(level).ToToken(), reference::Token(reference::Parent(expected, level)));
      EXPECT_EQ(S2CellId::FromLatLngDegrees(p.lat, p.lon, level).ToToken(),
                reference::Token(reference::Parent(expected, level)));
      // Every eighth point is checked at all 31 levels. An ASSERT is used so that one wrong cell
      // ends the test instead of flooding the output.
      if (n % 8 == 0) {
        for (int l = 0; l <= S2CellId::kMaxLevel; ++l) {
          ASSERT_EQ(leaf.parent(l).id(), reference::Parent(expected, l)) << "level " << l;
          ASSERT_EQ(S2CellId::FromLatLngDegrees(p.lat, p.lon, l).id(),
                    reference::Parent(expected, l))
              << "level " << l << ", walked to that level only";
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << "of " << set.points.size() << " points";
  }
}

TEST(S2CellIdOracle, CentreAndVerticesMatchTheReference) {
  std::mt19937_64 rng(7);
  for (const LatLon& p : UniformOverSphere(rng, 20000)) {
    const S2CellId leaf = S2CellId::FromLatLngDegrees(p.lat, p.lon);
    // Centres and vertices are compared with no tolerance, at a random level from 0 to 30, so the
    // class must round exactly as the library does.
    const S2CellId cell = leaf.parent(static_cast<int>(rng() % 31));
    const LatLon center = cell.CenterLatLon();
    const LatLon expectedCenter = reference::Center(cell.id());
    ASSERT_EQ(center.lat, expectedCenter.lat) << cell.ToToken();
    ASSERT_EQ(center.lon, expectedCenter.lon) << cell.ToToken();
    for (int k = 0; k < 4; ++k) {
      const LatLon vertex = cell.VertexLatLon(k);
      const LatLon expectedVertex = reference::Vertex(cell.id(), k);
      ASSERT_EQ(vertex.lat, expectedVertex.lat) << cell.ToToken() << " vertex " << k;
      ASSERT_EQ(vertex.lon, expectedVertex.lon) << cell.ToToken() << " vertex " << k;
    }
  }
}

TEST(S2CellIdToken, RoundTripsAndMatchesTheReferenceForRandomIds) {
  std::mt19937_64 rng(99);
  for (int n = 0; n < 100000; ++n) {
    const uint64_t face = rng() % 6;
    const uint64_t pos = rng() & ((uint64_t{1} << 60) - 1);
    // A leaf id is 3 bits of face, 60 bits of position along the curve and a final 1. Face 2 with
    // position 0 gives 0x4000000000000001. Taking a parent then yields a valid cell at a random
    // level.
    const S2CellId cell =
        S2CellId((face << 61) | (pos << 1) | 1).parent(static_cast<int>(rng() % 31));
    const std::string token = cell.ToToken();
    ASSERT_EQ(token, reference::Token(cell.id()));
    ASSERT_EQ(S2CellId::FromToken(token), cell) << token;
    // Any 64-bit value, a cell or not, survives the round trip.
    const S2CellId any(rng() >> (rng() % 64));
    ASSERT_EQ(S2CellId::FromToken(any.ToToken()), any) << any.ToToken();
    ASSERT_EQ(any.ToToken(), reference::Token(any.id()));
  }
}

TEST(S2CellIdToken, ParsesTextAsTheReferenceDoes) {
  struct Case {
    const char* text;
    uint64_t id;
    bool valid;
  };
  // Digits fill the id from the top, so "5" is 5 followed by fifteen zeros. Parsing and validity
  // are separate: "2" and "c" are read as ids yet name no cell, while malformed text gives id 0.
  constexpr Case kCases[] = {
      {"477fd41034", 0x477fd41034000000, true},
      {"477FD41034", 0x477fd41034000000, true},
      {"477fd41034000000", 0x477fd41034000000, true},
      {"5", 0x5000000000000000, true},
      {"1", 0x1000000000000000, true},
      {"2", 0x2000000000000000, false},  // lowest bit at an odd place
      {"c", 0xc000000000000000, false},  // face 6
      {"X", 0, false},
      {"", 0, false},
      {"___", 0, false},
      {"477fd4103g", 0, false},
      {" 477fd41034", 0, false},
      {"477fd41034 ", 0, false},
      {"477fd410340000001", 0, false},  // 17 digits
      {"0000000000000000", 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const S2CellId cell = S2CellId::FromToken(c.text);
    EXPECT_EQ(cell.id(), c.id);
    EXPECT_EQ(cell.id(), reference::FromToken(c.text));
    EXPECT_EQ(cell.is_valid(), c.valid);
  }
}

TEST(S2CellId, LevelParentAndValidity) {
  const S2CellId medusa17 = S2CellId::FromToken("477fd41034");
  struct Case {
    const char* what;
    S2CellId cell;
    int level;
    const char* token;
  };
  // The lowest set bit gives the level: at bit b, which must be even, it is 30 - b/2. In
  // 477fd41034000000 that is bit 26, hence level 17; in 477fd41032000000 it is bit 25, so the id
  // is no cell. The level-0 parent keeps the face bits 010 and sets bit 60, which reads as 5.
  const Case kCases[] = {
      // The level-17 id ends in six zero digits, and exactly those are dropped.
      {"level-17 cell", medusa17, 17, "477fd41034"},
      {"its level-0 parent", medusa17.parent(0), 0, "5"},
      {"itself as parent", medusa17.parent(17), 17, "477fd41034"},
      {"a finer level than its own", medusa17.parent(18), -1, "X"},
      {"level 31", S2CellId::FromLatLngDegrees(44.5, 11.3).parent(31), -1, "X"},
      {"level -1", S2CellId::FromLatLngDegrees(44.5, 11.3).parent(-1), -1, "X"},
      {"a position at level 31", S2CellId::FromLatLngDegrees(44.5, 11.3, 31), -1, "X"},
      {"a position at level -1", S2CellId::FromLatLngDegrees(44.5, 11.3, -1), -1, "X"},
      {"parent of the invalid id", S2CellId().parent(0), -1, "X"},
      {"invalid id", S2CellId(), -1, "X"},
      {"face 6", S2CellId(0xd000000000000000), -1, "d"},
      {"lowest bit at an odd place", S2CellId(0x477fd41032000000), -1, "477fd41032"},
      {"leaf", S2CellId(0x477fd41034000001), 30, "477fd41034000001"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.cell.level(), c.level);
    // Level -1 stands for no cell, so level and validity must tell the same story in each row.
    EXPECT_EQ(c.cell.is_valid(), c.level >= 0);
    EXPECT_EQ(c.cell.ToToken(), c.token);
  }
}

TEST(S2CellId, VertexIndexIsTakenModuloFour) {
  const S2CellId cell = S2CellId::FromToken("477fd41034");
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(cell.VertexLatLon(k + 4).lat, cell.VertexLatLon(k).lat);
    EXPECT_EQ(cell.VertexLatLon(k + 4).lon, cell.VertexLatLon(k).lon);
  }
  // In C++ -1 % 4 is -1, so a plain remainder would not do for negative indices; -1 has to wrap
  // round to vertex 3.
  EXPECT_EQ(cell.VertexLatLon(-1).lat, cell.VertexLatLon(3).lat);
  EXPECT_EQ(cell.VertexLatLon(-1).lon, cell.VertexLatLon(3).lon);
}

TEST(S2CellId, NonFinitePositionsGiveTheInvalidId) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const LatLon kCases[] = {{kNaN, 11.29},  {44.5, kNaN}, {kNaN, kNaN},  {kInf, 11.29},
                           {-kInf, 11.29}, {44.5, kInf}, {44.5, -kInf}, {kInf, kNaN}};
  for (const LatLon& p : kCases) {
    SCOPED_TRACE(testing::Message() << p.lat << ", " << p.lon);
    const S2CellId cell = S2CellId::FromLatLngDegrees(p.lat, p.lon);
    EXPECT_EQ(cell, S2CellId());
    EXPECT_EQ(cell.ToToken(), "X");
    // NaN compares unequal to itself, so the coordinates of the invalid cell need isnan and not an
    // equality check.
    EXPECT_TRUE(std::isnan(cell.CenterLatLon().lat));
    EXPECT_TRUE(std::isnan(cell.VertexLatLon(0).lon));
  }
}

}  // namespace
}  // namespace sitewalk
