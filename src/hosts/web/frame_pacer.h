#pragma once

#include <cstdint>

namespace sitewalk {

// Turns the page's animation frames into engine frames, so that the engine's fixed-step clock
// follows the wall clock: engine frame n is due n / framesPerSecond seconds after the first
// animation frame. A late animation frame runs the frames it missed, up to a cap; frames beyond
// the cap are dropped, so a page that was hidden for a minute does not replay that minute.
class FramePacer {
 public:
  static constexpr int kMaxFramesPerCall = 4;

  // `framesPerSecond` > 0.
  explicit FramePacer(int framesPerSecond) : framesPerSecond_(framesPerSecond) {}

  // How many engine frames to run at `nowMs` (milliseconds of a monotonic clock, as the page's
  // frame callbacks get them); 1 on the first call. A clock that goes back runs nothing.
  int FramesDue(double nowMs);

 private:
  int framesPerSecond_;
  bool started_ = false;
  double startMs_ = 0;
  int64_t framesRun_ = 0;
};

}  // namespace sitewalk
