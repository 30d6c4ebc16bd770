#pragma once

#include <cstdint>

#include "platform/transform.h"

namespace sitewalk {

// What the page and the core trade every frame through the module's memory rather than a call per
// value: a call across costs the page more than the numbers it carries. Before a frame the page
// writes what its session tracks, which the core takes once, at its next advance; after each
// advance the core writes what the page asks of every frame.
struct FrameExchange {
  // From the page.
  int32_t cameraPosePosted = 0;  // 1: cameraPose holds a pose not yet taken
  int32_t trackedPlanes = -1;    // the planes tracked now; -1: none reported since the last take
  // From the core.
  int32_t quitRequested = 0;
  uint32_t drawablesRevision = 0;
  // From the page, in session space.
  float cameraPose[7] = {};
};

// A pose as the page writes one: position x, y, z, then rotation x, y, z, w.
inline Transform PoseFromPage(const float values[7]) {
  Transform pose;
  pose.position = {values[0], values[1], values[2]};
  pose.rotation = glm::quat(values[6], values[3], values[4], values[5]);
  return pose;
}

}  // namespace sitewalk
