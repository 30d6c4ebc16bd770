/*
 * Finds the engine through Engine::Current(), so static functions can call it, and starts the
 * loader before asking for the scene.
 */
#include "scenes/xr_scene_load.h"

#include "engine/engine.h"
#include "platform/ar_device.h"
#include "platform/host.h"

namespace sitewalk {

void LoadSceneWithXrLoader(std::string_view sceneName) {
  Engine& engine = Engine::Current();
  engine.host().ar().InitializeLoader();
  engine.LoadScene(sceneName);
}

}  // namespace sitewalk
