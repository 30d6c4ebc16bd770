/*
 * Pins down which texts ReadDecimal accepts and which double it returns. A table runs each text
 * through four grammars, formed by allowing or refusing a leading sign and an exponent; a text has
 * to match from its first character to its last or there is no value. Accepted values are then
 * compared with the C library's, and the sign of zero is checked apart.
 */
#include "platform/decimal_reader.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct GrammarCase {
  const char* text;
  // The value in kUnsignedPlainDecimal, kPlainDecimal, kUnsignedScientificDecimal and
  // kScientificDecimal.
  std::optional<double> unsignedPlain, plain, unsignedScientific, scientific;
};

// Stands for a refused text, which differs from a text accepted as 0.
constexpr std::nullopt_t kNo = std::nullopt;

// Digits on one side of the point are enough, but a point alone is refused. A value out of range
// is still accepted: 1e999 gives infinity and 1e-999 gives 0, whereas the words inf and nan are
// refused.
constexpr GrammarCase kGrammarCases[] = {
    {"44.5", 44.5, 44.5, 44.5, 44.5},
    {"007", 7, 7, 7, 7},
    {".5", 0.5, 0.5, 0.5, 0.5},
    {"12.", 12, 12, 12, 12},
    {"-11.25", kNo, -11.25, kNo, -11.25},
    {"+0.25", kNo, 0.25, kNo, 0.25},
    {"1e5", kNo, kNo, 1e5, 1e5},
    {"1.5E-3", kNo, kNo, 1.5e-3, 1.5e-3},
    {".5e+2", kNo, kNo, 50, 50},
    {"-2e1", kNo, kNo, kNo, -20},
    {"1e999", kNo, kNo, kInfinity, kInfinity},
    {"-1e999", kNo, kNo, kNo, -kInfinity},
    {"1e-999", kNo, kNo, 0, 0},
    {"", kNo, kNo, kNo, kNo},
    {"-", kNo, kNo, kNo, kNo},
    {".", kNo, kNo, kNo, kNo},
    {"+-1", kNo, kNo, kNo, kNo},
    {"44,5", kNo, kNo, kNo, kNo},
    {"44.5.1", kNo, kNo, kNo, kNo},
    {" 44.5", kNo, kNo, kNo, kNo},
    {"44.5 ", kNo, kNo, kNo, kNo},
    {"44.5abc", kNo, kNo, kNo, kNo},
    {"1e", kNo, kNo, kNo, kNo},
    {"1e+", kNo, kNo, kNo, kNo},
    {"1e5x", kNo, kNo, kNo, kNo},
    {"1e5.0", kNo, kNo, kNo, kNo},
    {"e5", kNo, kNo, kNo, kNo},
    {".e5", kNo, kNo, kNo, kNo},
    {"0x10", kNo, kNo, kNo, kNo},
    {"0x1p3", kNo, kNo, kNo, kNo},
    {"inf", kNo, kNo, kNo, kNo},
    {"nan", kNo, kNo, kNo, kNo},
    {"infinity", kNo, kNo, kNo, kNo},
};

TEST(DecimalReaderTest, EachGrammarAcceptsItsFormsOnly) {
  for (const GrammarCase& row : kGrammarCases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReadDecimal(row.text, kUnsignedPlainDecimal), row.unsignedPlain);
    EXPECT_EQ(ReadDecimal(row.text, kPlainDecimal), row.plain);
    EXPECT_EQ(ReadDecimal(row.text, kUnsignedScientificDecimal), row.unsignedScientific);
    EXPECT_EQ(ReadDecimal(row.text, kScientificDecimal), row.scientific);
  }
}

TEST(DecimalReaderTest, RoundsLikeTheCLibraryWithOrWithoutAnExponent) {
  // Hard cases for rounding: 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes
  // to the even one, 9007199254740992. Others sit at the edges of the subnormal range and at the
  // largest finite double.
  constexpr const char* kTexts[] = {"0.1",
                                    "-0.3",
                                    "44.50123456789012345678",
                                    "9007199254740993",
                                    "123456789012345678901234.5",
                                    "2.2250738585072011e-308",
                                    "4.9e-324",
                                    "1.7976931348623157e308",
                                    "6.02214076e23"};
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    std::optional<double> value = ReadDecimal(text, kScientificDecimal);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, std::strtod(text, nullptr));
  }
}

TEST(DecimalReaderTest, KeepsTheSignOfZero) {
  std::optional<double> zero = ReadDecimal("-0.0", kPlainDecimal);
  ASSERT_TRUE(zero.has_value());
  // Comparing with == would treat -0.0 as 0.0, so the sign bit is read.
  EXPECT_TRUE(std::signbit(*zero));
}

}  // namespace
}  // namespace sitewalk
