/*
 * Reaches the transform and the engine through the owning object, so both need an attached
 * component; ToString also works without one.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace sitewalk {

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

Engine& Component::engine() const {
  return owner_->engine();
}

void Component::OnFrame() {}

void Component::OnGui() {}

void Component::StartRoutine(Routine routine) {
  // A routine that finishes in this pass is not stored. Otherwise the engine must learn its wake
  // time, because it skips the routine phase until the earliest one.
  routine.Resume();
  if (routine.done()) return;
  engine().RoutineWaiting(routine.resumeAt());
  routines_.push_back(std::move(routine));
}

std::string Component::ToString() const {
  std::string text = owner_ ? owner_->name() : std::string();
  text += " <";
  text += KindName();
  text += '>';
  return text;
}

}  // namespace sitewalk
