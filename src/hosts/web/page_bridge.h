#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sitewalk {

// What the browser host needs of the page: every browser call of the host goes through here, so
// that the C++ side owns no browser API and a test can stand in for the page.
class PageBridge {
 public:
  virtual ~PageBridge() = default;
  // One line of the system log, text unchanged.
  virtual void Log(std::string_view line) = 0;
  // The stored text of a key, or nothing when it was never stored or storage cannot be read.
  virtual std::optional<std::string> SettingsGet(const std::string& key) = 0;
  // False when the browser refuses the write (quota, storage blocked).
  virtual bool SettingsSet(const std::string& key, const std::string& value) = 0;
  // The permission's current state, as the page last read it, is "granted".
  virtual bool PermissionGranted(const std::string& permission) = 0;
  // Makes the browser ask; the answer comes back later through the app, tagged with `requestId`.
  virtual void RequestPermission(const std::string& permission, int requestId) = 0;
  // Starts watching the position; fixes and errors come back through the app.
  virtual void StartLocation(float desiredAccuracyMeters, float updateDistanceMeters) = 0;
  virtual void EnableCompass(bool enabled) = 0;
  // The page's elements and dialogs changed; `json` describes all of them.
  virtual void ShowUi(const std::string& json) = 0;
  // The app restarted AR tracking: the planes reported so far are gone until the session finds
  // them again.
  virtual void ResetArSession() = 0;
};

}  // namespace sitewalk
