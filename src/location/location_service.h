#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/engine_object.h"
#include "engine/log.h"

namespace sitewalk {

class LocationDevice;

// The five values of a stored fix, as a read through the location singleton sees them. 0 in
// latitude or longitude means that there is no fix yet.
struct LocationReading {
  float latitude = 0;       // degrees
  float longitude = 0;      // degrees
  float altitude = 0;       // as the device location service reports it
  float horizAccuracy = 0;  // as reported
  float vertAccuracy = 0;   // as reported

  friend bool operator==(const LocationReading&, const LocationReading&) = default;
};

// Starts the device location service when it starts, waits up to 20 one-second waits for it to
// come up, logs the first fix in full and from then on stores the latest fix in its public fields
// every UPDATE_TIME seconds, for as long as it lives. Needs an engine with a host.
class LocationService : public ComponentOf<LocationService> {
 public:
  static inline LoggerRef mLogger = EngineLogger();
  static constexpr std::string_view kTAG = "LocationService";

  // The location singleton: the stored values of the component whose start routine ran last, or
  // all 0 before the first one starts. It hands out values, never the component: readers (the
  // placement controllers, on every check) cannot reach a component that has gone with its scene.
  // Once that component has gone, the values it last stored stay readable here, unchanged, until
  // the next component starts; the singleton is never cleared. Only the start routine sets it, in
  // its first step.
  static LocationReading Instance();
  // Whether `service` is the component that the singleton follows.
  static bool IsInstance(const LocationService& service);

  // The last stored fix; 0 until one is stored. Written only by this component's routines.
  float latitude = 0;
  float longitude = 0;
  float altitude = 0;
  float horizAccuracy = 0;
  float vertAccuracy = 0;

  static constexpr float desiredAccuracyInMeters = 5.0f;
  static constexpr float updateDistanceInMeters = 0.1f;
  static constexpr float UPDATE_TIME = 2.0f;

  std::string_view KindName() const override { return "location service"; }

 protected:
  void OnStart() override;

 private:
  // The start routine: from "Start." to the first stored fix, or to the end without one.
  Routine StartService();
  // The update routine: stores the latest fix and logs it, then waits UPDATE_TIME, for ever.
  Routine updateGPS();

  LocationDevice& device() const;
  LocationReading Reading() const;
  // Stores the last fix into the five fields, each value from its own read.
  void StoreLastFix(const LocationDevice& location);
  // Makes this component the one the singleton follows.
  void BecomeInstance();

  static inline Ref<LocationService> instance_;
  // The values of instance_ as last stored, read once it has gone.
  static inline LocationReading instanceReading_;
};

}  // namespace sitewalk
