/*
 * Connects the page's calls to the engine. Construction wires bridge, log sink, host and engine
 * together, Boot starts the engine, and Advance runs the due frames between taking the page's
 * tracking and publishing the outcome. Most other calls pass straight to the engine or to one part
 * of the host. Step leaves the exchange and the pacer alone, so the effects of such a frame reach
 * the exchange only at the next Advance.
 */
#include "hosts/web/web_app.h"

#include <optional>
#include <string_view>

#include "engine/ar.h"
#include "engine/maps_service.h"
#include "engine/ui.h"
#include "location/location_service.h"
#include "platform/named_values.h"
#include "scenes/scene_names.h"

namespace sitewalk {
namespace {

constexpr NamedValue<PermissionOutcome> kAnswerNames[] = {
    {"granted", PermissionOutcome::kGranted},
    {"denied", PermissionOutcome::kDenied},
    {"denied-forever", PermissionOutcome::kDeniedForever},
};

// Gives the first match in object order; the component stays the engine's, so the pointer is for
// use at once and not for keeping.
template <typename Kind>
const Kind* FindComponent(const Engine& engine) {
  for (const auto& object : engine.objects()) {
    if (const Kind* component = object->GetComponent<Kind>()) return component;
  }
  return nullptr;
}

}  // namespace

// Members are built in the order the header declares them, and that order matters: the sink and
// the host need the bridge, the engine needs the host, and the log sink is switched before host
// and engine exist so that lines logged while they are built reach the page.
WebApp::WebApp(std::unique_ptr<PageBridge> bridge, const WebAppConfig& config)
    : bridge_(std::move(bridge)),
      sink_(*bridge_),
      previousSink_(SetLogSink(&sink_)),
      host_(*bridge_, config.host),
      engine_(&host_, config.framesPerSecond),
      pacer_(config.framesPerSecond) {
  RegisterAppScenes(engine_, config.app);
}

// Runs before the members are destroyed, so the log no longer points at sink_ when it goes; lines
// logged while the engine is torn down go to the previous sink.
WebApp::~WebApp() {
  SetLogSink(previousSink_);
}

void WebApp::Boot() {
  engine_.Boot();
}

int WebApp::Advance(double nowMs) {
  if (exchange_.cameraPosePosted) {
    SetCameraPose(PoseFromPage(exchange_.cameraPose));
    exchange_.cameraPosePosted = 0;
  }
  // Zero is a real report, that no plane is tracked now, which is why "nothing reported" is -1.
  if (exchange_.trackedPlanes >= 0) {
    SetTrackedPlanes(exchange_.trackedPlanes);
    exchange_.trackedPlanes = -1;
  }
  const int due = engine_.quitRequested() ? 0 : pacer_.FramesDue(nowMs);
  int run = 0;
  // The quit request is tested before each step: with 3 frames due and the first one asking to
  // quit, one runs and 1 is returned.
  while (run < due && !engine_.quitRequested()) {
    engine_.Step();
    ++run;
  }
  exchange_.quitRequested = engine_.quitRequested() ? 1 : 0;
  exchange_.drawablesRevision = DrawablesRevision();
  return run;
}

void WebApp::Step() {
  engine_.Step();
}

WebApp::PressAnswer WebApp::Press(const std::string& objectName) {
  Button* button = FindButton(engine_, objectName);
  if (!button || !button->Press()) return {};
  // The pending scene is read after the press, because the press is what may have requested it.
  return {.pressed = true,
          .opensArScene =
              engine_.pendingSceneName() == kMainArScene && engine_.sceneName() != kMainArScene};
}

void WebApp::Tap(float x, float y) {
  host_.screenDialogs().ScheduleClick(x, y);
}

void WebApp::BackKey() {
  engine_.PressKey(KeyCode::kEscape);
}

void WebApp::Resize(int width, int height) {
  // A zero or negative size is ignored and the dialogs keep the last usable one.
  if (width > 0 && height > 0) host_.screenDialogs().SetScreenSize(width, height);
}

void WebApp::DeliverFix(const PageFix& fix) {
  host_.webLocation().Deliver(fix);
}

void WebApp::DeliverLocationError(int code) {
  host_.webLocation().DeliverError(code);
}

void WebApp::DeliverPermissionAnswer(int requestId, const std::string& answer) {
  if (std::optional<PermissionOutcome> outcome = ValueNamed(kAnswerNames, answer)) {
    host_.webPermissions().Answer(requestId, *outcome);
  }
}

void WebApp::SetCameraPose(const Transform& pose) {
  host_.webAr().SetCameraPose(pose);
}

void WebApp::SetAnchorPose(int id, const Transform& sessionPose) {
  host_.sessionObjects().SetAnchorPose(id, sessionPose);
}

void WebApp::SetTrackedPlanes(int count) {
  host_.webAr().SetTrackedPlanes(count);
}

std::optional<glm::vec3> WebApp::VisitorGroundPosition() const {
  const MapsService* maps = FindComponent<MapsService>(engine_);
  if (maps == nullptr || !maps->isFloatingOriginSet()) return std::nullopt;
  const ArSession* session = FindComponent<ArSession>(engine_);
  const glm::vec3 rig = session ? session->rigOffset() : glm::vec3(0.0f);
  const LocationReading location = LocationService::Instance();
  // The projection gives a world position, so the rig offset comes off, as it does for the clones
  // in SessionObjects.
  return maps->ToWorldPosition(location.latitude, location.longitude) - rig;
}

}  // namespace sitewalk
