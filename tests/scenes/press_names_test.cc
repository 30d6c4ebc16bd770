#include <gtest/gtest.h>

#include "hosts/sim/press_script.h"
#include "scenes/button_names.h"

namespace sitewalk {
namespace {

// The device presses on-screen buttons by object name; a renamed button would make a press
// script silently find nothing.
TEST(PressNames, EveryScreenPressNamesAButtonOfTheScenes) {
  struct Case {
    std::string_view press;
    std::string_view object;
  } cases[] = {{"ar", kArButtonObject},
               {"decline", kDeclineButtonObject},
               {"reset", kResetButtonObject},
               {"reload", kReloadButtonObject},
               {"back", kBackButtonObject}};
  for (const Case& c : cases) {
    const PressTarget* target = FindPressTarget(c.press);
    ASSERT_NE(target, nullptr) << c.press;
    EXPECT_EQ(target->kind, PressKind::kScreenButton);
    EXPECT_EQ(target->control, c.object);
  }
}

}  // namespace
}  // namespace sitewalk
