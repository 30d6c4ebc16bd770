#pragma once

#include <cstddef>
#include <optional>

#include "platform/location.h"

namespace sitewalk {

class Walker;
struct SimClock;

// How the simulated location service behaves once the app starts it.
struct SimLocationConfig {
  bool enabledByUser = true;  // false: location switched off for the device
  double warmupSeconds = 1;   // time spent initialising after the first start
  bool failStart = false;     // the start fails once the warm-up is over
  bool neverReady = false;    // stays initialising for ever
  // Points reported coarser than this many metres are not taken (TakesFix); none: all are.
  std::optional<float> maxAccuracyMeters{};
};

// The device location service of the simulated device: it reports the walker's recorded points on
// the simulated clock.
//
// Status: kStopped until the first Start; then kInitializing until warmupSeconds have passed since
// that start (for ever with neverReady); then kRunning, or kFailed with failStart. A failed start
// thus reads initialising during the warm-up and failed once it is over, as a receiver that
// searches for satellites before it gives up. Start is not refused when location is switched off
// for the device; the app is expected to test IsEnabledByUser first.
//
// A later Start (the AR scene loaded again) is counted and its arguments recorded, but the service
// keeps the state it has: it was never stopped, so a running service goes on running at once.
class SimLocationDevice : public LocationDevice {
 public:
  // `walker` and `clock` must outlive the device.
  SimLocationDevice(const Walker& walker, const SimClock& clock, SimLocationConfig config = {});

  bool IsEnabledByUser() const override { return config_.enabledByUser; }
  void EnableCompass(bool enabled) override { compassEnabled_ = enabled; }
  void Start(float desiredAccuracyMeters, float updateDistanceMeters) override;
  LocationStatus Status() const override;
  // While running: the walker's latest recorded point at or before the clock's time that the
  // accuracy limit takes, its coordinates narrowed to float. All zero before the first such point
  // and whenever not running.
  LocationFix LastFix() const override;

  // What the app asked for, for tests and reports.
  bool compassEnabled() const { return compassEnabled_; }
  int startCalls() const { return startCalls_; }
  float desiredAccuracyMeters() const { return desiredAccuracyMeters_; }  // of the last Start
  float updateDistanceMeters() const { return updateDistanceMeters_; }    // of the last Start
  // Clock time of the first Start; meaningful once startCalls() > 0.
  double startTime() const { return startTime_; }

 private:
  const Walker& walker_;
  const SimClock& clock_;
  SimLocationConfig config_;
  bool compassEnabled_ = false;
  int startCalls_ = 0;
  float desiredAccuracyMeters_ = 0;
  float updateDistanceMeters_ = 0;
  double startTime_ = 0;
  // How far LastFix has looked through the walker's points and the latest it took, as indices:
  // the clock only goes forward, so each point is judged once.
  mutable std::size_t judged_ = 0;
  mutable std::optional<std::size_t> taken_;
};

}  // namespace sitewalk
