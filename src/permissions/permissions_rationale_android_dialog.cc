/*
 * Draws a modal window on every GUI pass while its flag is set, and turns its two buttons into a
 * quit or a second request for the fine location permission. The request carries three static
 * handlers that receive the permission's name: a grant is only logged, while both kinds of refusal
 * are logged and then quit the engine. The window closes when the request is made, without waiting
 * for the answer.
 */
#include "permissions/permissions_rationale_android_dialog.h"

#include <memory>

#include "engine/engine.h"
#include "permissions/dialog_layout.h"
#include "permissions/permission_names.h"
#include "platform/host.h"
#include "platform/permissions.h"

namespace sitewalk {
namespace {

struct RationaleLayout {
  int windowId;
  std::string_view title;
  DialogControl message;
  DialogControl exitButton;
  DialogControl yesButton;
};

// The controls fill the 600 by 200 window with a margin of 10: the message ends at 20 + 150 = 170,
// where the buttons begin, and "Yes" ends at 490 + 100 = 590.
constexpr RationaleLayout kLayout = {
    0,
    "Permissions Request Dialog",
    {{10, 20, 580, 150}, "Please let me use the location"},
    {{10, 170, 100, 20}, "No-EXIT"},
    {{490, 170, 100, 20}, "Yes"},
};

}  // namespace

void PermissionsRationaleAndroidDialog::OnGui() {
  if (!windowOpen) return;
  ShowCentredModalWindow(engine().host().dialogs(), kLayout.windowId, kDialogWidth, kDialogHeight,
                         kLayout.title, [this](int windowID) { DoMyWindow(windowID); });
}

void PermissionsRationaleAndroidDialog::DoMyWindow(int) {
  DialogToolkit& dialogs = engine().host().dialogs();
  dialogs.Label(kLayout.message.rect, kLayout.message.text);
  // Quitting leaves the window up for the passes that remain; the pass goes on to "Yes".
  if (dialogs.Button(kLayout.exitButton.rect, kLayout.exitButton.text)) engine().Quit();
  if (dialogs.Button(kLayout.yesButton.rect, kLayout.yesButton.text)) {
    auto callbacks = std::make_shared<PermissionCallbacks>();
    callbacks->PermissionDenied = &PermissionCallbacks_PermissionDenied;
    callbacks->PermissionGranted = &PermissionCallbacks_PermissionGranted;
    callbacks->PermissionDeniedAndDontAskAgain =
        &PermissionCallbacks_PermissionDeniedAndDontAskAgain;
    engine().host().permissions().RequestUserPermission(kFineLocationPermission,
                                                        std::move(callbacks));
    // Cleared in the same pass as the request, so the next OnGui returns early and a second press
    // cannot send another request.
    windowOpen = false;
  }
}

void PermissionsRationaleAndroidDialog::PermissionCallbacks_PermissionGranted(
    const std::string& permissionName) {
  mLogger->Log(kTAG, permissionName + " PermissionCallbacks_PermissionGranted");
}

void PermissionsRationaleAndroidDialog::PermissionCallbacks_PermissionDenied(
    const std::string& permissionName) {
  mLogger->Log(kTAG, permissionName + " PermissionCallbacks_PermissionDenied--second time--QUIT");
  // A static handler has no component to ask for its engine, hence Engine::Current() here.
  Engine::Current().Quit();
}

void PermissionsRationaleAndroidDialog::PermissionCallbacks_PermissionDeniedAndDontAskAgain(
    const std::string& permissionName) {
  mLogger->Log(kTAG, permissionName + " PermissionDeniedAndDontAskAgain");
  Engine::Current().Quit();
}

}  // namespace sitewalk
