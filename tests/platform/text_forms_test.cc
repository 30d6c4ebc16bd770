/*
 * Checks the text forms of numbers, first against fixed strings and then against fmt itself, which
 * gives the expected text. The early tests pin a few readable cases; the later ones run long lists
 * of floats and doubles through the functions and count the values whose text differs. The random
 * parts of the lists come from generators with constant seeds, so a mismatch comes back on the
 * next run.
 */
#include "platform/text_forms.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace sitewalk {
namespace {

TEST(TextForms, PositionHasOneDecimalPerAxis) {
  EXPECT_EQ(FormatPosition({0, 1.5f, 5}), "(0.0, 1.5, 5.0)");
  EXPECT_EQ(FormatPosition({0, -1.4f, 5.2f}), "(0.0, -1.4, 5.2)");
  // -0.04 rounds to zero at one decimal but keeps its sign.
  EXPECT_EQ(FormatPosition({-0.04f, 0, 0}), "(-0.0, 0.0, 0.0)");
}

TEST(TextForms, FloatIsShortestRoundTrip) {
  // The float after 2 lies 2^-22, about 2.4e-7, above it, so 2.0000002 is the shortest text that
  // reads back as that value.
  struct Case {
    float value;
    const char* text;
  } cases[] = {{2.0f, "2"}, {0.1f, "0.1"}, {31.0f, "31"}, {2.0000002f, "2.0000002"}};
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text);
}

TEST(TextForms, SignificantDigitsDropTrailingZeros) {
  EXPECT_EQ(FormatSignificant(static_cast<double>(11.287714f), 7), "11.28771");
  EXPECT_EQ(FormatSignificant(static_cast<double>(44.5f), 7), "44.5");
  // Ten digits stand before the point, which leaves five of the 15 for the fraction: .25000, cut
  // to .25.
  EXPECT_EQ(FormatSignificant(1766483200.25, 15), "1766483200.25");
}

// The texts are the app's log lines, which every host must write alike: the forms must stay
// exactly those of the format library the native build has, for every float, including the
// awkward ones (just above powers of two, subnormals, the extremes) and random bit patterns.
float FloatOfBits(uint32_t bits) {
  // Copying the bytes keeps the exact pattern, NaN payloads included, where a pointer cast would
  // break the aliasing rules.
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint32_t BitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::vector<float> AwkwardFloats() {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(),
                               -std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               0.05f,
                               0.25f,
                               -0.25f,
                               0.35f,
                               1e15f,
                               1e16f,
                               1e-4f,
                               1e-5f,
                               123456789.0f};
  // 2^-149 is the smallest subnormal float and 2^127 the largest power of two, so the loop meets
  // each power a float can hold.
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const float power = std::ldexp(1.0f, exponent);
    // Among normal floats the gap below a power of two is half the gap above it, which makes the
    // shortest digits there easy to get wrong.
    values.insert(values.end(),
                  {power, std::nextafter(power, 0.0f), std::nextafter(power, INFINITY), -power});
  }
  std::mt19937 bits(17);
  for (int i = 0; i < 40000; ++i) values.push_back(FloatOfBits(static_cast<uint32_t>(bits())));
  // Metres and degrees as the app meets them.
  std::mt19937 draws(18);
  std::uniform_real_distribution<float> metres(-200.0f, 200.0f);
  for (int i = 0; i < 10000; ++i) values.push_back(metres(draws));
  return values;
}

TEST(TextForms, EveryFormIsTheFormatLibrarysForEveryKindOfFloat) {
  int mismatches = 0;
  for (float value : AwkwardFloats()) {
    const std::string shortest = fmt::format("{}", value);
    // The third axis is negated, so the one-decimal form is checked with both signs.
    const std::string position = fmt::format("({:.1f}, {:.1f}, {:.1f})", value, value, -value);
    const std::string significant = fmt::format("{:.{}g}", static_cast<double>(value), 7);
    // The factor 3.1 gives doubles that are mostly no exact floats and so fill the 15 digits.
    const std::string timestamp = fmt::format("{:.{}g}", static_cast<double>(value) * 3.1, 15);
    // Texts are compared, not values, so NaN can match too.
    if (FormatFloat(value) != shortest || FormatPosition({value, value, -value}) != position ||
        FormatSignificant(static_cast<double>(value), 7) != significant ||
        FormatSignificant(static_cast<double>(value) * 3.1, 15) != timestamp) {
      if (++mismatches <= 10) {
        ADD_FAILURE() << BitsOf(value) << ": " << FormatFloat(value) << " vs " << shortest;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(TextForms, DoublesAreTheFormatLibrarysShortestForms) {
  std::vector<double> values = {0.0,          -0.0, 0.1,  -90,    1000,
                                123456789012, 1e16, 1e-5, 5e-324, 1.7976931348623157e308};
  // Steps of 7 run from the smallest subnormal, 2^-1074, to 2^1019.
  for (int exponent = -1074; exponent <= 1023; exponent += 7) {
    const double power = std::ldexp(1.0, exponent);
    values.insert(values.end(),
                  {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)});
  }
  std::mt19937_64 bits(19);
  for (int i = 0; i < 20000; ++i) {
    double value;
    const uint64_t pattern = bits();
    std::memcpy(&value, &pattern, sizeof value);
    values.push_back(value);
  }
  int mismatches = 0;
  for (double value : values) {
    if (FormatDouble(value) == fmt::format("{}", value)) continue;
    if (++mismatches <= 10)
      ADD_FAILURE() << FormatDouble(value) << " vs " << fmt::format("{}", value);
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace sitewalk
