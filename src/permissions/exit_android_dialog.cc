/*
 * Draws a modal window on each GUI pass while it is open and quits the engine when its button is
 * pressed.
 */
#include "permissions/exit_android_dialog.h"

#include "engine/engine.h"
#include "permissions/dialog_layout.h"
#include "platform/host.h"

namespace sitewalk {
namespace {

struct ExitLayout {
  int windowId;
  std::string_view title;
  DialogControl message;
  DialogControl exitButton;
};

// The rectangles are relative to the 600 by 200 window: the button spans 490 to 590 across and 170
// to 190 down, which leaves 10 pixels at the right and bottom edges.
constexpr ExitLayout kLayout = {
    0,
    "Exit Dialog",
    {{10, 20, 580, 150}, "Set permission in phone settings"},
    {{490, 170, 100, 20}, "EXIT"},
};

}  // namespace

void ExitAndroidDialog::OnGui() {
  if (!windowOpen) return;
  ShowCentredModalWindow(engine().host().dialogs(), kLayout.windowId, kDialogWidth, kDialogHeight,
                         kLayout.title, [this](int windowID) { DoMyWindow(windowID); });
}

void ExitAndroidDialog::DoMyWindow(int) {
  DialogToolkit& dialogs = engine().host().dialogs();
  dialogs.Label(kLayout.message.rect, kLayout.message.text);
  if (dialogs.Button(kLayout.exitButton.rect, kLayout.exitButton.text)) {
    engine().Quit();
    // Stops later GUI passes from drawing the window if the engine runs on after Quit.
    windowOpen = false;
  }
}

}  // namespace sitewalk
