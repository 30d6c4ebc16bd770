/*
 * Swaps in a tagged logger at start and, on a reset, clears the placed objects before restarting
 * the session.
 */
#include "ar_session/ar_session_config.h"

#include "engine/ar.h"
#include "engine/scene_object.h"
#include "placement/ar_obj_placement.h"

namespace sitewalk {

void ARSessionConfig::OnStart() {
  mLogger = CreateTaggedLogger();
  mLogger->Log(kTAG, "Start");
}

void ARSessionConfig::ResetButtonPressed() {
  // Comes before the session lookup, so objects go even without a session.
  ARobjPlacement::DestroyAllObj();
  mLogger->Log(kTAG, "all object destroyed, resetting...");
  ArSession* session = sceneObject().GetComponent<ArSession>();
  if (!session) return;
  session->Reset();
  mLogger->Log(kTAG, "Session Resetted");
}

}  // namespace sitewalk
