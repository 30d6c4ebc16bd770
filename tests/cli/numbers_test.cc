/*
 * Table tests for reading and formatting numbers. Each row gives a text with either its value or
 * the full refusal, and ExpectReading compares the two for doubles and floats alike. The last test
 * sends formatted numbers back through the parser.
 */
#include "cli/numbers.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

// The reading against the row: its value, or its refusal word for word.
template <typename T>
void ExpectReading(const Result<T>& read, const std::optional<T>& value, const char* error) {
  // Once this holds, the branches below may use the value or the error without asking again. A
  // failure leaves only this helper, so the caller goes on with its next row.
  ASSERT_EQ(read.ok(), value.has_value()) << read.error();
  if (value) {
    EXPECT_EQ(*read, *value);
  } else {
    EXPECT_EQ(read.error(), error);
  }
}

// Either value is set and error is empty, or value is empty and error holds the complete message.
struct NumberCase {
  const char* text;
  std::optional<double> value;  // nothing: refused with `error`
  const char* error;
};

// Too small and too large differ: 1e-999 reads as 0, while 1e999 is refused as out of range.
const NumberCase kNumberCases[] = {
    {"2", 2, ""},
    {"-0.5", -0.5, ""},
    {"+.5", 0.5, ""},
    {"1e3", 1000, ""},
    {"2.5E-1", 0.25, ""},
    {"1e-999", 0, ""},
    {"", std::nullopt, "--x \"\" is not a number"},
    {"1e", std::nullopt, "--x \"1e\" is not a number"},
    {"1e5x", std::nullopt, "--x \"1e5x\" is not a number"},
    {"1.5 ", std::nullopt, "--x \"1.5 \" is not a number"},
    {"1,5", std::nullopt, "--x \"1,5\" is not a number"},
    {"0x10", std::nullopt, "--x \"0x10\" is not a number"},
    {"inf", std::nullopt, "--x \"inf\" is not a number"},
    {"nan", std::nullopt, "--x \"nan\" is not a number"},
    {"1e999", std::nullopt, "--x \"1e999\" is out of range"},
    {"-1e999", std::nullopt, "--x \"-1e999\" is out of range"},
};

TEST(NumbersTest, ReadsDecimalNotationOnly) {
  for (const NumberCase& row : kNumberCases) {
    SCOPED_TRACE(row.text);
    ExpectReading(ParseNumber(row.text, "--x"), row.value, row.error);
  }
}

// 1e39 fits a double but exceeds the largest float, about 3.4e38.
TEST(NumbersTest, FloatsRefuseWhatIsBeyondAFloat) {
  struct Row {
    const char* text;
    std::optional<float> value;
    const char* error;
  } rows[] = {
      {"0.1", 0.1f, ""},
      {"44.5", 44.5f, ""},
      {"1e39", std::nullopt, "lat \"1e39\" is out of range"},
      {"x", std::nullopt, "lat \"x\" is not a number"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ExpectReading(ParseFloatNumber(row.text, "lat"), row.value, row.error);
  }
}

TEST(NumbersTest, FormattedNumbersReadBackAsTheSameNumber) {
  struct Row {
    double value;
    const char* text;
  } rows[] = {
      {2, "2"}, {0, "0"}, {0.1, "0.1"}, {86400, "86400"}, {1e20, "1e+20"}, {-2.5e-7, "-2.5e-07"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FormatNumber(row.value), row.text);
    // The value is wrapped because template deduction does not turn a double into an optional.
    ExpectReading(ParseNumber(FormatNumber(row.value), "--x"), std::optional(row.value), "");
  }
}

}  // namespace
}  // namespace sitewalk
