#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace sitewalk {

// Paces a frame loop by the wall clock: frame n is due n / framesPerSecond seconds after the
// first wait, so the engine's clock keeps to real time. A loop that falls behind (a slow frame, a
// blocking call) runs its late frames at once until it has caught up.
class RealTimePacer {
 public:
  // `framesPerSecond` > 0.
  explicit RealTimePacer(int framesPerSecond);

  // Sleeps until `frame` is due; the first call starts the clock, at the frame it is given.
  void WaitForFrame(int64_t frame);

 private:
  using Clock = std::chrono::steady_clock;

  int framesPerSecond_;
  std::optional<Clock::time_point> start_;
  int64_t firstFrame_ = 0;
};

}  // namespace sitewalk
