// The module the page loads: the app object and the bridge through which the core calls the page.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <string>

#include "placement/built_in_sites.h"
#include "placement/site_table.h"
#include "platform/sound_source.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_app.h"
#include "sites/site_file.h"

namespace sitewalk {
namespace {

using emscripten::val;

// The page's bridge object, called by name.
class ValPageBridge : public PageBridge {
 public:
  explicit ValPageBridge(val bridge) : bridge_(std::move(bridge)) {}

  // Copied into a std::string because embind has a ready conversion to a JavaScript string for
  // that type, not for a string_view.
  void Log(std::string_view line) override { bridge_.call<void>("log", std::string(line)); }
  std::optional<std::string> SettingsGet(const std::string& key) override {
    val stored = bridge_.call<val>("settingsGet", key);
    // Anything but a string, such as null or undefined, counts as not stored; an empty string is
    // still a stored value.
    if (!stored.isString()) return std::nullopt;
    return stored.as<std::string>();
  }
  bool SettingsSet(const std::string& key, const std::string& value) override {
    // The page's boolean answer becomes the result, so its function has to return one on every
    // path.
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

// The walk settings of the site file the page gave, for the apps created after it.
WalkSettings& WalkInUse() {
  // Created with its defaults on the first call and kept from then on, so CreateApp works whether
  // or not a site file was read before.
  static WalkSettings walk;
  return walk;
}

// A missing or null entry gives the fallback, while 0, false and an empty string are kept as
// given. `T` follows from the fallback, which therefore also decides how the page's value is
// converted.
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
  // These two fall back to a literal false, not to the config's own default: the page has to claim
  // each AR feature explicitly.
  app.host.ar.planeDetection = Option(config, "planeDetection", false);
  app.host.ar.raycast = Option(config, "raycast", false);
  app.framesPerSecond = Option(config, "framesPerSecond", app.framesPerSecond);
  // A page may pass 0 or a negative rate, which passes through Option unchanged; such a rate
  // becomes 60.
  if (app.framesPerSecond <= 0) app.framesPerSecond = 60;
  // The walk settings are copied here, so a site file read later does not alter this app's config.
  app.app.zoneHoldSeconds = WalkInUse().zoneHoldSeconds;
  // Without a limit in the site file the host config keeps its own default.
  if (WalkInUse().maxAccuracyMeters) {
    app.host.maxAccuracyMeters = static_cast<float>(*WalkInUse().maxAccuracyMeters);
  }
  // The type is spelled out because the literal would otherwise make `T` a const char*, which
  // could not be compared by content. Any other name than "coordinates" leaves the default
  // controller in place.
  if (Option<std::string>(config, "controller", "plane") == "coordinates") {
    app.app.controller = PlacementController::kCoordinates;
  }
  return std::make_unique<WebApp>(std::make_unique<ValPageBridge>(std::move(bridge)), app);
}

void LocationFixFromPage(WebApp& app, double latitude, double longitude, double altitude,
                         double horizontalAccuracy, double verticalAccuracy, double timestamp) {
  app.DeliverFix({latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy, timestamp});
}

// The page sends the quaternion as x, y, z, w, while the constructor is given w first: no rotation
// arrives as 0, 0, 0, 1 and becomes glm::quat(1, 0, 0, 0). The scale stays 1.
Transform Pose(float x, float y, float z, float qx, float qy, float qz, float qw) {
  Transform pose;
  pose.position = {x, y, z};
  pose.rotation = glm::quat(qw, qx, qy, qz);
  return pose;
}

void CameraPoseFromPage(WebApp& app, float x, float y, float z, float qx, float qy, float qz,
                        float qw) {
  app.SetCameraPose(Pose(x, y, z, qx, qy, qz, qw));
}

// `id` picks the anchor; the pose goes through the same reordering as the camera's.
void AnchorPoseFromPage(WebApp& app, int id, float x, float y, float z, float qx, float qy,
                        float qz, float qw) {
  app.SetAnchorPose(id, Pose(x, y, z, qx, qy, qz, qw));
}

val Triple(glm::vec3 v) {
  val out = val::array();
  // JavaScript's push takes several values at once and appends them in order, so one call across
  // the boundary builds the whole triple.
  out.call<void>("push", v.x, v.y, v.z);
  return out;
}

// Builds new JavaScript objects on each call, so the page holds a snapshot that later frames do
// not update. Each call crosses into JavaScript many times per object; drawablesRevision is bound
// beside it.
val Drawables(const WebApp& app) {
  val out = val::array();
  for (const SessionObjects::View& view : app.Drawables()) {
    val drawable = val::object();
    drawable.set("id", view.id);
    drawable.set("template", view.templateName);
    drawable.set("position", Triple(view.sessionPose.position));
    const glm::quat& q = view.sessionPose.rotation;
    val rotation = val::array();
    // Sent in the order x, y, z, w, the same as Pose expects from the page.
    rotation.call<void>("push", q.x, q.y, q.z, q.w);
    drawable.set("rotation", rotation);
    drawable.set("scale", Triple(view.sessionPose.localScale));
    drawable.set("anchored", view.anchored);
    if (const SoundSource* sound = view.sound) {
      val described = val::object();
      described.set("rolloff", std::string(RolloffModeName(sound->rolloffMode)));
      described.set("minDistance", sound->minDistance);
      described.set("maxDistance", sound->maxDistance);
      described.set("playing", sound->isPlaying());
      drawable.set("sound", described);
    } else {
      // Set to null instead of left out, so every drawable has the same keys.
      drawable.set("sound", val::null());
    }
    out.call<void>("push", drawable);
  }
  return out;
}

std::string SceneNameOf(const WebApp& app) {
  return app.SceneName();
}

// What the page draws and plays for each of `sites`: [{name, model, sound, base, height}], the
// sound a file name or null, the height in metres or null.
val PageSites(const std::vector<SiteEntry>& sites) {
  val out = val::array();
  for (const SiteEntry& site : sites) {
    val files = val::object();
    files.set("name", site.name);
    files.set("model", site.model);
    // Both branches are wrapped as val because the conditional operator needs one common type for
    // a string and a null.
    files.set("sound", site.sound ? val(site.sound->file) : val::null());
    files.set("base", std::string(SiteBaseNameOf(site.base)));
    files.set("height", site.height ? val(*site.height) : val::null());
    out.call<void>("push", files);
  }
  return out;
}

// The page's site file text made the table of the app created next: {sites: PageSites, name,
// shortName}, the names empty for the app's own; {error} with the one-line message for a bad
// file.
val UseSitesFromPage(const std::string& text, const std::string& fileName) {
  val answer = val::object();
  Result<SiteFile> file = ParseSiteFile(text, fileName);
  // Returns before anything is replaced, so a bad file leaves the previous table and walk settings
  // in use.
  if (!file) {
    answer.set("error", file.error());
    return answer;
  }
  UseSiteTable(file->table);
  // Replaces the settings as a whole, so a limit set by an earlier file does not linger when this
  // one has none.
  WalkInUse() = file->walk;
  answer.set("sites", PageSites(file->table->sites()));
  answer.set("name", file->name);
  answer.set("shortName", file->shortName);
  return answer;
}

val BuiltInSitesForPage() {
  // Reads the built-in list directly, so the answer is independent of a table set through
  // useSites.
  return PageSites(BuiltInSites());
}

}  // namespace

// Registers the names the page calls, which must match its script exactly. A free function whose
// first parameter is a WebApp reference becomes a method of App, which is how the adapters above
// take flat numbers or return plain JavaScript values.
EMSCRIPTEN_BINDINGS(sitewalk) {
  emscripten::class_<WebApp>("App")
      .function("boot", &WebApp::Boot)
      .function("advance", &WebApp::Advance)
      .function("step", &WebApp::Step)
      .function("press", &WebApp::Press)
      .function("tap", &WebApp::Tap)
      .function("backKey", &WebApp::BackKey)
      .function("resize", &WebApp::Resize)
      .function("locationFix", &LocationFixFromPage)
      .function("locationError", &WebApp::DeliverLocationError)
      .function("permissionAnswer", &WebApp::DeliverPermissionAnswer)
      .function("setCameraPose", &CameraPoseFromPage)
      .function("setTrackedPlanes", &WebApp::SetTrackedPlanes)
      .function("drawables", &Drawables)
      .function("drawablesRevision", &WebApp::DrawablesRevision)
      .function("setAnchorPose", &AnchorPoseFromPage)
      .function("quitRequested", &WebApp::QuitRequested)
      .function("sceneName", &SceneNameOf);
  // The returned unique_ptr hands ownership to the JavaScript object; the app is destroyed when
  // the page calls its delete().
  emscripten::function("createApp", &CreateApp);
  emscripten::function("useSites", &UseSitesFromPage);
  emscripten::function("builtInSites", &BuiltInSitesForPage);
}

}  // namespace sitewalk
