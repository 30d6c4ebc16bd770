/*
 * Records GUI passes and feeds them simulated clicks. BeginPass moves the scheduled click into the
 * current record, the drawing calls append to it, and EndPass publishes it as the last pass.
 * Drawing calls therefore belong between the two, and ClickButton sees only finished passes.
 */
#include "hosts/dialogs/recorded_dialogs.h"

#include <utility>

namespace sitewalk {
namespace {

bool Contains(const ScreenRect& rect, float x, float y) {
  // Right and bottom edges are excluded, so two buttons that share an edge never both hold a
  // point.
  return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

}  // namespace

RecordedDialogs::RecordedDialogs(int width, int height) : width_(width), height_(height) {}

void RecordedDialogs::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

ScreenRect RecordedDialogs::ToScreen(ScreenRect rect) const {
  if (!openWindows_.empty()) {
    const ScreenRect& window = current_.windows[static_cast<size_t>(openWindows_.back())].rect;
    rect.x += window.x;
    rect.y += window.y;
  }
  return rect;
}

void RecordedDialogs::ModalWindow(int id, ScreenRect rect, const std::function<void(int)>& content,
                                  std::string_view title) {
  // ToScreen runs before this window is opened, so a nested window is placed relative to the one
  // around it.
  current_.windows.push_back({id, ToScreen(rect), std::string(title)});
  // An index stays right when a nested window makes the vector reallocate.
  openWindows_.push_back(static_cast<int>(current_.windows.size() - 1));
  if (content) content(id);
  openWindows_.pop_back();
}

void RecordedDialogs::Label(ScreenRect rect, std::string_view text) {
  int window = openWindows_.empty() ? -1 : openWindows_.back();
  current_.controls.push_back(
      {DialogControlRecord::Kind::kLabel, ToScreen(rect), std::string(text), window, false});
}

bool RecordedDialogs::Button(ScreenRect rect, std::string_view caption) {
  int window = openWindows_.empty() ? -1 : openWindows_.back();
  ScreenRect onScreen = ToScreen(rect);
  // A window recorded earlier in this pass blocks outside buttons even after its content is done.
  bool blockedByModal = window < 0 && (modalBefore_ || !current_.windows.empty());
  bool clicked = current_.click && !current_.clickTaken && !blockedByModal &&
                 Contains(onScreen, current_.click->first, current_.click->second);
  if (clicked) current_.clickTaken = true;
  current_.controls.push_back(
      {DialogControlRecord::Kind::kButton, onScreen, std::string(caption), window, clicked});
  return clicked;
}

void RecordedDialogs::BeginPass() {
  // Read here, while last_ still holds the previous pass.
  modalBefore_ = !last_.windows.empty();
  // Cleared rather than rebuilt: a pass runs every frame and usually draws nothing.
  current_.windows.clear();
  current_.controls.clear();
  current_.clickTaken = false;
  current_.click = scheduled_;
  scheduled_.reset();
  openWindows_.clear();
}

void RecordedDialogs::EndPass() {
  // After the swap current_ holds an older pass until BeginPass clears it.
  std::swap(last_, current_);
  ++passes_;
}

void RecordedDialogs::ScheduleClick(float x, float y) {
  scheduled_ = std::make_pair(x, y);
}

bool RecordedDialogs::ClickButton(std::string_view caption) {
  for (const DialogControlRecord& control : last_.controls) {
    if (control.kind != DialogControlRecord::Kind::kButton || control.text != caption) continue;
    // With x 100 and width 50 the click lands at 125; an earlier button covering that point takes
    // it instead.
    ScheduleClick(control.rect.x + control.rect.width / 2,
                  control.rect.y + control.rect.height / 2);
    return true;
  }
  return false;
}

}  // namespace sitewalk
