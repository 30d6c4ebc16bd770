#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "hosts/web/frame_exchange.h"
#include "hosts/web/frame_pacer.h"
#include "hosts/web/page_bridge.h"
#include "hosts/web/web_host.h"
#include "scenes/app_scenes.h"

namespace sitewalk {

struct WebAppConfig {
  WebHostConfig host;
  AppOptions app;
  int framesPerSecond = 60;
};

// The app in the page: the engine with the app's scenes on the browser host, and every call the
// page makes into it. There is one per page.
class WebApp {
 public:
  WebApp(std::unique_ptr<PageBridge> bridge, const WebAppConfig& config);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  void Boot();
  // Takes what the page posted in exchange(), runs the frames due at `nowMs` by the wall clock and
  // writes back what the page asks after them; returns how many ran. None once the app asked to
  // quit.
  int Advance(double nowMs);
  // One frame, whatever the clock says.
  void Step();

  // What a press did: whether the button took it, and whether it opens the AR scene from another
  // scene at the end of this frame (a reload of the AR scene opens nothing), which a page must know
  // within the tap that pressed it.
  struct PressAnswer {
    bool pressed = false;  // false when no such button is on screen or it is not interactable
    bool opensArScene = false;
  };
  // The on-screen button of the named object, pressed at once.
  PressAnswer Press(const std::string& objectName);
  // A tap at a point of the dialog layout, for the next GUI pass.
  void Tap(float x, float y);
  void BackKey();
  void Resize(int width, int height);

  void DeliverFix(const PageFix& fix);
  void DeliverLocationError(int code);
  // `answer`: "granted", "denied" or "denied-forever"; anything else is ignored.
  void DeliverPermissionAnswer(int requestId, const std::string& answer);

  void SetCameraPose(const Transform& pose);
  void SetTrackedPlanes(int count);
  // The clones to draw, in session space; valid until the next frame.
  std::vector<SessionObjects::View> Drawables() const { return host_.sessionObjectsView(); }
  // Changes after each frame that changed Drawables().
  uint32_t DrawablesRevision() const { return host_.sessionObjectsRevision(); }
  void SetAnchorPose(int id, const Transform& sessionPose);
  // Where the visitor stands on the ground by the location the app holds now, in session space
  // and engine axes, projected as the AR scene projects its sites: none before that scene's map
  // has an origin. A view that has no tracking of its own stands its camera there.
  std::optional<glm::vec3> VisitorGroundPosition() const;

  bool QuitRequested() const { return engine_.quitRequested(); }
  // The memory the page writes a frame's tracking into and reads its outcome from; it stays put for
  // the app's life.
  FrameExchange& exchange() { return exchange_; }
  const std::string& SceneName() const { return engine_.sceneName(); }

 private:
  class PageLogSink : public LogSink {
   public:
    explicit PageLogSink(PageBridge& bridge) : bridge_(bridge) {}
    void WriteLine(LogType, std::string_view text) override { bridge_.Log(text); }

   private:
    PageBridge& bridge_;
  };

  std::unique_ptr<PageBridge> bridge_;
  PageLogSink sink_;
  LogSink* previousSink_;
  WebHost host_;
  Engine engine_;
  FramePacer pacer_;
  FrameExchange exchange_;
};

}  // namespace sitewalk
