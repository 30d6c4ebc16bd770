/*
 * Checks a JSON reader that turns text into a tree of values or a one-line error, and a writer
 * that turns the tree back into text. Errors are compared as complete messages, with byte
 * positions counted from 1.
 */
#include "sites/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace sitewalk {
namespace {

using Kind = SiteValue::Kind;

TEST(JsonText, TextThatIsNoJsonIsRefusedAtItsFirstWrongByte) {
  // In "[1,]" the bracket at byte 4 stands where a value is due. A lone surrogate escape is
  // reported at byte 9, just after its last digit, while an unfinished word such as "tru" is
  // reported at its start.
  const struct {
    const char* text;
    size_t byte;
  } kCases[] = {
      {"", 1},
      {"[1,]", 4},
      {"[01]", 3},
      {"[1.]", 4},
      {"[.5]", 2},
      {"[1e]", 4},
      {"[+1]", 2},
      {"[NaN]", 2},
      {"{\"a\" 1}", 6},
      {"{a: 1}", 2},
      {"[\"a\nb\"]", 4},
      {"[\"\\x\"]", 4},
      {"[\"\\ud800\"]", 9},
      {"[\"\\udc00\"]", 9},
      {"[\"\xC0\xAF\"]", 3},
      {"[\"\xED\xA0\x80\"]", 5},
      {"[\"\xF4\x90\x80\x80\"]", 6},
      {"[\"\xE2\x82\"]", 5},
      {"[1] [2]", 5},
      {"tru", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const Result<SiteValue> value = ReadJson(c.text);
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.error(), "not JSON: at byte " + std::to_string(c.byte));
  }
}

TEST(JsonText, ValuesReadAsWrittenAndWriteBackTheSame) {
  const std::string text =
      "\xEF\xBB\xBF {\"s\": \"\\u00e9\\ud83d\\ude00 \xC3\xA9\\n\\\"\", \"n\": [-0.5e2, 0, 12, "
      "44.499367, 1e400], \"b\": [true, false, null], \"o\": {}, \"a\": []}";
  const Result<SiteValue> value = ReadJson(text);
  ASSERT_TRUE(value.ok()) << value.error();
  EXPECT_EQ(value->Find("s")->text, "\xC3\xA9\xF0\x9F\x98\x80 \xC3\xA9\n\"");
  const SiteValue& numbers = *value->Find("n");
  EXPECT_EQ(numbers.items[0].number, -50);
  EXPECT_EQ(numbers.items[3].number, 44.499367);
  // A number too large for a double is read as infinity and not refused.
  EXPECT_TRUE(std::isinf(numbers.items[4].number));
  EXPECT_TRUE(value->Find("b")->items[0].flag);
  EXPECT_TRUE(value->Find("b")->items[2].is(Kind::kNull));
  EXPECT_EQ(value->members[3].first, "o");

  // Uses finite numbers only, since JSON has no notation for infinity.
  const SiteValue finite = *ReadJson("{\"s\": \"\\u0001\xC3\xA9\", \"n\": [-50, 44.499367]}");
  const std::string written = WriteJson(finite);
  EXPECT_EQ(written,
            "{\n  \"s\": \"\\u0001\xC3\xA9\",\n  \"n\": [\n    -50,\n    44.499367\n  ]\n}");
  EXPECT_EQ(WriteJson(*ReadJson(written)), written);
}

// The page's JSON.parse reads these strings too, so every control byte must come out escaped and
// every other byte, UTF-8 included, as it is.
TEST(JsonText, StringsEscapeQuotesBackslashesAndEveryControlByte) {
  // A view with an explicit length, because the last row begins with a zero byte that would end a
  // C string. Its 0x7f comes out unescaped.
  const struct {
    std::string_view text;
    const char* written;
  } kCases[] = {
      {"plain \xC3\xA9", "\"plain \xC3\xA9\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\t\r", "\"\\n\\t\\r\""},
      {std::string_view("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
  };
  for (const auto& c : kCases) {
    // Starts with text in place to show that the function appends and does not replace.
    std::string out = "[";
    AppendJsonString(out, c.text);
    EXPECT_EQ(out, std::string("[") + c.written);
  }
}

TEST(JsonText, EachLimitIsOneLineWithTheByteWhereItWasPassed) {
  // Arrays and objects count as values too: in "[[1, 2], [3, 4], 5]" the two arrays opened so far
  // and 1, 2, 3 bring the count to six, so the 4 at byte 14 is one too many.
  const JsonLimits limits{.maxDepth = 2, .maxItems = 3, .maxValues = 6};
  const struct {
    const char* text;
    const char* message;
  } kCases[] = {
      {"[[[]]]", "more than 2 arrays and objects inside one another at byte 3"},
      {"[1, 2, 3, 4]", "more than 3 items in one array at byte 10"},
      {"{\"a\": 1, \"b\": 2, \"c\": 3, \"d\": 4}", "more than 3 members in one object at byte 29"},
      {"[[1, 2], [3, 4], 5]", "more than 6 values in the file at byte 14"},
      {"{\"a\": 1, \"a\": 2}", "member \"a\" given twice at byte 10"},
      {"{\"a\\n\": 1, \"a\\n\": 2}", "member \"a\\x0a\" given twice at byte 12"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const Result<SiteValue> value = ReadJson(c.text, limits);
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.error(), c.message);
  }
  // Exactly at two limits: depth 2, and six values, namely the outer array, the inner one, 1, 2,
  // the object and 3. Member names do not count.
  EXPECT_TRUE(ReadJson("[[1, 2], {\"a\": 3}]", limits).ok());
}

}  // namespace
}  // namespace sitewalk
