/*
 * Answers location queries from the clock and the walker's points at the moment of asking; no
 * state advances in between. Start records the time from which Status works out the warm-up, and
 * LastFix reports a point only while Status says running.
 */
#include "hosts/sim/sim_location_device.h"

#include "hosts/sim/sim_clock.h"
#include "hosts/sim/walker.h"

namespace sitewalk {

SimLocationDevice::SimLocationDevice(const Walker& walker, const SimClock& clock,
                                     SimLocationConfig config)
    : walker_(walker), clock_(clock), config_(config) {}

void SimLocationDevice::Start(float desiredAccuracyMeters, float updateDistanceMeters) {
  // A later Start must not move this time, or a running service would fall back into its warm-up.
  if (startCalls_ == 0) startTime_ = clock_.now;
  ++startCalls_;
  desiredAccuracyMeters_ = desiredAccuracyMeters;
  updateDistanceMeters_ = updateDistanceMeters;
}

LocationStatus SimLocationDevice::Status() const {
  if (startCalls_ == 0) return LocationStatus::kStopped;
  if (config_.neverReady || clock_.now < startTime_ + config_.warmupSeconds) {
    return LocationStatus::kInitializing;
  }
  return config_.failStart ? LocationStatus::kFailed : LocationStatus::kRunning;
}

LocationFix SimLocationDevice::LastFix() const {
  if (Status() != LocationStatus::kRunning) return {};
  std::optional<std::size_t> at = walker_.LastIndexAt(clock_.now);
  if (!at) return {};
  if (config_.maxAccuracyMeters) {
    if (*at < judged_) judged_ = 0, taken_.reset();
    for (; judged_ <= *at; ++judged_) {
      const WalkPoint& judged = walker_.points()[judged_];
      // A coarser point leaves the earlier choice in place: with a limit of 10 and accuracies 5,
      // 40, 8, the second point still reports the first. A point exactly at the limit is taken.
      if (judged.horizontalAccuracy <= *config_.maxAccuracyMeters) taken_ = judged_;
    }
    at = taken_;
    if (!at) return {};
  }
  const WalkPoint* point = &walker_.points()[*at];
  return {static_cast<float>(point->latitude),
          static_cast<float>(point->longitude),
          point->altitude,
          point->horizontalAccuracy,
          point->verticalAccuracy,
          point->timestamp};
}

}  // namespace sitewalk
