/*
 * Turns the page's location callbacks into a status and a last fix. Start moves the status to
 * initializing, the first accepted fix makes it running, and a refused permission makes it failed,
 * after which Start may be called again.
 */
#include "platform/web/web_location_device.h"

#include "platform/web/page_bridge.h"

namespace sitewalk {
namespace {

constexpr int kPermissionDenied = 1;

}  // namespace

WebLocationDevice::WebLocationDevice(PageBridge& bridge, bool geolocation,
                                     std::optional<float> maxAccuracyMeters)
    : bridge_(bridge), geolocation_(geolocation), maxAccuracyMeters_(maxAccuracyMeters) {}

void WebLocationDevice::EnableCompass(bool enabled) {
  bridge_.EnableCompass(enabled);
}

void WebLocationDevice::Start(float desiredAccuracyMeters, float updateDistanceMeters) {
  if (status_ == LocationStatus::kInitializing || status_ == LocationStatus::kRunning) return;
  status_ = LocationStatus::kInitializing;
  last_ = {};
  bridge_.StartLocation(desiredAccuracyMeters, updateDistanceMeters);
}

LocationFix WebLocationDevice::LastFix() const {
  // Outside the running state callers get an empty fix, even if an earlier one is still stored.
  return status_ == LocationStatus::kRunning ? last_ : LocationFix{};
}

void WebLocationDevice::Deliver(const LocationFix& fix) {
  // A fix that arrives after a refusal belongs to no watch the app knows of.
  if (status_ == LocationStatus::kStopped || status_ == LocationStatus::kFailed) return;
  if (!TakesFix(fix, maxAccuracyMeters_)) return;
  last_ = fix;
  status_ = LocationStatus::kRunning;
}

void WebLocationDevice::DeliverError(int code) {
  // Other error codes leave the status alone, so a running service keeps its last fix and can
  // still receive more.
  if (code != kPermissionDenied || status_ == LocationStatus::kStopped) return;
  status_ = LocationStatus::kFailed;
}

}  // namespace sitewalk
