/*
 * Registers the app's scenes and fills each with its objects through a builder. Buttons are made
 * by one helper and tied by another to methods of components in the same scene. The AR scene
 * depends on its order: the session, then the placement content, then the hold time set on the
 * controllers that content brought in. The options reach that builder through the registered
 * lambda.
 */
#include "scenes/app_scenes.h"

#include <string>

#include "ar_session/ar_session_config.h"
#include "ar_session/check_ar_features.h"
#include "engine/ar.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "location/location_content.h"
#include "placement/ar_obj_placement.h"
#include "placement/geofenced_placement.h"
#include "scenes/back_button.h"
#include "scenes/button_names.h"
#include "scenes/check_notice_disclaimer.h"
#include "scenes/scene_names.h"
#include "scenes/scene_selection.h"

namespace sitewalk {
namespace {

// Reaches just the objects that exist at the time of the call; a GeofencedPlacement added later
// keeps the hold time it was created with. Objects without that component are passed over.
void SetZoneHold(const Engine& engine, double seconds) {
  for (const auto& object : engine.objects()) {
    if (auto* controller = object->GetComponent<GeofencedPlacement>()) {
      controller->ZoneHoldSeconds = seconds;
    }
  }
}

constexpr std::string_view kNoticeText =
    "This walk places virtual sculptures at the sites of the route. Keep your eyes on the path "
    "and on the traffic, not only on the screen. Press the AR button to accept and start.";

// A click handler that reaches the component only while it is alive.
template <typename T>
void BindTo(Button& button, T& component, void (T::*handler)()) {
  button.BindClick([target = Ref<T>(component), handler] {
    if (T* live = target.get()) (live->*handler)();
  });
}

// Gives the button an object of its own and returns the component, not the object, so that a
// caller can pass it straight to BindTo.
Button& AddButton(Engine& engine, std::string_view objectName, std::string_view caption,
                  bool interactable = true) {
  Button& button = engine.CreateObject(std::string(objectName)).AddComponent<Button>(interactable);
  button.set_caption(caption);
  return button;
}

}  // namespace

void RegisterAppScenes(Engine& engine, const AppOptions& options) {
  engine.RegisterScene(std::string(kBootScene), BuildBootScene);
  engine.RegisterScene(std::string(kMenuScene), BuildMenuScene);
  // The lambda holds a copy of the options: the scene can be built after the caller's object is
  // gone, and again when the reload button loads it afresh.
  engine.RegisterScene(std::string(kMainArScene),
                       [options](Engine& e) { BuildMainArScene(e, options); });
}

void BuildBootScene(Engine& engine) {
  engine.CreateObject("Notice check").AddComponent<CheckNoticeDisclaimer>();
}

void BuildMenuScene(Engine& engine) {
  SceneObject& notice = engine.CreateObject("Notice");
  notice.AddComponent<TextLabel>().SetText(kNoticeText);
  Button& arButton = AddButton(engine, kArButtonObject, kArButtonCaption, false);
  Button& declineButton = AddButton(engine, kDeclineButtonObject, kDeclineButtonCaption);

  SceneObject& menu = engine.CreateObject("Scene selection");
  SceneSelection& selection = menu.AddComponent<SceneSelection>();
  selection.set_allMenu(notice);
  // The AR button was created with `interactable` false; the check gets it here so that it has the
  // button to switch on.
  menu.AddComponent<CheckARFeatures>().set_dbgAR(arButton);
  BindTo(arButton, selection, &SceneSelection::MainARButtonPressed);
  BindTo(declineButton, selection, &SceneSelection::DeclineButtonPressed);
}

void BuildMainArScene(Engine& engine, const AppOptions& options) {
  // The session comes first so that it starts tracking before anything asks for planes.
  SceneObject& session = engine.CreateObject("AR Session");
  session.AddComponent<ArSession>();
  ARSessionConfig& sessionConfig = session.AddComponent<ARSessionConfig>();

  AddPlacementContent(engine, options.controller);
  // Must follow AddPlacementContent, because SetZoneHold looks for controllers already in the
  // engine. Called before it, the option would miss the controller added there.
  SetZoneHold(engine, options.zoneHoldSeconds);
  // The cell is named through the ARobjPlacement class, so no reference to the controller added
  // above is needed.
  AddLocationContent(engine, ARobjPlacement::geoFenceCell);

  // Reset is handled on the session object, while reload and back share the one BackButton
  // component created below.
  BindTo(AddButton(engine, kResetButtonObject, kResetButtonCaption), sessionConfig,
         &ARSessionConfig::ResetButtonPressed);
  BackButton& navigation = engine.CreateObject("Navigation").AddComponent<BackButton>();
  BindTo(AddButton(engine, kReloadButtonObject, kReloadButtonCaption), navigation,
         &BackButton::ReloadButtonPressed);
  BindTo(AddButton(engine, kBackButtonObject, kBackButtonCaption), navigation,
         &BackButton::BackButtonPressed);
}

}  // namespace sitewalk
