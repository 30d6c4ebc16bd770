#pragma once

#include <optional>

namespace sitewalk {

// The accuracy a device reports for a fix that gives none, metres.
inline constexpr float kUnknownHorizontalAccuracy = 5.0f;
inline constexpr float kUnknownVerticalAccuracy = 8.0f;

// One position report of the device location service.
struct LocationFix {
  float latitude = 0;            // degrees, north positive
  float longitude = 0;           // degrees, east positive
  float altitude = 0;            // metres
  float horizontalAccuracy = 0;  // metres
  float verticalAccuracy = 0;    // metres
  double timestamp = 0;          // seconds since the Unix epoch
};

// Whether a device takes `fix` under a walk's limit: a fix reported coarser than
// `maxAccuracyMeters` (a browser's first fixes from Wi-Fi or cell towers, say) is dropped, and the
// one before it stays the device's latest. Without a limit every fix is taken.
inline bool TakesFix(const LocationFix& fix, std::optional<float> maxAccuracyMeters) {
  return !maxAccuracyMeters || fix.horizontalAccuracy <= *maxAccuracyMeters;
}

enum class LocationStatus { kStopped, kInitializing, kRunning, kFailed };

// The device location service and its compass, as the app sees them.
class LocationDevice {
 public:
  virtual ~LocationDevice() = default;
  // Whether the user has location switched on for the device.
  virtual bool IsEnabledByUser() const = 0;
  virtual void EnableCompass(bool enabled) = 0;
  // Starts producing fixes; the status reads kInitializing until the service runs or fails.
  virtual void Start(float desiredAccuracyMeters, float updateDistanceMeters) = 0;
  // Read fresh on every call.
  virtual LocationStatus Status() const = 0;
  // The latest fix; all zero before the first one.
  virtual LocationFix LastFix() const = 0;
};

}  // namespace sitewalk
