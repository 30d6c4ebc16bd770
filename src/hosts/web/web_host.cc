/*
 * Wires the browser-backed services to one shared page bridge and brackets each engine frame: held
 * permission answers go out before it, session upkeep and a check for UI changes come after it.
 */
#include "hosts/web/web_host.h"

#include <utility>

#include "hosts/web/page_bridge.h"

namespace sitewalk {

WebHost::WebHost(PageBridge& bridge, const WebHostConfig& config)
    : bridge_(bridge),
      location_(bridge, config.geolocation, config.maxAccuracyMeters),
      settings_(bridge),
      permissions_(bridge),
      dialogs_(config.screenWidth, config.screenHeight),
      ar_(bridge, config.ar) {}

void WebHost::BeforeFrame(Engine&) {
  permissions_.DeliverAnswers();
}

void WebHost::AfterFrame(Engine& engine) {
  sessionObjects_.FrameEnded(engine);
  TakeUiMarks(engine, uiObjects_, dialogs_.lastPass(), dialogs_.ScreenWidth(),
              dialogs_.ScreenHeight(), marks_);
  // The marks are compared first, so the full description is built and sent only when they differ;
  // the swap keeps the new marks for the next comparison.
  if (marks_ == shownMarks_) return;
  std::swap(marks_, shownMarks_);
  bridge_.ShowUi(
      DescribeUi(engine, dialogs_.lastPass(), dialogs_.ScreenWidth(), dialogs_.ScreenHeight()));
}

}  // namespace sitewalk
