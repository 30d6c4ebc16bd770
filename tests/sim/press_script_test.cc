/*
 * Runs ParsePress over a table of texts. A row either gives the seconds the parsed press must
 * hold, or has no seconds and gives the start of the error text.
 */
#include "hosts/sim/press_script.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

struct PressCase {
  const char* text;
  std::optional<double> seconds;  // nothing: refused with `error`
  // Compared as a prefix of the message; not looked at when `seconds` is set.
  const char* error;
};

// The name ends at the last '@', so "no-exit@2@3" is read as the name "no-exit@2" and the time
// "3". Its expected text stops at "known: ", which leaves the list of names after it free to
// change. The value 1e999 is refused because it overflows a double.
const PressCase kPressCases[] = {
    {"ar@1", 1, ""},
    {"yes@4.5", 4.5, ""},
    {"reset@.5", 0.5, ""},
    {"back@12.", 12, ""},
    {"exit@0", 0, ""},
    {"reload@1e2", 100, ""},
    {"no-exit@2@3", std::nullopt, "unknown button \"no-exit@2\" in press \"no-exit@2@3\"; known: "},
    {"ar", std::nullopt, "press \"ar\" is not NAME@SECONDS (for example ar@1)"},
    {"ar@0x10", std::nullopt, "time \"0x10\" in press \"ar@0x10\" is not a number of seconds >= 0"},
    {"ar@0x1p3", std::nullopt,
     "time \"0x1p3\" in press \"ar@0x1p3\" is not a number of seconds >= 0"},
    {"ar@-1", std::nullopt, "time \"-1\" in press \"ar@-1\" is not a number of seconds >= 0"},
    {"ar@+1", std::nullopt, "time \"+1\" in press \"ar@+1\" is not a number of seconds >= 0"},
    {"ar@", std::nullopt, "time \"\" in press \"ar@\" is not a number of seconds >= 0"},
    {"ar@1s", std::nullopt, "time \"1s\" in press \"ar@1s\" is not a number of seconds >= 0"},
    {"ar@ 1", std::nullopt, "time \" 1\" in press \"ar@ 1\" is not a number of seconds >= 0"},
    {"ar@inf", std::nullopt, "time \"inf\" in press \"ar@inf\" is not a number of seconds >= 0"},
    {"ar@1e999", std::nullopt,
     "time \"1e999\" in press \"ar@1e999\" is not a number of seconds >= 0"},
};

TEST(PressScriptTest, ReadsNameAtSecondsStrictly) {
  for (const PressCase& row : kPressCases) {
    SCOPED_TRACE(row.text);
    Result<ScriptedPress> press = ParsePress(row.text);
    // An assertion, because the branches below read either the value or the error.
    ASSERT_EQ(press.ok(), row.seconds.has_value()) << press.error();
    if (row.seconds) {
      EXPECT_EQ(press->seconds, *row.seconds);
    } else {
      EXPECT_EQ(press.error().substr(0, std::string(row.error).size()), row.error);
    }
  }
}

}  // namespace
}  // namespace sitewalk
