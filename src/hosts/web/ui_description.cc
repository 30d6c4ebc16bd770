#include "hosts/web/ui_description.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/ui.h"
#include "hosts/dialogs/recorded_dialogs.h"
#include "platform/text_forms.h"

namespace sitewalk {
namespace {

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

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

void TakeUiMarks(const Engine& engine, const DialogPassRecord& pass, int screenWidth,
                 int screenHeight, UiMarks& marks) {
  marks.scenesLoaded = engine.scenesLoaded();
  marks.screenWidth = screenWidth;
  marks.screenHeight = screenHeight;
  marks.elements.clear();
  for (const auto& object : engine.objects()) {
    if (!object->active() || object->destroyRequested()) continue;
    const TextLabel* label = object->GetComponent<TextLabel>();
    const Button* button = object->GetComponent<Button>();
    if (!label && !button) continue;
    marks.elements.push_back({object.get(), label ? label->redraws() : -1,
                              button ? static_cast<int>(button->interactable()) : -1});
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
  AppendString(out, engine.sceneName());
  out += ",\"screen\":[" + std::to_string(screenWidth) + ',' + std::to_string(screenHeight) + ']';

  std::string buttons;
  bool firstLabel = true;
  bool firstButton = true;
  out += ",\"labels\":[";
  for (const auto& object : engine.objects()) {
    if (!object->active() || object->destroyRequested()) continue;
    if (const TextLabel* label = object->GetComponent<TextLabel>()) {
      Separate(out, firstLabel);
      out += "{\"object\":";
      AppendString(out, object->name());
      out += ",\"text\":";
      AppendString(out, label->text());
      out += '}';
    }
    if (const Button* button = object->GetComponent<Button>()) {
      Separate(buttons, firstButton);
      buttons += "{\"object\":";
      AppendString(buttons, object->name());
      buttons += ",\"caption\":";
      AppendString(buttons, button->caption());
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
    AppendString(out, window.title);
    out += '}';
  }
  bool firstControl = true;
  out += "],\"controls\":[";
  for (const DialogControlRecord& control : pass.controls) {
    Separate(out, firstControl);
    out += control.kind == DialogControlRecord::Kind::kButton ? "{\"kind\":\"button\",\"rect\":"
                                                              : "{\"kind\":\"label\",\"rect\":";
    AppendRect(out, control.rect);
    out += ",\"text\":";
    AppendString(out, control.text);
    out += ",\"window\":" + std::to_string(control.window) + '}';
  }
  out += "]}";
  return out;
}

}  // namespace sitewalk
