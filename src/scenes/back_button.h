#pragma once

#include <string_view>

#include "diagnostics/tagged_logger.h"
#include "engine/component.h"

namespace sitewalk {

// The AR scene's ways out: the reload button loads the AR scene afresh after removing the placed
// objects, the back button returns to the menu, and the hardware back key ends the app.
class BackButton : public ComponentOf<BackButton> {
 public:
  static constexpr std::string_view kTAG = "BackButton";
  static inline LoggerRef mLogger = EngineLogger();

  // Each does nothing at all when its target scene cannot be loaded.
  void ReloadButtonPressed();
  void BackButtonPressed();
  std::string_view KindName() const override { return "navigation"; }

 protected:
  void OnStart() override;
  HookSet Hooks() const override { return {.frame = true}; }
  void OnFrame() override;
};

}  // namespace sitewalk
