#pragma once

namespace sitewalk {

// The simulated device's view of the engine clock, moved by the device at the start of each frame.
struct SimClock {
  double now = 0;  // seconds since the app started
};

}  // namespace sitewalk
