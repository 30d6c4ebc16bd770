// The module the page loads: the app object and the bridge through which the core calls the page.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <string>

#include "hosts/web/drawable_value.h"
#include "hosts/web/page_bridge.h"
#include "hosts/web/page_facts.h"
#include "hosts/web/page_sites.h"
#include "hosts/web/web_app.h"
#include "sites/site_file.h"

namespace sitewalk {
namespace {

using emscripten::val;

// The page's bridge object, called by name.
class ValPageBridge : public PageBridge {
 public:
  explicit ValPageBridge(val bridge) : bridge_(std::move(bridge)) {}

  void Log(std::string_view line) override { bridge_.call<void>("log", std::string(line)); }
  std::optional<std::string> SettingsGet(const std::string& key) override {
    val stored = bridge_.call<val>("settingsGet", key);
    if (!stored.isString()) return std::nullopt;
    return stored.as<std::string>();
  }
  bool SettingsSet(const std::string& key, const std::string& value) override {
    return bridge_.call<val>("settingsSet", key, value).as<bool>();
  }
  bool PermissionGranted(const std::string& permission) override {
    return bridge_.call<val>("permissionGranted", permission).as<bool>();
  }
  void RequestPermission(const std::string& permission, int requestId) override {
    bridge_.call<void>("requestPermission", permission, requestId);
  }
  void StartLocation(float desiredAccuracyMeters, float updateDistanceMeters) override {
    bridge_.call<void>("startLocation", desiredAccuracyMeters, updateDistanceMeters);
  }
  void EnableCompass(bool enabled) override { bridge_.call<void>("enableCompass", enabled); }
  void ShowUi(const std::string& json) override { bridge_.call<void>("showUi", json); }
  void ResetArSession() override { bridge_.call<void>("arSessionReset"); }

 private:
  val bridge_;
};

template <typename T>
T Option(const val& config, const char* name, T fallback) {
  val value = config[name];
  return value.isUndefined() || value.isNull() ? fallback : value.as<T>();
}

std::unique_ptr<WebApp> CreateApp(val bridge, val config) {
  WebAppConfig app;
  app.host.screenWidth = Option(config, "screenWidth", app.host.screenWidth);
  app.host.screenHeight = Option(config, "screenHeight", app.host.screenHeight);
  app.host.geolocation = Option(config, "geolocation", app.host.geolocation);
  app.host.ar.planeDetection = Option(config, "planeDetection", false);
  app.host.ar.raycast = Option(config, "raycast", false);
  app.framesPerSecond = Option(config, "framesPerSecond", app.framesPerSecond);
  if (app.framesPerSecond <= 0) app.framesPerSecond = 60;
  app.app.zoneHoldSeconds = WalkInUse().zoneHoldSeconds;
  if (WalkInUse().maxAccuracyMeters) {
    app.host.maxAccuracyMeters = static_cast<float>(*WalkInUse().maxAccuracyMeters);
  }
  app.app.controller = PlacementControllerNamed(Option<std::string>(config, "controller", ""));
  return std::make_unique<WebApp>(std::make_unique<ValPageBridge>(std::move(bridge)), app);
}

void LocationFixFromPage(WebApp& app, double latitude, double longitude, double altitude,
                         double horizontalAccuracy, double verticalAccuracy, double timestamp) {
  app.DeliverFix({latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy, timestamp});
}

void AnchorPoseFromPage(WebApp& app, int id, float x, float y, float z, float qx, float qy,
                        float qz, float qw) {
  const float pose[] = {x, y, z, qx, qy, qz, qw};
  app.SetAnchorPose(id, PoseFromPage(pose));
}

template <typename T, size_t N>
val ViewOf(T (&values)[N]) {
  return val(emscripten::typed_memory_view(N, values));
}
template <typename T>
val ViewOf(T& value) {
  return val(emscripten::typed_memory_view(1, &value));
}

// A typed-array view of each field of the app's frame exchange, by the field's name (one element
// but for the pose), and the app's address for sitewalk_advance. A view empties when the module's
// memory grows, and the page then asks again.
val ExchangeOf(WebApp& app) {
  FrameExchange& exchange = app.exchange();
  val views = val::object();
  views.set("app", reinterpret_cast<uintptr_t>(&app));
  views.set("cameraPosePosted", ViewOf(exchange.cameraPosePosted));
  views.set("trackedPlanes", ViewOf(exchange.trackedPlanes));
  views.set("quitRequested", ViewOf(exchange.quitRequested));
  views.set("drawablesRevision", ViewOf(exchange.drawablesRevision));
  views.set("cameraPose", ViewOf(exchange.cameraPose));
  return views;
}

val Drawables(const WebApp& app) {
  val out = val::array();
  for (const SessionObjects::View& view : app.Drawables())
    out.call<void>("push", DrawableValue(view));
  return out;
}

// [x, y, z], or null before the AR scene's map has an origin.
val VisitorGroundPositionOf(const WebApp& app) {
  const std::optional<glm::vec3> position = app.VisitorGroundPosition();
  return position ? Triple(*position) : val::null();
}

// Whether the press opens the AR scene: the page then starts its session within the same tap.
bool PressFromPage(WebApp& app, const std::string& objectName) {
  return app.Press(objectName).opensArScene;
}

std::string SceneNameOf(const WebApp& app) {
  return app.SceneName();
}

}  // namespace

// The page's call of every frame, straight into the module: a method called through the bindings
// checks its object and its argument each time, which costs the frame more than the call's own
// work. `app` is the address that exchange() gives.
extern "C" EMSCRIPTEN_KEEPALIVE int sitewalk_advance(WebApp* app, double nowMs) {
  return app->Advance(nowMs);
}

EMSCRIPTEN_BINDINGS(sitewalk) {
  emscripten::class_<WebApp>("App")
      .function("boot", &WebApp::Boot)
      .function("step", &WebApp::Step)
      .function("press", &PressFromPage)
      .function("tap", &WebApp::Tap)
      .function("backKey", &WebApp::BackKey)
      .function("resize", &WebApp::Resize)
      .function("locationFix", &LocationFixFromPage)
      .function("locationError", &WebApp::DeliverLocationError)
      .function("permissionAnswer", &WebApp::DeliverPermissionAnswer)
      .function("exchange", &ExchangeOf)
      .function("drawables", &Drawables)
      .function("setAnchorPose", &AnchorPoseFromPage)
      .function("visitorGroundPosition", &VisitorGroundPositionOf)
      .function("sceneName", &SceneNameOf);
  emscripten::function("createApp", &CreateApp);
  emscripten::function("useSites", &UseSitesFromPage);
  emscripten::function("builtInSites", &BuiltInSitesForPage);
  emscripten::function("facts", &PageFacts);
}

}  // namespace sitewalk
