/*
 * Turns the page's position reports into the single latest fix that the app polls. Start opens the
 * watch and sets the status to initializing; Deliver filters each report and, on the first one
 * accepted, sets it to running; DeliverError can end it as failed. LastFix shows the stored fix
 * only while running, and reports that come before Start are dropped.
 */
#include "hosts/web/web_location_device.h"

#include <cmath>
#include <limits>

#include "hosts/web/page_bridge.h"
#include "platform/lat_lon.h"

namespace sitewalk {
namespace {

constexpr int kPermissionDenied = 1;

// NaN compares false and infinity exceeds the limit, so both fail here, as does a double such as
// 1e39 that a float cannot hold.
bool FitsFloat(double value) {
  return std::fabs(value) <= std::numeric_limits<float>::max();
}

bool Plausible(const PageFix& fix) {
  return FitsFloat(fix.altitude) && FitsFloat(fix.horizontalAccuracy) &&
         FitsFloat(fix.verticalAccuracy) && std::isfinite(fix.timestamp) &&
         OnEarth(fix.latitude, fix.longitude) && fix.horizontalAccuracy >= 0 &&
         fix.verticalAccuracy >= 0;
}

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
  return status_ == LocationStatus::kRunning ? last_ : LocationFix{};
}

void WebLocationDevice::Deliver(const PageFix& fix) {
  // A fix that arrives after a refusal belongs to no watch the app knows of.
  if (status_ == LocationStatus::kStopped || status_ == LocationStatus::kFailed) return;
  if (!Plausible(fix)) return;
  // An equal timestamp passes, so a repeated report replaces the stored one. Before running, last_
  // holds no fix to compare with.
  if (status_ == LocationStatus::kRunning && fix.timestamp < last_.timestamp) return;
  const LocationFix taken = {
      static_cast<float>(fix.latitude),         static_cast<float>(fix.longitude),
      static_cast<float>(fix.altitude),         static_cast<float>(fix.horizontalAccuracy),
      static_cast<float>(fix.verticalAccuracy), fix.timestamp};
  // The accuracy limit is tested before the status changes, so a first fix that is too coarse
  // leaves the service initializing.
  if (!TakesFix(taken, maxAccuracyMeters_)) return;
  last_ = taken;
  status_ = LocationStatus::kRunning;
}

void WebLocationDevice::DeliverError(int code) {
  if (code != kPermissionDenied || status_ == LocationStatus::kStopped) return;
  status_ = LocationStatus::kFailed;
}

}  // namespace sitewalk
