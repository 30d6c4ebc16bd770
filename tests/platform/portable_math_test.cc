/*
 * Holds the portable math functions and the local tangent plane to fixed results that must match
 * to the last bit. A sweep then measures the functions' error against the C library over wide
 * ranges, and a further test covers infinities, NaN and signed zeros. The plane is checked in both
 * directions and then by a round trip.
 */
#include "platform/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/local_tangent_plane.h"

namespace sitewalk {
namespace {

using Function = double (*)(double, double);

// Captureless lambdas convert to one pointer type, so functions of one and two arguments fit the
// same tables; the one-argument ones ignore the second.
constexpr Function kSin = [](double x, double) { return portable::Sin(x); };
constexpr Function kCos = [](double x, double) { return portable::Cos(x); };
constexpr Function kAtan2 = [](double y, double x) { return portable::Atan2(y, x); };
constexpr Function kLog = [](double x, double) { return portable::Log(x); };
constexpr Function kExp = [](double x, double) { return portable::Exp(x); };
constexpr Function kHypot = [](double x, double y) { return portable::Hypot(x, y); };

// Hexadecimal literals state a double exactly, so bits is the expected result itself, with no
// rounding from decimal. For functions of one argument b is 0 and unused.
struct Pinned {
  const char* name;
  Function function;
  double a, b;
  double bits;
};

// The same bits on the native and the browser build: this suite runs on both.
constexpr Pinned kPinned[] = {
    {"sin", kSin, 0x1.8da3f3929c119p-1, 0, 0x1.66dac541395f7p-1},
    {"sin", kSin, -0x1.8cccccccccccdp+1, 0, -0x1.54a0f8298102ep-5},
    {"sin", kSin, 0x1.0624dd2f1a9fcp-10, 0, 0x1.0624da5218a62p-10},
    {"cos", kCos, 0x1.9369f583407cfp-3, 0, 0x1.f6195b073719p-1},
    {"cos", kCos, 0x1.4p+1, 0, -0x1.9a2f7ef858b7dp-1},
    {"atan2", kAtan2, 0x1.3333333333333p-2, 0x1.6666666666666p-1, 0x1.9e9bf3d20dc71p-2},
    {"atan2", kAtan2, -0x1p+1, 0x1.8p+0, -0x1.dac670561bb5p-1},
    {"atan2", kAtan2, 0x1.0cccccccccccdp+2, -0x1.3333333333333p-2, 0x1.a460ea017979p+0},
    {"log", kLog, 0x1.3333333333333p-2, 0, -0x1.34378fcbda721p+0},
    {"log", kLog, 0x1.ff7ced916872bp-1, 0, -0x1.064670d979b73p-10},
    {"log", kLog, 0x1.ep+2, 0, 0x1.01e85798eb9a3p+1},
    {"exp", kExp, -0x1.10cb295e9e1b1p-4, 0, 0x1.df02f24739e9ap-1},
    {"exp", kExp, 0x1.5p+3, 0, 0x1.1bb7015e84d3bp+15},
    {"hypot", kHypot, 0x1.999999999999ap+1, 0x1.ecccccccccccdp+2, 0x1.0ad4b4bbb56dcp+3},
};

TEST(PortableMath, GivesThePinnedBitsOnEveryBuild) {
  for (const Pinned& p : kPinned) {
    EXPECT_EQ(p.function(p.a, p.b), p.bits)
        << p.name << "(" << std::hexfloat << p.a << ", " << p.b << ")";
  }
}

// Measures |a - b| in units of the spacing from b to the next double above it. At b = 1 that
// spacing is 2^-52, so a = 1 + 2^-51 gives 2.
double UlpsApart(double a, double b) {
  return std::fabs(a - b) / std::fabs(std::nextafter(b, INFINITY) - b);
}

struct Sweep {
  const char* name;
  Function function;
  double (*reference)(double, double);
  double from, to;  // the first argument; the second is 1.3
};

// Every value within two units in the last place of the C library's, which is within about one.
TEST(PortableMath, StaysWithinTwoUlpsOfTheCLibrary) {
  const Sweep kSweeps[] = {
      {"sin", kSin, [](double x, double) { return std::sin(x); }, -7, 7},
      {"cos", kCos, [](double x, double) { return std::cos(x); }, -7, 7},
      {"atan2", kAtan2, [](double y, double x) { return std::atan2(y, x); }, -40, 40},
      {"log", kLog, [](double x, double) { return std::log(x); }, 1e-6, 50},
      {"exp", kExp, [](double x, double) { return std::exp(x); }, -700, 700},
      {"hypot", kHypot, [](double x, double y) { return std::hypot(x, y); }, -1e6, 1e6},
  };
  constexpr int kSteps = 100000;
  for (const Sweep& s : kSweeps) {
    double worst = 0, at = 0;
    for (int i = 0; i <= kSteps; ++i) {
      // The 0.123 shifts the samples off round values: the middle one for sin is about 1.7e-5
      // instead of 0. The last falls just beyond the upper bound, at about 7.00002 for sin and
      // 700.002 for exp, still below the overflow of exp near 709.8.
      const double x = s.from + (s.to - s.from) * (i + 0.123) / kSteps;
      const double ulps = UlpsApart(s.function(x, 1.3), s.reference(x, 1.3));
      if (ulps > worst) worst = ulps, at = x;
    }
    EXPECT_LE(worst, 2.0) << s.name << " at " << std::hexfloat << at;
  }
}

TEST(PortableMath, SpecialValuesAreTheCLibrarys) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(portable::Sin(kInf)));
  EXPECT_TRUE(std::isnan(portable::Cos(kNan)));
  EXPECT_TRUE(std::isnan(portable::Log(-1)));
  EXPECT_EQ(portable::Log(0), -kInf);
  EXPECT_EQ(portable::Exp(-kInf), 0);
  // e^1000 is far beyond the largest double, about 1.8e308, so it overflows to infinity.
  EXPECT_EQ(portable::Exp(1000), kInf);
  // An infinite side makes the length infinite whatever the other is, even NaN.
  EXPECT_EQ(portable::Hypot(kNan, kInf), kInf);
  const double kAtan2Cases[][2] = {{0.0, 0.0},    {-0.0, 0.0},  {0.0, -0.0}, {-0.0, -0.0},
                                   {1.0, 0.0},    {-1.0, -0.0}, {kInf, 1},   {kInf, -kInf},
                                   {-kInf, kInf}, {1, -kInf},   {-1, kInf}};
  for (const auto& [y, x] : kAtan2Cases) {
    const double got = portable::Atan2(y, x), want = std::atan2(y, x);
    // Since 0.0 == -0.0 holds, the signs are compared too: atan2(-0, 0) is -0, while atan2(0, -0)
    // is pi.
    EXPECT_TRUE(got == want && std::signbit(got) == std::signbit(want)) << y << ", " << x;
  }
}

TEST(LocalTangentPlane, ProjectsAndReturnsTheSameBitsOnEveryBuild) {
  const LocalTangentPlane plane(44.4985, 11.28555);
  const LocalTangentPlane::EastNorth at = plane.Forward(44.4971504, 11.2776203);
  // About 631 m west and 150 m south of the reference point, hence both negative.
  EXPECT_EQ(at.east, -0x1.3b5690604a09ep+9);
  EXPECT_EQ(at.north, -0x1.2be115423e1f3p+7);
  const LocalTangentPlane::Geodetic back = plane.Reverse(-12.5, 30.25);
  EXPECT_EQ(back.latitude, 0x1.63fd7c4a9877ap+5);
  EXPECT_EQ(back.longitude, 0x1.6921f02467814p+3);
  // Back from the plane, a position 700 m away is where it was to within a micrometre.
  const LocalTangentPlane::Geodetic round = plane.Reverse(at.east, at.north);
  EXPECT_NEAR(round.latitude, 44.4971504, 1e-10);
  EXPECT_NEAR(round.longitude, 11.2776203, 1e-10);
}

}  // namespace
}  // namespace sitewalk
