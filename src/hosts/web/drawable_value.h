#pragma once

#include <emscripten/val.h>

#include <glm/vec3.hpp>

#include "hosts/web/session_objects.h"

namespace sitewalk {

// [x, y, z].
emscripten::val Triple(glm::vec3 v);
// A live clone as the page draws it: {id, template, position [x, y, z], rotation [x, y, z, w],
// scale [x, y, z], anchored, sound: {distanceModel, minDistance, maxDistance, playing} or null},
// in the AR session's space, engine axes. The distance model is the Web Audio panner's that fades
// the sound as its roll-off mode does.
emscripten::val DrawableValue(const SessionObjects::View& view);

}  // namespace sitewalk
