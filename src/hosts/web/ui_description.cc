/*
 * Turns the scene's labels and buttons and a dialog pass into JSON for the page, and into marks
 * that are cheaper to compare than that text. TakeUiMarks goes through the short list cached by
 * UiObjects, while DescribeUi walks all the engine's objects. Both skip inactive and departing
 * objects, and the two tests have to stay alike. Anything new that DescribeUi writes must also
 * show in the marks, or a change to it would go unnoticed.
 */
#include "hosts/web/ui_description.h"

#include "engine/engine.h"
#include "engine/ui.h"
#include "hosts/dialogs/recorded_dialogs.h"
#include "platform/text_forms.h"
#include "sites/json_text.h"

namespace sitewalk {
namespace {

void AppendRect(std::string& out, const ScreenRect& rect) {
  out += '[';
  out += FormatFloat(rect.x);
  out += ',';
  out += FormatFloat(rect.y);
  out += ',';
  out += FormatFloat(rect.width);
  out += ',';
  out += FormatFloat(rect.height);
  out += ']';
}

// Separates the members of an array: nothing before the first.
void Separate(std::string& out, bool& first) {
  if (!first) out += ',';
  first = false;
}

}  // namespace

// The result refers to the cache itself and its entries hold raw pointers, so ask again each frame
// rather than keep it across a change of the scene's structure.
const std::vector<UiObjects::Entry>& UiObjects::Of(const Engine& engine) {
  // An empty optional equals no number, so the first call always searches, even at revision 0.
  if (revision_ == engine.structureRevision()) return entries_;
  entries_.clear();
  for (const auto& object : engine.objects()) {
    const TextLabel* label = object->GetComponent<TextLabel>();
    const Button* button = object->GetComponent<Button>();
    if (label || button) entries_.push_back({object.get(), label, button});
  }
  revision_ = engine.structureRevision();
  return entries_;
}

void TakeUiMarks(const Engine& engine, UiObjects& objects, const DialogPassRecord& pass,
                 int screenWidth, int screenHeight, UiMarks& marks) {
  marks.scenesLoaded = engine.scenesLoaded();
  marks.screenWidth = screenWidth;
  marks.screenHeight = screenHeight;
  marks.elements.clear();
  for (const UiObjects::Entry& entry : objects.Of(engine)) {
    // Activity is tested here and not in the cache, so an object that is switched off drops out of
    // the marks without the list being built again.
    if (!entry.object->active() || entry.object->destroyRequested()) continue;
    // The -1 keeps a missing part apart from real values: a label with 3 redraws and no button
    // gives 3 and -1, a disabled button without a label gives -1 and 0.
    marks.elements.push_back({entry.object, entry.label ? entry.label->redraws() : -1,
                              entry.button ? static_cast<int>(entry.button->interactable()) : -1});
  }
  marks.dialog.clear();
  for (const DialogWindowRecord& window : pass.windows) {
    marks.dialog.push_back({window.rect, window.title, window.id, false});
  }
  for (const DialogControlRecord& control : pass.controls) {
    marks.dialog.push_back({control.rect, control.text, control.window,
                            control.kind == DialogControlRecord::Kind::kButton});
  }
}

std::string DescribeUi(const Engine& engine, const DialogPassRecord& pass, int screenWidth,
                       int screenHeight) {
  std::string out = "{\"scene\":";
  // Text goes through AppendJsonString and is not appended raw, since a bare quote in a name or
  // label would end the JSON string early.
  AppendJsonString(out, engine.sceneName());
  out += ",\"screen\":[" + std::to_string(screenWidth) + ',' + std::to_string(screenHeight) + ']';

  // Buttons collect in a string of their own, so that one walk over the objects fills both arrays;
  // an object with a label and a button appears in each.
  std::string buttons;
  bool firstLabel = true;
  bool firstButton = true;
  out += ",\"labels\":[";
  for (const auto& object : engine.objects()) {
    if (!object->active() || object->destroyRequested()) continue;
    if (const TextLabel* label = object->GetComponent<TextLabel>()) {
      Separate(out, firstLabel);
      out += "{\"object\":";
      AppendJsonString(out, object->name());
      out += ",\"text\":";
      AppendJsonString(out, label->text());
      out += '}';
    }
    if (const Button* button = object->GetComponent<Button>()) {
      Separate(buttons, firstButton);
      buttons += "{\"object\":";
      AppendJsonString(buttons, object->name());
      buttons += ",\"caption\":";
      AppendJsonString(buttons, button->caption());
      // Both branches also close the button's object, so no brace follows.
      buttons += button->interactable() ? ",\"interactable\":true}" : ",\"interactable\":false}";
    }
  }
  out += "],\"buttons\":[" + buttons + "]";

  bool firstWindow = true;
  out += ",\"windows\":[";
  for (const DialogWindowRecord& window : pass.windows) {
    Separate(out, firstWindow);
    out += "{\"id\":" + std::to_string(window.id) + ",\"rect\":";
    AppendRect(out, window.rect);
    out += ",\"title\":";
    AppendJsonString(out, window.title);
    out += '}';
  }
  bool firstControl = true;
  out += "],\"controls\":[";
  for (const DialogControlRecord& control : pass.controls) {
    Separate(out, firstControl);
    // Every kind other than kButton is written as a label, so a new kind of control needs its own
    // case here.
    out += control.kind == DialogControlRecord::Kind::kButton ? "{\"kind\":\"button\",\"rect\":"
                                                              : "{\"kind\":\"label\",\"rect\":";
    AppendRect(out, control.rect);
    out += ",\"text\":";
    AppendJsonString(out, control.text);
    out += ",\"window\":" + std::to_string(control.window) + '}';
  }
  out += "]}";
  return out;
}

}  // namespace sitewalk
