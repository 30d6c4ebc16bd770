#pragma once

#include <string_view>

#include "engine/component.h"

namespace sitewalk {

// The dialog shown once the location permission has been refused for good: it sends the user to
// the phone's settings and offers one button, which ends the app.
class ExitAndroidDialog : public ComponentOf<ExitAndroidDialog> {
 public:
  static constexpr int kDialogWidth = 600;
  static constexpr int kDialogHeight = 200;

  // The window's content; `windowID` is not used.
  void DoMyWindow(int windowID);
  std::string_view KindName() const override { return "exit dialog"; }

 protected:
  HookSet Hooks() const override { return {.gui = true}; }
  void OnGui() override;

 private:
  bool windowOpen = true;
};

}  // namespace sitewalk
