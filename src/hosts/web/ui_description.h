#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace sitewalk {

class Button;
class Engine;
class SceneObject;
class TextLabel;
struct DialogPassRecord;

// The scene's objects that carry a text label or a button, in scene order: looked for again only
// when the scene's make-up changed, not every frame.
class UiObjects {
 public:
  struct Entry {
    const SceneObject* object;
    const TextLabel* label;  // nullptr: none
    const Button* button;    // nullptr: none
  };
  const std::vector<Entry>& Of(const Engine& engine);

 private:
  std::optional<uint64_t> revision_;  // none until first looked for
  std::vector<Entry> entries_;
};

// What decides the description, cheap to take every frame: equal marks give equal descriptions,
// so the description is made only when they change.
struct UiMarks {
  struct Element {
    const void* object = nullptr;
    int labelRedraws = -1;  // -1: no label
    int interactable = -1;  // -1: no button
    friend bool operator==(const Element&, const Element&) = default;
  };
  struct Control {
    ScreenRect rect;
    std::string text;
    int window = 0;
    bool button = false;
    friend bool operator==(const Control&, const Control&) = default;
  };

  int64_t scenesLoaded = -1;
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<Element> elements;
  std::vector<Control> dialog;  // the windows (title as text) and then the controls of the pass
  friend bool operator==(const UiMarks&, const UiMarks&) = default;
};

// Fills `marks` anew, reusing its storage; `objects` are the engine's, kept from frame to frame.
void TakeUiMarks(const Engine& engine, UiObjects& objects, const DialogPassRecord& pass,
                 int screenWidth, int screenHeight, UiMarks& marks);

// The page's elements as one JSON text: the scene's name, the dialog layout's size, the live
// active objects of the scene that carry a text label or a button (with its caption; in scene
// order), and the windows and controls of the last GUI pass. Equal states give equal texts, so the
// host can tell the page only of changes.
std::string DescribeUi(const Engine& engine, const DialogPassRecord& pass, int screenWidth,
                       int screenHeight);

}  // namespace sitewalk
