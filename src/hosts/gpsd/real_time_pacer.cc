#include "hosts/gpsd/real_time_pacer.h"

#include <thread>

namespace sitewalk {

RealTimePacer::RealTimePacer(int framesPerSecond) : framesPerSecond_(framesPerSecond) {}

void RealTimePacer::WaitForFrame(int64_t frame) {
  if (!start_) {
    start_ = Clock::now();
    firstFrame_ = frame;
    return;
  }
  // From the start each time, not from the previous frame, so that rounding never adds up.
  auto due = *start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                           static_cast<double>(frame - firstFrame_) / framesPerSecond_));
  std::this_thread::sleep_until(due);
}

}  // namespace sitewalk
