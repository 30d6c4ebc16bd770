#include "hosts/web/frame_pacer.h"

#include <cmath>

namespace sitewalk {

int FramePacer::FramesDue(double nowMs) {
  if (!started_) {
    started_ = true;
    startMs_ = nowMs;
  }
  // Animation frames come at the display's rate, which rarely matches the engine's exactly; with
  // the frame boundaries half a step away from the expected callback times, jitter does not turn
  // a steady 1, 1, 1 into 0, 2, 0, 2.
  const double elapsedFrames = (nowMs - startMs_) * framesPerSecond_ / 1000.0;
  const int64_t due = static_cast<int64_t>(std::floor(elapsedFrames + 0.5)) + 1;
  int64_t frames = due - framesRun_;
  if (frames <= 0) return 0;
  if (frames > kMaxFramesPerCall) {
    framesRun_ = due - kMaxFramesPerCall;
    frames = kMaxFramesPerCall;
  }
  framesRun_ += frames;
  return static_cast<int>(frames);
}

}  // namespace sitewalk
