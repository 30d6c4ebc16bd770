/*
 * Picks the scene that follows boot from the stored notice setting, once, as the component starts.
 */
#include "scenes/check_notice_disclaimer.h"

#include "engine/engine.h"
#include "platform/host.h"
#include "platform/settings.h"
#include "scenes/scene_names.h"
#include "scenes/xr_scene_load.h"

namespace sitewalk {

void CheckNoticeDisclaimer::OnStart() {
  // The 1 is stored when the AR button is pressed, before the permission answer, so a later start
  // skips the menu even after a refusal.
  bool accepted = engine().host().settings().GetInt(kDisclaimerAcceptKey) == 1;
  LoadScene(accepted ? kMainArScene : kMenuScene);
}

void CheckNoticeDisclaimer::LoadScene(std::string_view sceneName) {
  LoadSceneWithXrLoader(sceneName);
}

}  // namespace sitewalk
