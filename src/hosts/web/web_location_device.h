#pragma once

#include "platform/location.h"

namespace sitewalk {

class PageBridge;

// A fix as the page's watch reports it, in the browser's numbers.
struct PageFix {
  double latitude = 0;
  double longitude = 0;
  double altitude = 0;
  double horizontalAccuracy = 0;
  double verticalAccuracy = 0;
  double timestamp = 0;  // seconds since the Unix epoch
};

// The device location service of the browser: the page's position watch.
//
// Status: kStopped until Start; kInitializing until the first fix; then kRunning. A refusal (the
// watch's error code 1) fails the service; "position unavailable" and "timeout" (codes 2 and 3)
// are passing states of a watch that goes on, so they change nothing. A Start after a failure
// watches again; a Start while watching keeps the watch.
class WebLocationDevice : public LocationDevice {
 public:
  // `geolocation`: whether the browser offers location at all; without it location reads as
  // switched off. Fixes coarser than `maxAccuracyMeters` are dropped as they come (TakesFix).
  WebLocationDevice(PageBridge& bridge, bool geolocation,
                    std::optional<float> maxAccuracyMeters = std::nullopt);

  bool IsEnabledByUser() const override { return geolocation_; }
  void EnableCompass(bool enabled) override;
  void Start(float desiredAccuracyMeters, float updateDistanceMeters) override;
  LocationStatus Status() const override { return status_; }
  // The latest fix while running; all zero otherwise.
  LocationFix LastFix() const override;

  // From the page's watch. A fix no receiver gives is dropped, as the track readers drop such
  // points: a value that is not a finite number (or beyond a float), a latitude beyond ±90° or a
  // longitude beyond ±180°, a negative accuracy; so is a fix older than the last one.
  void Deliver(const PageFix& fix);
  void DeliverError(int code);

 private:
  PageBridge& bridge_;
  bool geolocation_;
  std::optional<float> maxAccuracyMeters_;
  LocationStatus status_ = LocationStatus::kStopped;
  LocationFix last_;
};

}  // namespace sitewalk
