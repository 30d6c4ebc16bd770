#pragma once

#include <emscripten/val.h>

#include <glm/vec3.hpp>

#include "hosts/web/session_objects.h"

namespace sitewalk {

// [x, y, z].
emscripten::val Triple(glm::vec3 v);
// A live clone as the page draws it: {id, template, position [x, y, z], rotation [x, y, z, w],
// scale [x, y, z], anchored, sound: {rolloff, minDistance, maxDistance, playing} or null}, in the
// AR session's space, engine axes.
emscripten::val DrawableValue(const SessionObjects::View& view);

}  // namespace sitewalk
