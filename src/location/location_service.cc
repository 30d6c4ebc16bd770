/*
 * Runs the location service as two coroutines and publishes its values. StartService claims the
 * singleton, starts the device and polls its status once a second; when the device is up it hands
 * over to updateGPS, which copies and logs the latest fix at a steady interval. Each copy goes to
 * the component's fields and, while the component is the singleton, also to a static snapshot that
 * Instance falls back on once the component has gone.
 */
#include "location/location_service.h"

#include <string>

#include "diagnostics/tagged_logger.h"
#include "engine/engine.h"
#include "platform/host.h"
#include "platform/location.h"
#include "platform/text_forms.h"

namespace sitewalk {
namespace {

constexpr int kMaxWaits = 20;
constexpr float kWaitSeconds = 1.0f;
// Significant digits of the logged values: all that a float holds, and a double's for the time.
constexpr int kFloatDigits = 7;
constexpr int kTimestampDigits = 15;

std::string Digits(float value) {
  return FormatSignificant(value, kFloatDigits);
}

}  // namespace

LocationReading LocationService::Instance() {
  if (const LocationService* service = instance_.get()) return service->Reading();
  return instanceReading_;
}

bool LocationService::IsInstance(const LocationService& service) {
  return instance_.get() == &service;
}

void LocationService::OnStart() {
  StartRoutine(StartService());
}

LocationDevice& LocationService::device() const {
  return engine().host().location();
}

LocationReading LocationService::Reading() const {
  return {latitude, longitude, altitude, horizAccuracy, vertAccuracy};
}

void LocationService::BecomeInstance() {
  instance_ = this;
  // The snapshot is replaced at once, before any fix, so a fix stored by an earlier component
  // stops being readable here.
  instanceReading_ = Reading();
}

void LocationService::StoreLastFix(const LocationDevice& location) {
  latitude = location.LastFix().latitude;
  longitude = location.LastFix().longitude;
  altitude = location.LastFix().altitude;
  horizAccuracy = location.LastFix().horizontalAccuracy;
  vertAccuracy = location.LastFix().verticalAccuracy;
  // A component displaced by a later one goes on updating its own fields but must not overwrite
  // the snapshot of its successor.
  if (IsInstance(*this)) instanceReading_ = Reading();
}

Routine LocationService::StartService() {
  BecomeInstance();
  mLogger = CreateTaggedLogger();
  mLogger->Log(kTAG, "Start.");

  LocationDevice& location = device();
  if (!location.IsEnabledByUser()) co_return;
  location.EnableCompass(true);
  location.Start(desiredAccuracyInMeters, updateDistanceInMeters);

  int maxWait = kMaxWaits;
  while (location.Status() == LocationStatus::kInitializing && maxWait > 0) {
    co_await WaitForSeconds{kWaitSeconds};
    --maxWait;
  }
  // maxWait counts from 20 down to 0, one per wait, so 0 means that all the waits were used; the
  // routine then ends without storing a fix.
  if (maxWait < 1) {
    mLogger->Log(kTAG, "Timed out");
    co_return;
  }
  if (location.Status() == LocationStatus::kFailed) {
    mLogger->Log(kTAG, "Unable to determine device location");
    co_return;
  }

  std::string line = "Location: Lat";
  line += Digits(location.LastFix().latitude);
  line += " Lon: ";
  line += Digits(location.LastFix().longitude);
  line += " Alt: ";
  line += Digits(location.LastFix().altitude);
  line += " horizAccuracy: ";
  line += Digits(location.LastFix().horizontalAccuracy);
  line += " verticalAccuracy: ";
  line += Digits(location.LastFix().verticalAccuracy);
  line += " time: ";
  line += FormatSignificant(location.LastFix().timestamp, kTimestampDigits);
  mLogger->Log(kTAG, line);

  StoreLastFix(location);
  // updateGPS stores and logs before its first wait, so the fix logged in full above is followed
  // at once by a short line.
  StartRoutine(updateGPS());
}

Routine LocationService::updateGPS() {
  WaitForSeconds updateTime{UPDATE_TIME};
  LocationDevice& location = device();
  while (true) {
    StoreLastFix(location);
    std::string line = "Location: Lat";
    line += Digits(location.LastFix().latitude);
    line += " Lon: ";
    line += Digits(location.LastFix().longitude);
    mLogger->Log(kTAG, line);
    // This wait hands control back to the engine; without it the endless loop would never let a
    // frame finish.
    co_await updateTime;
  }
}

}  // namespace sitewalk
