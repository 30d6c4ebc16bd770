/*
 * Wraps each engine frame for the page: permission answers go in before it, and afterwards the
 * tracked clones are updated and the UI text is sent.
 */
#include "platform/web/web_host.h"

#include "platform/web/page_bridge.h"
#include "platform/web/ui_description.h"

namespace sitewalk {

WebHost::WebHost(PageBridge& bridge, const WebHostConfig& config)
    : bridge_(bridge),
      location_(bridge, config.geolocation),
      settings_(bridge),
      permissions_(bridge),
      dialogs_(config.screenWidth, config.screenHeight),
      ar_(bridge, config.ar) {}

void WebHost::BeforeFrame(Engine&) {
  permissions_.DeliverAnswers();
}

void WebHost::AfterFrame(Engine& engine) {
  sessionObjects_.FrameEnded(engine, ar_);
  std::string ui =
      DescribeUi(engine, dialogs_.lastPass(), dialogs_.ScreenWidth(), dialogs_.ScreenHeight());
  // The text last sent is kept, so an unchanged UI costs no bridge call.
  if (ui == shownUi_) return;
  shownUi_ = std::move(ui);
  bridge_.ShowUi(shownUi_);
}

}  // namespace sitewalk
