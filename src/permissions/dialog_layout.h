#pragma once

#include <functional>
#include <string_view>

#include "platform/dialogs.h"

namespace sitewalk {

// A label or button of a dialog window: its rectangle relative to the window, and its text.
struct DialogControl {
  ScreenRect rect;
  std::string_view text;
};

// The frame of a dialog of the given size centred on the screen. The halves are taken in integer
// pixels, so an odd screen size loses its half pixel; a screen smaller than the dialog gives a
// negative corner, not a clamped one.
constexpr ScreenRect CentredWindowRect(int screenWidth, int screenHeight, int width, int height) {
  return {static_cast<float>(screenWidth / 2 - width / 2),
          static_cast<float>(screenHeight / 2 - height / 2), static_cast<float>(width),
          static_cast<float>(height)};
}

// Shows the modal window `id` of the given size centred on the screen for this GUI pass, filled
// by `content`.
inline void ShowCentredModalWindow(DialogToolkit& dialogs, int id, int width, int height,
                                   std::string_view title,
                                   const std::function<void(int)>& content) {
  dialogs.ModalWindow(
      id, CentredWindowRect(dialogs.ScreenWidth(), dialogs.ScreenHeight(), width, height), content,
      title);
}

}  // namespace sitewalk
