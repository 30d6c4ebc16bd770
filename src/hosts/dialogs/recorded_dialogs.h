#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"

namespace sitewalk {

// A window shown in one GUI pass, as requested.
struct DialogWindowRecord {
  int id = 0;
  ScreenRect rect;  // screen coordinates
  std::string title;
};

// A label or button drawn in one GUI pass.
struct DialogControlRecord {
  enum class Kind { kLabel, kButton };
  Kind kind = Kind::kLabel;
  ScreenRect rect;  // screen coordinates: the window's corner added to the rectangle asked for
  std::string text;
  int window = -1;  // index into the pass's windows, or -1 outside every window
  bool clicked = false;
};

// What one GUI pass drew, in drawing order.
struct DialogPassRecord {
  std::vector<DialogWindowRecord> windows;
  std::vector<DialogControlRecord> controls;
  // The click offered to this pass, and whether a control took it.
  std::optional<std::pair<float, float>> click;
  bool clickTaken = false;
};

// A dialog toolkit that draws nothing itself: it records what every GUI pass asks
// for and answers clicks given as screen points.
//
// A scheduled click belongs to the next pass and is used up by it, taken or not. The first button
// drawn in that pass whose screen rectangle holds the point, and that may take input, takes it.
// While a modal window is shown (in the previous pass or earlier in this one) only controls inside
// a window take input.
class RecordedDialogs : public DialogToolkit {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 2340;

  explicit RecordedDialogs(int width = kDefaultWidth, int height = kDefaultHeight);

  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void SetScreenSize(int width, int height);

  void ModalWindow(int id, ScreenRect rect, const std::function<void(int)>& content,
                   std::string_view title) override;
  void Label(ScreenRect rect, std::string_view text) override;
  bool Button(ScreenRect rect, std::string_view caption) override;
  void BeginPass() override;
  void EndPass() override;

  // A click at a screen point, for the next pass.
  void ScheduleClick(float x, float y);
  // Schedules a click at the centre of the first button with this caption in the last finished
  // pass; false, and nothing scheduled, when that pass drew no such button.
  bool ClickButton(std::string_view caption);

  // The last finished pass; empty before the first.
  const DialogPassRecord& lastPass() const { return last_; }
  int64_t passCount() const { return passes_; }
  // Whether the last finished pass showed a modal window.
  bool modalShown() const { return !last_.windows.empty(); }

 private:
  ScreenRect ToScreen(ScreenRect rect) const;

  int width_;
  int height_;
  std::optional<std::pair<float, float>> scheduled_;
  DialogPassRecord current_;
  DialogPassRecord last_;
  // Whether the pass before the current one showed a modal window.
  bool modalBefore_ = false;
  // Windows being filled, innermost last; indices into current_.windows.
  std::vector<int> openWindows_;
  int64_t passes_ = 0;
};

}  // namespace sitewalk
