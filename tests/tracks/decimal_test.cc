/*
 * Checks the number reading that the track parsers build on: which texts count as a decimal, how
 * they round, and that the C locale has no say in it. Results are compared as optionals, where an
 * empty one means the text was refused. Values must match exactly, with no tolerance.
 */
#include "tracks/decimal.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

struct DecimalCase {
  const char* text;
  std::optional<double> value;
};

// Several refused rows, such as 1e5, 0x1p3, inf and the one with a leading space, are texts that
// strtod would take. The last row is 65 plain digits, so it is refused for its length alone.
constexpr DecimalCase kDecimalCases[] = {
    {"44.5", 44.5},
    {"-11.285", -11.285},
    {"+0.25", 0.25},
    {".5", 0.5},
    {"-.5", -0.5},
    {"12.", 12},
    {"007", 7},
    {"44.50123456789012345678", 44.50123456789012345678},
    {"44,5", std::nullopt},
    {"44.5.1", std::nullopt},
    {" 44.5", std::nullopt},
    {"44.5 ", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"+-1", std::nullopt},
    {"1e5", std::nullopt},
    {"0x1p3", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"44.5abc", std::nullopt},
    {"12345678901234567890123456789012345678901234567890123456789012345", std::nullopt},
};

TEST(DecimalTest, AcceptsPlainDecimalsOnly) {
  for (const DecimalCase& row : kDecimalCases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReadTrackDecimal(row.text), row.value);
  }
}

TEST(DecimalTest, RoundsLikeTheCLibraryForAnyNumberOfDigits) {
  // The fixed seed makes a failure repeatable. Values stay below 10^6, so even with 20 decimals
  // the text is about 27 characters and fits the buffer.
  std::mt19937_64 random(20240504);
  std::uniform_real_distribution<double> magnitude(-7, 6);
  std::uniform_int_distribution<int> decimals(0, 20);
  for (int i = 0; i < 10000; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals(random), std::pow(10.0, magnitude(random)));
    EXPECT_EQ(ReadTrackDecimal(text), std::strtod(text, nullptr)) << text;
  }
}

TEST(DecimalTest, UnsignedRefusesSigns) {
  EXPECT_EQ(ReadTrackUnsignedDecimal("1.5"), 1.5);
  EXPECT_EQ(ReadTrackUnsignedDecimal("-1.5"), std::nullopt);
  EXPECT_EQ(ReadTrackUnsignedDecimal("+1.5"), std::nullopt);
}

TEST(DecimalTest, ReadsAPointWhateverTheNumericLocale) {
  constexpr const char* kCommaLocales[] = {"it_IT.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"};
  // A copy, since a later setlocale may overwrite the string that the pointer refers to.
  std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* chosen = nullptr;
  for (const char* name : kCommaLocales) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  std::optional<double> withPoint = ReadTrackDecimal("44.5");
  std::optional<double> manyDigits = ReadTrackDecimal("44.50123456789012345678");
  std::optional<double> withComma = ReadTrackDecimal("44,5");
  // Put back before the checks, because the locale belongs to the whole process and a comma left
  // in force would change what snprintf and strtod do in other tests.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(withPoint, 44.5) << chosen;
  EXPECT_EQ(manyDigits, 44.50123456789012345678) << chosen;
  EXPECT_EQ(withComma, std::nullopt) << chosen;
}

TEST(DecimalTest, TrimsXmlSpaceOnly) {
  EXPECT_EQ(TrimXmlSpace(" \t\r\n44.5\n "), "44.5");
  // A vertical tab is a space to isspace but not to XML, so it stays.
  EXPECT_EQ(TrimXmlSpace("\v44.5"), "\v44.5");
  EXPECT_EQ(TrimXmlSpace("  "), "");
}

}  // namespace
}  // namespace sitewalk
