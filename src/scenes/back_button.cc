#include "scenes/back_button.h"

#include <string>

#include "engine/engine.h"
#include "placement/ar_obj_placement.h"
#include "scenes/scene_names.h"

namespace sitewalk {

void BackButton::OnStart() {
  mLogger = CreateTaggedLogger();
}

void BackButton::OnFrame() {
  if (engine().GetKeyDown(KeyCode::kEscape)) engine().Quit();
}

void BackButton::ReloadButtonPressed() {
  if (!engine().CanLoadScene(kMainArScene)) return;
  ARobjPlacement::DestroyAllObj();
  mLogger->Log(kTAG, "all object destroyed, reloading...");
  engine().LoadScene(kMainArScene);
}

void BackButton::BackButtonPressed() {
  if (!engine().CanLoadScene(kMenuScene)) return;
  // Only this slot's object goes here; the other site objects go with the scene.
  if (SceneObject* albero = ARobjPlacement::AlberoMuscoloso.get()) {
    engine().Destroy(*albero);
    // The destroy takes effect at the end of the frame, so the object can still be named.
    mLogger->Log(kTAG, "back button pressed, obj " + albero->ToString() + " destroyed");
  }
  engine().LoadScene(kMenuScene);
}

}  // namespace sitewalk
