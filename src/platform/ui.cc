/*
 * Gates a button's click handler on `interactable_`; a press without a handler still succeeds.
 */
#include "platform/ui.h"

#include "platform/engine.h"

namespace sitewalk {

bool Button::Press() {
  if (!interactable_) return false;
  if (onClick_) engine().Guard(this, onClick_);
  return true;
}

}  // namespace sitewalk
