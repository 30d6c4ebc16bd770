#include "report/html_text.h"

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

TEST(Escaped, OutsideTextReadsAsItselfAndNeverAsMarkup) {
  constexpr std::string_view kFffd = "\xEF\xBF\xBD";
  const struct Case {
    std::string_view text;
    std::string expected;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"Tom & \"Jerry's\"", "Tom &amp; &quot;Jerry&#39;s&quot;"},
      {"&amp;", "&amp;amp;"},
      {"Colle dell\u2019Osservanza, \u00e9, \u5c71, \U0001F5FA",
       "Colle dell\u2019Osservanza, \u00e9, \u5c71, \U0001F5FA"},
      {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
      // Control characters HTML forbids: NUL, BEL, DEL, C1 (NEL).
      {std::string_view("a\0b", 3), "a" + std::string(kFffd) + "b"},
      {"\x07\x7f\xc2\x85", std::string(kFffd) + std::string(kFffd) + std::string(kFffd)},
      // Not UTF-8: a stray byte, a truncated sequence (at the end and before ASCII), an overlong
      // form, a surrogate, a code point past U+10FFFF, a noncharacter.
      {"\xff", std::string(kFffd)},
      {"x\xe2\x82", "x" + std::string(kFffd)},
      {"\xc3(", std::string(kFffd) + "("},
      {"\xc0\xaf", std::string(kFffd) + std::string(kFffd)},
      {"\xed\xa0\x80", std::string(kFffd) + std::string(kFffd) + std::string(kFffd)},
      {"\xf4\x90\x80\x80<",
       std::string(kFffd) + std::string(kFffd) + std::string(kFffd) + std::string(kFffd) + "&lt;"},
      {"\xef\xbf\xbf", std::string(kFffd)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Escaped(c.text), c.expected);
  }
}

}  // namespace
}  // namespace sitewalk
