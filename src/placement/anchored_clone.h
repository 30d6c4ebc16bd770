#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/log.h"

namespace sitewalk {

class SceneObject;

// The rotation of a placement: the controller's own rotation, turned by half a turn about its
// vertical axis when `turned`.
glm::quat PlacementRotation(glm::quat own, bool turned);

// The common end of every placement: clones `objectTemplate` at `position` and `rotation`, gives
// the clone an anchor unless it already has one, logs the placement, and starts the clone's sound
// if it has one, logging that too. Lines go to `logger` under the placement tag.
SceneObject& PlaceAnchoredClone(Logger& logger, const SceneObject& objectTemplate,
                                glm::vec3 position, glm::quat rotation);

}  // namespace sitewalk
