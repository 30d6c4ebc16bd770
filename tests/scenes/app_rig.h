#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/log_capture.h"
#include "engine/ui.h"
#include "hosts/sim/press_script.h"
#include "scenes/app_scenes.h"
#include "scenes/button_names.h"
#include "test_device.h"

namespace sitewalk::testing {

// The whole app on the scene tests' device: the three scenes, a permission script and, when given,
// a stored acceptance.
class AppRig {
 public:
  explicit AppRig(SimPermissionConfig permissions = {}, std::optional<int> stored = std::nullopt)
      : host(SceneTestConfig(permissions)) {
    if (stored) host.store.values["disclaimerAccept"] = *stored;
    RegisterAppScenes(engine, {});
  }

  // Boots and runs until the scene the boot scene routes to has started.
  void Start() {
    engine.Boot();
    engine.Step();
    engine.Step();
  }

  // Presses an on-screen button by its press name; false when it is not on screen or not
  // interactable.
  bool Press(std::string_view press) {
    Button* button = FindButton(engine, FindPressTarget(press)->control);
    return button && button->Press();
  }

  // Clicks a dialog button of the last pass and runs the frame whose pass takes the click.
  bool Click(std::string_view caption) {
    if (!host.simDialogs().ClickButton(caption)) return false;
    engine.Step();
    return true;
  }

  std::vector<std::string> Lines(std::string_view tag) const {
    return LinesTagged(log.Lines(), tag);
  }
  std::vector<std::string> WindowTitles() const {
    std::vector<std::string> titles;
    for (const auto& window : host.simDialogs().lastPass().windows) titles.push_back(window.title);
    return titles;
  }

  LogCapture log;
  TestDevice host;
  Engine engine{&host};
};

}  // namespace sitewalk::testing
