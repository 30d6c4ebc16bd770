#include "platform/text_forms.h"

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

TEST(TextForms, PositionHasOneDecimalPerAxis) {
  EXPECT_EQ(FormatPosition({0, 1.5f, 5}), "(0.0, 1.5, 5.0)");
  EXPECT_EQ(FormatPosition({0, -1.4f, 5.2f}), "(0.0, -1.4, 5.2)");
  EXPECT_EQ(FormatPosition({-0.04f, 0, 0}), "(-0.0, 0.0, 0.0)");
}

TEST(TextForms, FloatIsShortestRoundTrip) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{2.0f, "2"}, {0.1f, "0.1"}, {31.0f, "31"}, {2.0000002f, "2.0000002"}};
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text);
}

TEST(TextForms, SignificantDigitsDropTrailingZeros) {
  EXPECT_EQ(FormatSignificant(static_cast<double>(11.287714f), 7), "11.28771");
  EXPECT_EQ(FormatSignificant(static_cast<double>(44.5f), 7), "44.5");
  EXPECT_EQ(FormatSignificant(1766483200.25, 15), "1766483200.25");
}

}  // namespace
}  // namespace sitewalk
