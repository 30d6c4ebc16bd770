#pragma once

#include <functional>
#include <string_view>

namespace sitewalk {

// A rectangle in pixels, origin at the top-left corner of the screen (or of the window that
// contains it).
struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The immediate-mode dialog toolkit: controls exist only in the GUI pass that draws them. Called
// from OnGui only.
class DialogToolkit {
 public:
  virtual ~DialogToolkit() = default;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // Shows a titled window for this pass and calls `content` with `id` to fill it; rectangles of
  // the controls drawn inside are relative to the window. While a modal window is shown, controls
  // outside it take no input.
  virtual void ModalWindow(int id, ScreenRect rect, const std::function<void(int)>& content,
                           std::string_view title) = 0;
  virtual void Label(ScreenRect rect, std::string_view text) = 0;
  // True in the pass in which the user clicks it.
  virtual bool Button(ScreenRect rect, std::string_view caption) = 0;

  // Framing of one GUI pass, called by the engine around the OnGui calls.
  virtual void BeginPass() {}
  virtual void EndPass() {}
};

}  // namespace sitewalk
