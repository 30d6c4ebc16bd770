#pragma once

#include <string>
#include <string_view>

#include "diagnostics/tagged_logger.h"
#include "engine/component.h"

namespace sitewalk {

// The dialog shown after a first refusal of the location permission: it explains the need and
// offers to quit or to ask once more. The second request is the dialog's own; its answers only log
// and, on a refusal, end the app.
class PermissionsRationaleAndroidDialog : public ComponentOf<PermissionsRationaleAndroidDialog> {
 public:
  static constexpr int kDialogWidth = 600;
  static constexpr int kDialogHeight = 200;
  // Never replaced by a tagged logger of this class: lines go through whatever chain the engine
  // logger has.
  static inline LoggerRef mLogger = EngineLogger();
  static constexpr std::string_view kTAG = "PermissionsRationaleAndroidDialog";

  // The window's content; `windowID` is not used.
  void DoMyWindow(int windowID);
  std::string_view KindName() const override { return "rationale dialog"; }

 protected:
  HookSet Hooks() const override { return {.gui = true}; }
  void OnGui() override;

 private:
  // Answer handlers of the second request. They touch no component, so an answer that arrives
  // after the dialog has gone with its scene is still safe.
  static void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
  static void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
  static void PermissionCallbacks_PermissionDeniedAndDontAskAgain(
      const std::string& permissionName);

  bool windowOpen = true;
};

}  // namespace sitewalk
