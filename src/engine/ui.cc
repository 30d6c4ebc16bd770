/*
 * Runs button clicks through the engine's guard and finds buttons by object name.
 */
#include "engine/ui.h"

#include "engine/engine.h"

namespace sitewalk {

bool Button::Press() {
  if (!interactable_) return false;
  if (onClick_) engine().Guard(this, onClick_);
  return true;
}

Button* FindButton(Engine& engine, std::string_view objectName) {
  for (const auto& object : engine.objects()) {
    if (!object->active() || object->destroyRequested() || object->name() != objectName) continue;
    // A matching object without a button does not end the search; a later namesake may have one.
    if (auto* button = object->GetComponent<Button>()) return button;
  }
  return nullptr;
}

}  // namespace sitewalk
