#pragma once

#include <emscripten/val.h>

#include "platform/web/session_objects.h"

namespace sitewalk {

// A live clone as the page draws it: {id, template, position [x, y, z], rotation [x, y, z, w],
// scale [x, y, z], anchored, sound: {rolloff, minDistance, maxDistance, playing} or null}, in the
// AR session's space, engine axes.
emscripten::val DrawableValue(const SessionObjects::View& view);

}  // namespace sitewalk
