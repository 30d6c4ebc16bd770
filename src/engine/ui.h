#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/component.h"

namespace sitewalk {

// An on-screen text label.
class TextLabel final : public ComponentOf<TextLabel> {
 public:
  const std::string& text() const { return text_; }
  // Setting the text it already shows changes nothing, so redraws() counts real changes only.
  void SetText(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    ++redraws_;
  }
  int redraws() const { return redraws_; }
  std::string_view KindName() const override { return "label"; }

 private:
  std::string text_;
  int redraws_ = 0;
};

// An on-screen button with an interactable flag and a click binding.
class Button final : public ComponentOf<Button> {
 public:
  explicit Button(bool interactable = true) : interactable_(interactable) {}
  bool interactable() const { return interactable_; }
  void set_interactable(bool interactable) { interactable_ = interactable; }
  // The text a host shows on the button.
  const std::string& caption() const { return caption_; }
  void set_caption(std::string_view caption) { caption_ = caption; }
  void BindClick(std::function<void()> handler) { onClick_ = std::move(handler); }
  // A press on a button that is not interactable does nothing; returns whether it was handled.
  bool Press();
  std::string_view KindName() const override { return "button"; }

 private:
  bool interactable_;
  std::string caption_;
  std::function<void()> onClick_;
};

class Engine;

// The button on the live, active object of the current scene with this name, or nullptr.
Button* FindButton(Engine& engine, std::string_view objectName);

}  // namespace sitewalk
