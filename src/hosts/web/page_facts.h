#pragma once

#include <emscripten/val.h>

namespace sitewalk {

// The core's names the page acts on, read once at boot: {fineLocationPermission, menuScene,
// arScene, controllers: [{name, atCoordinates}]}, the first controller the default, atCoordinates
// true for the one that places each object at its site's coordinates.
emscripten::val PageFacts();

}  // namespace sitewalk
