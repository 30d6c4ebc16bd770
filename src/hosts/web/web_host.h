#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/dialogs/recorded_dialogs.h"
#include "hosts/web/session_objects.h"
#include "hosts/web/ui_description.h"
#include "hosts/web/web_ar_device.h"
#include "hosts/web/web_location_device.h"
#include "hosts/web/web_permissions.h"
#include "hosts/web/web_settings_store.h"
#include "platform/host.h"

namespace sitewalk {

class PageBridge;

struct WebHostConfig {
  // The dialog layout's size in pixels: the page's layout screen, which it scales to the viewport.
  int screenWidth = 1080;
  int screenHeight = 2340;
  bool geolocation = true;
  // Fixes reported coarser than this many metres are not taken (TakesFix); none: all are.
  std::optional<float> maxAccuracyMeters{};
  WebArCapabilities ar;
};

// The phone's browser as a device: each service is a thin layer over the page. The dialogs are
// the headless toolkit that answers taps by layout point; the page draws what each pass recorded.
class WebHost : public Host {
 public:
  // `bridge` must outlive the host.
  WebHost(PageBridge& bridge, const WebHostConfig& config);

  LocationDevice& location() override { return location_; }
  SettingsStore& settings() override { return settings_; }
  PermissionService& permissions() override { return permissions_; }
  DialogToolkit& dialogs() override { return dialogs_; }
  ArDevice& ar() override { return ar_; }

  // Delivers the permission answers the page has received since the last frame.
  void BeforeFrame(Engine& engine) override;
  // Keeps the session's content together and tells the page of what changed on screen.
  void AfterFrame(Engine& engine) override;
  void ObjectCloned(SceneObject& clone) override { sessionObjects_.Cloned(clone); }

  WebLocationDevice& webLocation() { return location_; }
  WebPermissions& webPermissions() { return permissions_; }
  RecordedDialogs& screenDialogs() { return dialogs_; }
  WebArDevice& webAr() { return ar_; }
  SessionObjects& sessionObjects() { return sessionObjects_; }
  std::vector<SessionObjects::View> sessionObjectsView() const { return sessionObjects_.Views(); }
  uint32_t sessionObjectsRevision() const { return sessionObjects_.revision(); }

 private:
  PageBridge& bridge_;
  WebLocationDevice location_;
  WebSettingsStore settings_;
  WebPermissions permissions_;
  RecordedDialogs dialogs_;
  WebArDevice ar_;
  SessionObjects sessionObjects_;
  UiObjects uiObjects_;
  UiMarks shownMarks_;
  UiMarks marks_;
};

}  // namespace sitewalk
