/*
 * Replays the walker's recorded points as location fixes, unsmoothed, by the simulated clock.
 * Start begins the warm-up, and LastFix yields a default fix until Status reports running.
 */
#include "platform/sim/sim_location_device.h"

#include "platform/sim/sim_clock.h"
#include "platform/sim/walker.h"

namespace sitewalk {

SimLocationDevice::SimLocationDevice(const Walker& walker, const SimClock& clock,
                                     SimLocationConfig config)
    : walker_(walker), clock_(clock), config_(config) {}

void SimLocationDevice::Start(float desiredAccuracyMeters, float updateDistanceMeters) {
  // Later calls change the accuracy and distance but keep the first start time, so they do not
  // repeat the warm-up.
  if (startCalls_ == 0) startTime_ = clock_.now;
  ++startCalls_;
  desiredAccuracyMeters_ = desiredAccuracyMeters;
  updateDistanceMeters_ = updateDistanceMeters;
}

LocationStatus SimLocationDevice::Status() const {
  if (startCalls_ == 0) return LocationStatus::kStopped;
  // Checked before `failStart`, so a failing start also shows as initializing until the warm-up is
  // over.
  if (config_.neverReady || clock_.now < startTime_ + config_.warmupSeconds) {
    return LocationStatus::kInitializing;
  }
  return config_.failStart ? LocationStatus::kFailed : LocationStatus::kRunning;
}

LocationFix SimLocationDevice::LastFix() const {
  if (Status() != LocationStatus::kRunning) return {};
  const WalkPoint* point = walker_.LastPointAt(clock_.now);
  // Running, but the walk's first point is still ahead.
  if (!point) return {};
  return {static_cast<float>(point->latitude),
          static_cast<float>(point->longitude),
          point->altitude,
          point->horizontalAccuracy,
          point->verticalAccuracy,
          point->timestamp};
}

}  // namespace sitewalk
