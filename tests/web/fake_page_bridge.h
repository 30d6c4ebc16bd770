/*
 * Stands in for the browser page in tests of the web host. Calls from the host are recorded in
 * public fields, and the answers it gets come from fields that a test sets beforehand.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hosts/web/page_bridge.h"

namespace sitewalk::testing {

// The page as the host sees it, recording every call; storage is a map that may refuse writes.
class FakePageBridge : public PageBridge {
 public:
  struct PermissionRequest {
    std::string permission;
    int id;
  };

  void Log(std::string_view line) override { log.emplace_back(line); }
  std::optional<std::string> SettingsGet(const std::string& key) override {
    auto found = storage.find(key);
    if (found == storage.end()) return std::nullopt;
    return found->second;
  }
  bool SettingsSet(const std::string& key, const std::string& value) override {
    // A refused write leaves the earlier value in place, and reads go on working.
    if (refuseWrites) return false;
    storage[key] = value;
    return true;
  }
  bool PermissionGranted(const std::string&) override { return granted; }
  // Only notes the request; the test delivers the answer itself, using the recorded id.
  void RequestPermission(const std::string& permission, int requestId) override {
    requests.push_back({permission, requestId});
  }
  void StartLocation(float, float) override { ++locationStarts; }
  void EnableCompass(bool enabled) override { compass = enabled; }
  void ShowUi(const std::string& json) override { uis.push_back(json); }
  void ResetArSession() override { ++arResets; }

  std::vector<std::string> log;
  std::map<std::string, std::string> storage;
  bool refuseWrites = false;
  bool granted = false;
  std::vector<PermissionRequest> requests;
  int locationStarts = 0;
  // Holds the latest state asked for, unlike the counters beside it.
  bool compass = false;
  // Descriptions in the order shown, so the last is the current one.
  std::vector<std::string> uis;
  int arResets = 0;
};

}  // namespace sitewalk::testing
