#include "cli/visit_command.h"

#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

namespace sitewalk {
namespace {

// What the visit options with a default set, to compare two resolutions; the choices as numbers,
// which the test prints.
auto Defaulted(const VisitOptions& o) {
  const SimDeviceConfig& d = o.device;
  return std::tuple(static_cast<int>(o.app.controller), o.app.zoneHoldSeconds,
                    static_cast<int>(d.permissions.answer), d.permissions.answerAfterSeconds,
                    static_cast<int>(d.permissions.secondAnswer), d.location.warmupSeconds,
                    o.gpsNoiseMeters, o.gpsNoiseTauSeconds, o.seed, d.ar.planesAfterSeconds,
                    d.screenWidth, d.screenHeight, o.framesPerSecond,
                    static_cast<int>(o.logFormat));
}

// A visit from the command with no option given is the visit a test or the study makes from
// default options, on the simulated device's own defaults.
TEST(VisitArgumentsTest, DefaultsAreThoseOfADefaultVisit) {
  Result<VisitOptions> resolved = ResolveVisitArguments(VisitArguments{});
  ASSERT_TRUE(resolved.ok()) << resolved.error();
  EXPECT_EQ(Defaulted(*resolved), Defaulted(VisitOptions{}));
  ASSERT_EQ(resolved->presses.size(), 1u);
  EXPECT_EQ(resolved->presses[0].target, FindPressTarget("ar"));
  EXPECT_EQ(resolved->presses[0].seconds, 1);
}

// Each default the help shows reads under its own option's rules, and typing it gives the visit
// that leaving the option out gives.
TEST(VisitArgumentsTest, EveryShownDefaultReadsAsTheOptionLeftOut) {
  CLI::App untyped;
  VisitArguments defaults;
  AddVisitArguments(untyped, defaults);
  Result<VisitOptions> expected = ResolveVisitArguments(defaults);
  ASSERT_TRUE(expected.ok()) << expected.error();

  int shown = 0;
  for (const CLI::Option* option : untyped.get_options()) {
    const std::string& text = option->get_default_str();
    if (text.empty()) continue;
    ++shown;
    SCOPED_TRACE(option->get_name() + " " + text);
    CLI::App command;
    VisitArguments typed;
    AddVisitArguments(command, typed);
    ASSERT_NO_THROW(command.parse(option->get_name() + " " + text, false));
    Result<VisitOptions> read = ResolveVisitArguments(typed);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(Defaulted(*read), Defaulted(*expected));
  }
  // Every option that takes one value, except those whose absence means something of its own
  // (--settings-dir, --until, --events, --report).
  EXPECT_EQ(shown, 13);
}

}  // namespace
}  // namespace sitewalk
